// A few threads that share one job's pieces and return when all are done.
//
// The passes over the postings (block_pass.h) run their workers on these
// threads, started once per pass, the calling thread among them, and the
// merges after a pass share their pieces out the same way. A thread the
// system is slow to give a processor to holds up only the piece it took,
// and with one share (a small table, or no thread could be started)
// everything runs on the caller as plain code.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace data {

class fork_join {
 public:
  // Up to `shares` shares: the caller and shares - 1 helper threads, fewer
  // when the system refuses a thread.
  explicit fork_join(size_t shares);
  ~fork_join();
  fork_join(const fork_join&) = delete;
  fork_join& operator=(const fork_join&) = delete;

  size_t shares() const { return helpers_.size() + 1; }

  // Runs job(share, piece) once for every piece from 0 to pieces - 1, on
  // whichever thread is free; `share` names the thread (0 the caller), so a
  // job can keep per-thread state. Returns when every piece has run.
  void run(size_t pieces, const std::function<void(size_t share, size_t piece)>& job);

 private:
  using job_type = std::function<void(size_t, size_t)>;
  void serve(size_t share);
  // Takes and runs pieces of run number `round` until none is left.
  void work(size_t share, uint32_t round);

  std::vector<std::thread> helpers_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  // The round in the high half, the next piece to take in the low half.
  std::atomic<uint64_t> next_{0};
  std::atomic<size_t> pieces_{0}, finished_{0};
  std::atomic<const job_type*> job_{nullptr};
  uint32_t round_ = 0;  // under m_, for the helpers' waiting
  bool stop_ = false;
};

}  // namespace data
