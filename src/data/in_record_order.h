// A read of a table's records on a few threads whose blocks are taken in
// record order on the calling thread.
//
// The helper threads read the blocks of the table, a block at a time as in
// block_pass, and pack what the caller wants of each (`pack`); the calling
// thread takes the packed blocks (`take`) one after another in record order.
// What it builds therefore comes as from a plain read however the blocks
// fell, and every allocation of the taking is the calling thread's. A reader
// with many blocks waiting to be taken waits before its next one, so the
// packed blocks never pile up beyond a few. With one worker, or no thread to
// be had, it all runs on the calling thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "data/block_pass.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace data {

// Reads every record of `t` with `workers` workers, the calling thread
// being one: pack(records, first, n, Packed&) gets the bytes of `n`
// consecutive records from number `first` on (deleted ones included) on a
// reader's thread, take(const Packed&) gets the packed blocks in record
// order on this one. Errors: the read error of the table's first block that
// could not be read.
template <class Packed, class Pack, class Take>
platform::status in_record_order(platform::dbf::table& t, size_t workers, Pack pack, Take take) {
  const uint32_t count = t.count();
  const size_t length = static_cast<size_t>(t.record_length());
  const uint32_t per = records_per_block(length);
  const uint32_t blocks = count == 0 ? 0 : (count - 1) / per + 1;
  auto read = [&](uint32_t b, std::unique_ptr<char[]>& buffer, Packed& out) -> platform::status {
    if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(per * length);
    const uint32_t first = b * per + 1;
    const uint32_t n = std::min(per, count - first + 1);
    if (auto st = t.read_records(first, n, buffer.get()); !st.ok()) return st;
    pack(buffer.get(), first, n, out);
    return {};
  };

  std::mutex m;
  std::condition_variable arrived, fewer;
  std::map<uint32_t, Packed> ready;    // by block number
  uint32_t next_taken = 0;             // the block to take next (read under m)
  std::atomic<uint32_t> next_read{0};  // the next block nobody reads yet
  size_t readers_done = 0;
  bool failed = false, finished = false;
  uint32_t failed_block = UINT32_MAX;
  platform::status failure;
  const size_t most_waiting = 2 * workers;

  auto reader = [&] {
    std::unique_ptr<char[]> buffer;
    for (;;) {
      const uint32_t b = next_read.fetch_add(1, std::memory_order_relaxed);
      {
        std::lock_guard<std::mutex> lock(m);
        if (b >= blocks || failed || finished) break;
      }
      Packed x;
      platform::status st = read(b, buffer, x);
      std::unique_lock<std::mutex> lock(m);
      if (!st.ok()) {
        if (b < failed_block) failure = std::move(st), failed_block = b;
        failed = true;
        arrived.notify_one();
        fewer.notify_all();
        break;
      }
      ready.emplace(b, std::move(x));
      if (b == next_taken) arrived.notify_one();
      fewer.wait(lock, [&] { return ready.size() <= most_waiting || failed || finished; });
    }
    std::lock_guard<std::mutex> lock(m);
    ++readers_done;
    arrived.notify_one();
  };

  std::vector<std::thread> readers;
  for (size_t i = 1; i < workers; ++i) {
    try {
      readers.emplace_back(reader);
    } catch (...) {
      break;  // fewer readers
    }
  }
  if (readers.empty()) {
    std::unique_ptr<char[]> buffer;
    for (uint32_t b = 0; b < blocks; ++b) {
      Packed x;
      if (auto st = read(b, buffer, x); !st.ok()) return st;
      take(x);
    }
    return {};
  }
  for (;;) {
    Packed x;
    {
      std::unique_lock<std::mutex> lock(m);
      arrived.wait(lock, [&] {
        return ready.count(next_taken) || failed_block <= next_taken ||
               readers_done == readers.size();
      });
      auto it = ready.find(next_taken);
      if (it == ready.end()) break;
      x = std::move(it->second);
      ready.erase(it);
      ++next_taken;
    }
    // One block fewer waits: one reader may go on.
    fewer.notify_one();
    take(x);
  }
  {
    std::lock_guard<std::mutex> lock(m);
    finished = true;
  }
  fewer.notify_all();
  for (std::thread& r : readers) r.join();
  if (next_taken < blocks) {
    if (!failure.ok()) return failure;
    return platform::status(platform::error_kind::io, "Tablica se ne može pročitati do kraja.",
                            t.path());
  }
  return {};
}

}  // namespace data
