// What every benchmark measures with: elapsed time, peak memory and a
// failure reported on the error stream.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/status.h"

namespace bench {

inline double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The largest resident size the process has had, in KiB.
inline long peak_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The middle of the rounds measured.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs a program (an argument list, no shell) with its standard output
// going to /dev/null, as `program > /dev/null` would, and waits for it: the
// seconds it took, or -1 when it could not run or did not exit with 0.
inline double timed_run(const std::vector<std::string>& args) {
  auto t = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return -1;
  int st = 0;
  if (::waitpid(pid, &st, 0) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0) return -1;
  return seconds_since(t);
}

inline int fail(const platform::status& st) {
  std::fprintf(stderr, "%s\n", st.describe().c_str());
  return 1;
}

// The floor of a scan: reads a file's bytes through in 4 MiB blocks,
// touching every cache line (into `checksum`, so nothing is optimised
// away). The bytes read; 0 when the file cannot be opened.
inline uint64_t read_through(platform::env& e, const std::string& path, uint64_t& checksum) {
  auto f = e.open(path, platform::open_mode::read);
  if (!f) return 0;
  std::string buf(4 << 20, '\0');
  uint64_t off = 0;
  for (;;) {
    auto got = (*f)->read_at(off, buf.data(), buf.size());
    if (!got || *got == 0) break;
    for (size_t i = 0; i < *got; i += 64) checksum += static_cast<uint8_t>(buf[i]);
    off += *got;
  }
  return off;
}

}  // namespace bench
