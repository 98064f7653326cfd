// What the program needs to know of the machine and of other running
// copies of itself: the network address for the activity log, the process,
// and the single-instance guard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/status.h"

namespace platform {

// The hardware address of the first network interface that is not the
// loopback, as six two-digit lower-case hex bytes joined by "-"
// ("00-1a-2b-3c-4d-5e"). `sys_class_net` is the folder the system lists its
// interfaces in. not_found when there is none.
result<std::string> machine_address(env& e, const std::string& sys_class_net = "/sys/class/net");

int process_id();
bool process_alive(int pid);

// The user's runtime folder: $XDG_RUNTIME_DIR when it is a folder of this
// user that nobody else may enter, else the user's cache folder
// ($XDG_CACHE_HOME or ~/.cache, its "ruzuviva" folder made 0700), else the
// program's own temporary folder. Never a folder other users share.
std::string runtime_dir(env& e);

// The program's own temporary folder: made once per process by mkdtemp in
// the system's temporary folder ("ruzuviva-<pid>-XXXXXX", 0700), so that
// two users of one machine, or two copies of the program, never share
// temporary files and nobody else can put a folder of that name in their
// way. Making it removes the folders this user's ended copies left behind;
// it goes itself at exit when it is empty. Empty when it cannot be made.
std::string own_temp_dir(env& e);

// The user's home folder ($HOME); empty when it is not set.
std::string home_dir();

// The folders where removable volumes (USB sticks, memory cards) are
// mounted and that have free space, in descending order of their paths.
// `mounts` is the system's table of mounts, `sys_block` the folder that
// tells which disks are removable.
std::vector<std::string> removable_volumes(const std::string& mounts = "/proc/self/mounts",
                                           const std::string& sys_block = "/sys/block");

// The single-instance guard: a lock on a file of the given name in the
// runtime folder, held while the object lives. `already` tells that another
// running copy holds it.
class instance_guard {
 public:
  static result<std::unique_ptr<instance_guard>> take(env& e, const std::string& name);
  bool already() const { return already_; }

 private:
  std::unique_ptr<file> f_;
  bool already_ = false;
};

}  // namespace platform
