/*
 * Hands a job's pieces to helper threads and the caller through one atomic word, next_, which
 * joins the round number and the next piece. run sets up a round under m_ and takes pieces itself,
 * serve wakes on a changed round and calls work, and the last piece finished wakes the caller.
 * Calls of run must not overlap, since rounds share the job and count fields.
 */
#include "data/fork_join.h"

namespace data {

fork_join::fork_join(size_t shares) {
  for (size_t t = 1; t < shares; ++t) {
    try {
      helpers_.emplace_back([this, t] { serve(t); });
    } catch (...) {
      break;  // fewer shares: the pieces go to the threads there are
    }
  }
}

fork_join::~fork_join() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
    ++round_;
  }
  wake_.notify_all();
  for (auto& h : helpers_) h.join();
}

void fork_join::run(size_t pieces, const job_type& job) {
  if (pieces == 0) return;
  if (helpers_.empty()) {
    for (size_t p = 0; p < pieces; ++p) job(0, p);
    return;
  }
  uint32_t round;
  {
    std::lock_guard<std::mutex> lock(m_);
    round = ++round_;
    job_.store(&job, std::memory_order_relaxed);
    pieces_.store(pieces, std::memory_order_relaxed);
    finished_.store(0, std::memory_order_relaxed);
    // Stored last, with release: a thread that reads this round here also sees its job and count.
    // Round 3 starts as 3 << 32, piece 0.
    next_.store(uint64_t{round} << 32, std::memory_order_release);
  }
  wake_.notify_all();
  work(0, round);
  std::unique_lock<std::mutex> lock(m_);
  done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == pieces; });
}

void fork_join::work(size_t share, uint32_t round) {
  for (;;) {
    uint64_t n = next_.load(std::memory_order_acquire);
    if (static_cast<uint32_t>(n >> 32) != round) return;
    const size_t piece = static_cast<size_t>(n & 0xFFFFFFFFu);
    const size_t pieces = pieces_.load(std::memory_order_relaxed);
    if (piece >= pieces) return;
    // A piece taken belongs to this round: the caller waits for it before
    // it starts another, so the job and its data stay as they are.
    if (!next_.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) continue;
    (*job_.load(std::memory_order_relaxed))(share, piece);
    if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces) {
      // Under m_ the caller cannot check the count and then miss this notice before it sleeps.
      std::lock_guard<std::mutex> lock(m_);
      done_.notify_one();
    }
  }
}

void fork_join::serve(size_t share) {
  uint32_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_);
      wake_.wait(lock, [&] { return round_ != seen; });
      seen = round_;
      if (stop_) return;
    }
    work(share, seen);
  }
}

}  // namespace data
