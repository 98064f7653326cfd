// The second dBase engine for tests (../shared/tools/xbase/xbase beside the
// repository, or RUZUVIVA_XBASE): a FoxPro-compatible program of the family
// that reads and writes our tables, their .cdx and their locks as the other
// programs would. Tests that need it skip, saying why, where it is missing.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/env.h"
#include "support/run.h"

namespace testing_support {

inline std::string xbase_program() {
  if (const char* p = std::getenv("RUZUVIVA_XBASE")) return p;
  for (std::string p : {std::string(RUZUVIVA_SOURCE_DIR) + "/../shared/tools/xbase/xbase",
                        std::string(RUZUVIVA_SOURCE_DIR) + "/../../shared/tools/xbase/xbase",
                        std::string("/work/shared/tools/xbase/xbase")})
    if (::access(p.c_str(), X_OK) == 0) return p;
  return {};
}

#define REQUIRE_XBASE()                                                                      \
  do {                                                                                       \
    if (testing_support::xbase_program().empty())                                            \
      GTEST_SKIP() << "the second dBase engine (shared/tools/xbase/xbase) is not installed"; \
  } while (0)

inline run_result xbase(std::vector<std::string> args) {
  args.insert(args.begin(), xbase_program());
  return run(args);
}

// Lines of a run's output.
inline std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  size_t a = 0;
  while (a < s.size()) {
    size_t b = s.find('\n', a);
    if (b == std::string::npos) b = s.size();
    out.push_back(s.substr(a, b - a));
    a = b + 1;
  }
  return out;
}

// The record numbers of `xbase dump`, in its order; only records not
// deleted when `live_only`.
inline std::vector<uint32_t> dumped_records(const std::string& out, bool live_only = false) {
  std::vector<uint32_t> r;
  for (const auto& l : lines(out)) {
    size_t bar = l.find('|');
    if (bar == std::string::npos) continue;
    if (live_only && l.size() > bar + 1 && l[bar + 1] == '*') continue;
    r.push_back(static_cast<uint32_t>(std::stoul(l.substr(0, bar))));
  }
  return r;
}

// `xbase` started in the background (hold, own, append), its first line
// read once it has written it.
class xbase_running {
 public:
  explicit xbase_running(std::vector<std::string> args) {
    args.insert(args.begin(), xbase_program());
    p_ = spawn(args);
  }
  ~xbase_running() { (void)finish(); }
  xbase_running(const xbase_running&) = delete;
  xbase_running& operator=(const xbase_running&) = delete;

  // The first line it writes ("held", "locked", "in use").
  std::string first_line() {
    std::string l;
    char c;
    while (p_.out >= 0 && ::read(p_.out, &c, 1) == 1 && c != '\n') l += c;
    return l;
  }
  // Waits for it to end: its exit status and the rest of its output.
  run_result finish() { return testing_support::finish(p_); }
  // Ends it now (its locks go with it) and waits for it.
  run_result stop() {
    if (p_.pid > 0) ::kill(p_.pid, SIGKILL);
    return finish();
  }

 private:
  spawned p_;
};

}  // namespace testing_support
