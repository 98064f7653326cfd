// What every benchmark measures with: elapsed time, peak memory and a
// failure reported on the error stream.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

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

inline int fail(const platform::status& st) {
  std::fprintf(stderr, "%s\n", st.describe().c_str());
  return 1;
}

}  // namespace bench
