#include "platform/machine.h"

#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/text.h"

namespace platform {

result<std::string> machine_address(env& e, const std::string& dir) {
  auto entries = e.list(dir);
  if (!entries) return entries.error();
  std::vector<std::string> names;
  for (const auto& d : *entries)
    if (d.name != "lo") names.push_back(d.name);
  std::sort(names.begin(), names.end());
  for (const auto& n : names) {
    auto text = e.read_file(join_path(join_path(dir, n), "address"));
    if (!text) continue;
    std::string a(trim_right(*text, " \n"));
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
    if (!(flag >> removable) || removable != 1) continue;
    where = unescape_mount(where);
    struct statvfs st {};
    if (::statvfs(where.c_str(), &st) != 0 || st.f_bavail == 0) continue;
    if (std::find(out.begin(), out.end(), where) == out.end()) out.push_back(where);
  }
  std::sort(out.rbegin(), out.rend());
  return out;
}

std::string runtime_dir(env& e) {
  const char* r = std::getenv("XDG_RUNTIME_DIR");
  if (r && *r && e.is_dir(r)) return r;
  return e.temp_dir();
}

result<std::unique_ptr<instance_guard>> instance_guard::take(env& e, const std::string& name) {
  std::string path = join_path(runtime_dir(e), name);
  auto f = e.open(path, open_mode::append);
  if (!f) return f.error();
  std::unique_ptr<instance_guard> g(new instance_guard);
  status st = (*f)->try_lock(0, 1, lock_kind::exclusive);
  if (!st.ok() && st.kind() != error_kind::locked) return st;
  g->already_ = !st.ok();
  g->f_ = std::move(*f);
  return g;
}

}  // namespace platform
