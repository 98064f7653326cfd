/*
 * Reads facts about the machine from /sys, the mount table and the environment, and picks folders
 * where this user's files stay private. runtime_dir tries the user's own folders first and falls
 * back on own_temp_dir, which keeps one folder per process behind a mutex and clears those of
 * ended copies before making it. An existing folder is taken only once own_private_folder has
 * checked its owner and mode. instance_guard::take puts its lock file in runtime_dir, so copies
 * notice each other only when they arrive at the same folder.
 */
#include "platform/machine.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/text.h"

namespace platform {

result<std::string> machine_address(env& e, const std::string& dir) {
  auto entries = e.list(dir);
  if (!entries) return entries.error();
  std::vector<std::string> names;
  for (const auto& d : *entries)
    if (d.name != "lo") names.push_back(d.name);
  // Sorting makes the choice independent of the order of the listing: with eth0 and wlan0 both
  // usable, eth0 is taken each time.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) {
    auto text = e.read_file(join_path(join_path(dir, n), "address"));
    if (!text) continue;
    std::string a(trim_right(*text, " \n"));
    // Six pairs and five separators make 17 characters; an interface whose address is shorter,
    // longer or all zeros is passed over.
    if (a.size() != 17 || a == "00:00:00:00:00:00") continue;
    for (char& c : a) {
      if (c == ':')
        c = '-';
      else if (c >= 'A' && c <= 'F')
        c = static_cast<char>(c - 'A' + 'a');
    }
    return a;
  }
  return status(error_kind::not_found, "Računalo nema mrežnog adaptera.", dir);
}

int process_id() { return static_cast<int>(::getpid()); }

bool process_alive(int pid) {
  // kill takes zero and negative numbers as process groups, so they are refused first. Signal 0
  // delivers nothing and only tests; EPERM means the process exists but belongs to another user.
  if (pid <= 0) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string home_dir() {
  const char* h = std::getenv("HOME");
  return h ? std::string(h) : std::string();
}

namespace {

// "\040" in the mount table stands for a blank in a path.
std::string unescape_mount(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() &&
        std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
      // Three octal digits make one byte: 040 is 32, the blank.
      out += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The disk of a partition ("sdb1" gives "sdb", "mmcblk0p1" "mmcblk0").
std::string disk_of(std::string dev) {
  if (dev.rfind("mmcblk", 0) == 0 || dev.rfind("nvme", 0) == 0) {
    size_t p = dev.rfind('p');
    if (p != std::string::npos && p > 6) dev = dev.substr(0, p);
    return dev;
  }
  while (!dev.empty() && std::isdigit(static_cast<unsigned char>(dev.back()))) dev.pop_back();
  return dev;
}

}  // namespace

std::vector<std::string> removable_volumes(const std::string& mounts,
                                           const std::string& sys_block) {
  std::vector<std::string> out;
  std::ifstream in(mounts);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string device, where;
    if (!(words >> device >> where)) continue;
    if (device.rfind("/dev/", 0) != 0) continue;
    std::string disk = disk_of(device.substr(5));
    std::ifstream flag(sys_block + "/" + disk + "/removable");
    int removable = 0;
    // A missing or unreadable flag counts as not removable.
    if (!(flag >> removable) || removable != 1) continue;
    where = unescape_mount(where);
    struct statvfs st {};
    // f_bavail leaves out the blocks reserved for root.
    if (::statvfs(where.c_str(), &st) != 0 || st.f_bavail == 0) continue;
    if (std::find(out.begin(), out.end(), where) == out.end()) out.push_back(where);
  }
  std::sort(out.rbegin(), out.rend());
  return out;
}

namespace {

// A folder of this user, no symbolic link, that nobody else may write.
bool own_private_folder(const std::string& path) {
  struct stat st {};
  // lstat does not follow a link, so a link to a private folder fails as well. Mode 0700 passes,
  // 0750 does not.
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 0077) == 0;
}

// "ruzuviva-<pid>-XXXXXX": the pid of the copy that made it, or 0.
int maker_of(const std::string& name) {
  constexpr std::string_view prefix = "ruzuviva-";
  if (name.size() <= prefix.size() + 7 || name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::string_view rest = std::string_view(name).substr(prefix.size());
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 6) return 0;
  int pid = 0;
  for (char c : rest.substr(0, dash)) {
    // Stopping above 100000000 keeps the next step at 1000000009 or less, within an int.
    if (c < '0' || c > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

void remove_left_behind(env& e, const std::string& base) {
  auto entries = e.list(base);
  if (!entries) return;
  for (const auto& d : *entries) {
    int pid = maker_of(d.name);
    std::string path = join_path(base, d.name);
    // A pid since given to another process counts as alive, so that folder stays for now.
    if (pid > 0 && pid != process_id() && !process_alive(pid) && own_private_folder(path))
      (void)e.remove_tree(path);
  }
}

// The folder of this process, removed at exit when nothing was left in it
// (a report a viewer still shows keeps it).
struct own_temp {
  std::mutex m;
  std::string path;
  ~own_temp() {
    if (!path.empty()) ::rmdir(path.c_str());
  }
};

own_temp& own_temp_of_process() {
  static own_temp t;
  return t;
}

}  // namespace

std::string own_temp_dir(env& e) {
  own_temp& t = own_temp_of_process();
  std::lock_guard<std::mutex> g(t.m);
  // The remembered folder is checked at each call; if it has been deleted meanwhile, a new one is
  // made.
  if (!t.path.empty() && own_private_folder(t.path)) return t.path;
  std::string base = e.temp_dir();
  remove_left_behind(e, base);
  std::string path = join_path(base, "ruzuviva-" + std::to_string(process_id()) + "-XXXXXX");
  // mkdtemp writes the real name over the six X in place, so path is final afterwards.
  if (!::mkdtemp(path.data())) return {};
  t.path = path;
  return path;
}

std::string runtime_dir(env& e) {
  const char* r = std::getenv("XDG_RUNTIME_DIR");
  if (r && *r && own_private_folder(r)) return r;
  std::string cache;
  if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c && c[0] == '/')
    cache = c;
  else if (std::string home = home_dir(); !home.empty())
    cache = join_path(home, ".cache");
  if (!cache.empty()) {
    std::string mine = join_path(cache, "ruzuviva");
    // The result of making the inner folder is ignored: it may exist already, and the check below
    // decides.
    if (e.is_dir(cache) || ::mkdir(cache.c_str(), 0700) == 0) ::mkdir(mine.c_str(), 0700);
    if (own_private_folder(mine)) return mine;
  }
  return own_temp_dir(e);
}

result<std::unique_ptr<instance_guard>> instance_guard::take(env& e, const std::string& name) {
  std::string path = join_path(runtime_dir(e), name);
  auto f = e.open(path, open_mode::append);
  if (!f) return f.error();
  std::unique_ptr<instance_guard> g(new instance_guard);
  status st = (*f)->try_lock(0, 1, lock_kind::exclusive);
  // A lock held elsewhere is an answer, not an error: the guard is still returned, with already_
  // set.
  if (!st.ok() && st.kind() != error_kind::locked) return st;
  g->already_ = !st.ok();
  g->f_ = std::move(*f);
  return g;
}

}  // namespace platform
