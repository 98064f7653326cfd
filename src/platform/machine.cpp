#include "platform/machine.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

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
