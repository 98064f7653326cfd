// Jobs of the table engine that share out their work among a few threads
// of their own (the engine sits below the program's thread pool).
#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace platform::dbf {

// Runs job(0) … job(n - 1), each on a thread of its own when there are
// more than one, and returns when all are done.
template <class Job>
void side_by_side(size_t n, const Job& job) {
  if (n == 1) {
    job(size_t{0});
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(n);
  for (size_t k = 0; k < n; ++k) threads.emplace_back([&job, k] { job(k); });
  for (auto& t : threads) t.join();
}

}  // namespace platform::dbf
