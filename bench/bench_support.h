// What every benchmark measures with: elapsed time, peak memory and a
// failure reported on the error stream.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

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

inline int fail(const platform::status& st) {
  std::fprintf(stderr, "%s\n", st.describe().c_str());
  return 1;
}

}  // namespace bench
