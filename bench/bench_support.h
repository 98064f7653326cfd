// What every benchmark measures with: elapsed time, peak memory and a
// failure reported on the error stream.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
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
// seconds it took, or -1 when it could not run or did not exit with 0; its
// largest resident size in KiB into `peak_kib` when given.
//
// A timed run is spawned without a copy of this process (posix_spawn): a
// benchmark that holds a large data set would otherwise time the copy of
// its own page tables and their teardown at the exec along with the
// program, a few milliseconds on both sides of a comparison. A run for its
// peak memory is forked, since the kernel counts the pages of the process
// the program replaces into the program's peak, and with a spawn those are
// the whole benchmark's: call it while this process is still small.
inline double timed_run(const std::vector<std::string>& args, long* peak_kib = nullptr) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto t = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (peak_kib) {
    pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, 1);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  } else {
    posix_spawn_file_actions_t out;
    if (::posix_spawn_file_actions_init(&out) != 0) return -1;
    ::posix_spawn_file_actions_addopen(&out, 1, "/dev/null", O_WRONLY, 0);
    const int rc = ::posix_spawn(&pid, argv[0], &out, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&out);
    if (rc != 0) return -1;
  }
  if (pid < 0) return -1;
  int st = 0;
  rusage u{};
  if (::wait4(pid, &st, 0, &u) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0) return -1;
  const double s = seconds_since(t);
  if (peak_kib) *peak_kib = u.ru_maxrss;
  return s;
}

// The goals of one benchmark. Each goal is told on a line of its own,
//   goal: <benchmark> | <what> | <goal> | <measured> | met
// ("not met" when missed), the lines scripts/bench.sh gathers into its
// table; exit_code() is 1 when a goal was missed, so that a run that
// misses fails.
class goals {
 public:
  // The postings the goals are set for come from the runner
  // (RUZUVIVA_BENCH_POSTINGS, scripts/bench.sh's SIZE) unless told with
  // for_postings().
  explicit goals(std::string benchmark) : bench_(std::move(benchmark)) {
    if (const char* n = std::getenv("RUZUVIVA_BENCH_POSTINGS")) postings_ = std::strtoull(n, nullptr, 10);
  }
  // The number of postings the run measures: the absolute bounds of under()
  // are set at a million and grow with the postings above it.
  void for_postings(uint64_t n) { postings_ = n; }

  // A goal in words and the measured figure in words.
  bool check(const std::string& what, const std::string& goal, const std::string& measured,
             bool met) {
    std::printf("goal: %s | %s | %s | %s | %s\n", bench_.c_str(), what.c_str(), goal.c_str(),
                measured.c_str(), met ? "met" : "not met");
    std::fflush(stdout);
    if (!met) missed_ = true;
    return met;
  }
  // A figure told as information, not a goal: it neither meets nor misses
  // (a ratio against a plain read below a million postings, where the
  // fixed costs of a process outweigh the read).
  void information(const std::string& what, const std::string& goal, const std::string& measured) {
    std::printf("goal: %s | %s | %s | %s | information\n", bench_.c_str(), what.c_str(),
                goal.c_str(), measured.c_str());
    std::fflush(stdout);
  }
  // A goal that counts only when `counts`; otherwise told as information.
  bool check_if(bool counts, const std::string& what, const std::string& goal,
                const std::string& measured, bool met) {
    if (counts) return check(what, goal, measured, met);
    information(what, goal + " from 1M postings", measured);
    return true;
  }
  // A time under a bound, in seconds.
  // The bound is set at a million postings and scales with the postings
  // above it (five times at five million); a bound that holds at every size goes through
  // under_at_any_size().
  bool under(const std::string& what, double seconds, double bound) {
    const double b = postings_ > 1000000 ? bound * static_cast<double>(postings_) / 1e6 : bound;
    return check(what, "< " + figure(b) + " s" + (b != bound ? " (" + figure(bound) + " s at 1M)" : ""),
                 figure(seconds) + " s", seconds >= 0 && seconds < b);
  }
  bool under_at_any_size(const std::string& what, double seconds, double bound) {
    return check(what, "< " + figure(bound) + " s", figure(seconds) + " s",
                 seconds >= 0 && seconds < bound);
  }
  // Ours against another run of the same work: ours / theirs at most
  // `bound` ("within 1.5x of cat").
  bool within(const std::string& what, double ours, double theirs, double bound,
              const std::string& their_name) {
    const double r = theirs > 0 ? ours / theirs : 1e9;
    return check(what, "<= " + figure(bound) + "x " + their_name,
                 figure(r) + "x (" + figure(ours) + " s vs " + figure(theirs) + " s)",
                 ours >= 0 && r <= bound);
  }
  // Ours faster than theirs at least `bound` times (theirs / ours).
  bool faster(const std::string& what, double ours, double theirs, double bound,
              const std::string& their_name) {
    const double r = ours > 0 ? theirs / ours : 0;
    return check(what, ">= " + figure(bound) + "x faster than " + their_name,
                 figure(r) + "x (" + figure(ours) + " s vs " + figure(theirs) + " s)",
                 ours >= 0 && r >= bound);
  }
  // Memory under a bound, in MiB.
  bool memory_under(const std::string& what, double mib, double bound) {
    return check(what, "< " + figure(bound) + " MiB", figure(mib) + " MiB", mib < bound);
  }
  bool missed() const { return missed_; }
  int exit_code() const { return missed_ ? 1 : 0; }

  // Three significant figures or so.
  static std::string figure(double v) {
    char b[32];
    const double a = v < 0 ? -v : v;
    std::snprintf(b, sizeof b, a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f", v);
    return b;
  }

 private:
  std::string bench_;
  uint64_t postings_ = 0;
  bool missed_ = false;
};

// A ratio against a plain read counts from a million postings up; below,
// the fixed costs of a process (start, libraries, the first pages) weigh
// more than the read, and the figure is printed as information.
inline bool ratio_counts(uint64_t postings) { return postings >= 1000000; }

// Drops a file's pages from the page cache where the machine allows
// (written out first, then posix_fadvise(DONTNEED)); false when the file
// cannot be opened. The kernel may keep pages another process holds.
inline bool drop_from_cache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  (void)::fdatasync(fd);
  const bool ok = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
  ::close(fd);
  return ok;
}

// The middle of the ratios of pairs a[i] / b[i].
inline double median_ratio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (b[i] > 0) r.push_back(a[i] / b[i]);
  return median(r);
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

// Writes out to the disk what is still waiting in memory on the file system
// of `dir`, before anything is timed. A fresh copy of the demo folder leaves
// gigabytes unwritten, and the first page a report syncs before it replaces
// its file would wait for their writeback: a cost of the copy, not of the
// report. The time it took is printed as not timed; false, said on the
// error stream, when the folder cannot be opened or the sync fails.
inline bool written_out(const std::string& dir) {
  const auto t = std::chrono::steady_clock::now();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool ok = fd >= 0 && ::syncfs(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    std::fprintf(stderr, "%s could not be written out\n", dir.c_str());
    return false;
  }
  std::printf("what the folder's copy left unwritten, written out (not timed): %.3f s\n",
              seconds_since(t));
  return true;
}

}  // namespace bench
