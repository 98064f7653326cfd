#include "data/block_pass.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace data {

namespace {

// A block stays in the worker's cache while it is summed, beside the
// worker's tables.
constexpr size_t block_bytes = 256 * 1024;

// Below this a pass takes a few milliseconds on one thread.
constexpr uint32_t records_for_threads = 20000;

}  // namespace

size_t pass_threads(uint32_t records, int threads) {
  if (threads > 0) return static_cast<size_t>(std::min(threads, 64));
  if (records < records_for_threads) return 1;
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, 8);
}

uint32_t records_per_block(size_t record_length) {
  return static_cast<uint32_t>(
      std::max<size_t>(1, block_bytes / std::max<size_t>(record_length, 1)));
}

block_pass::block_pass(size_t workers)
    : own_(std::make_unique<fork_join>(std::max<size_t>(workers, 1))), pool_(own_.get()) {}

block_pass::block_pass(fork_join& threads) : pool_(&threads) {}

platform::status block_pass::run(platform::dbf::table& t, const visitor& visit) {
  if (auto st = t.refresh(); !st.ok()) return st;
  const uint32_t count = t.count();
  const size_t length = static_cast<size_t>(t.record_length());
  const uint32_t per = records_per_block(length);
  const uint32_t blocks = count == 0 ? 0 : (count - 1) / per + 1;
  constexpr uint32_t none = std::numeric_limits<uint32_t>::max();
  std::atomic<uint32_t> next{0};
  // The first block that ended the pass; no block after it is started.
  std::atomic<uint32_t> stop{none};
  std::mutex m;
  platform::status failure;
  uint32_t failed_block = none;
  auto stop_at = [&](uint32_t b) {
    uint32_t s = stop.load(std::memory_order_relaxed);
    while (b < s && !stop.compare_exchange_weak(s, b, std::memory_order_relaxed)) {
    }
  };
  pool_->run(workers(), [&](size_t worker, size_t) {
    std::unique_ptr<char[]> buffer;
    for (;;) {
      const uint32_t b = next.fetch_add(1, std::memory_order_relaxed);
      // Blocks are handed out in ascending order: every block before a
      // stopping one has been taken and is finished by its worker.
      if (b >= blocks || b > stop.load(std::memory_order_relaxed)) return;
      if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(per * length);
      const uint32_t first = b * per + 1;
      const uint32_t n = std::min(per, count - first + 1);
      platform::status st = t.read_records(first, n, buffer.get());
      if (!st.ok()) {
        std::lock_guard<std::mutex> lock(m);
        if (b < failed_block) failure = std::move(st), failed_block = b;
        stop_at(b);
        return;
      }
      if (!visit(worker, buffer.get(), first, n)) {
        stop_at(b);
        return;
      }
    }
  });
  return failure;
}

}  // namespace data
