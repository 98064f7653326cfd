// Waiting in a test for what another program does: polled until it holds,
// never for a fixed time, with an overall limit far above what it takes even
// on a loaded machine (and still inside the test's own time limit).
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "platform/env.h"

namespace testing_support {

inline constexpr std::chrono::seconds wait_limit{60};

// True once `done()` holds; false when the limit passed first.
template <class F>
bool wait_until(F done) {
  const auto give_up = std::chrono::steady_clock::now() + wait_limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// True once the file `path` exists (another program writes it whole, by a
// rename).
inline bool wait_for_file(const std::string& path) {
  return wait_until([&] { return platform::default_env().exists(path); });
}

}  // namespace testing_support
