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

// The user's runtime folder ($XDG_RUNTIME_DIR), else the temporary folder.
std::string runtime_dir(env& e);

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
