// One pass over the records of a table, shared among a few threads block by
// block.
//
// The passes over the postings (trial balances, the balances of accounts,
// partners and positions, the voucher counts, the journal) read a million
// records. The records are cut into blocks of about a quarter of a megabyte;
// each worker takes the next block nobody has taken, reads it from the file
// into a buffer of its own and works through it, so reading and summing
// overlap across the workers and no worker waits for another's block. A
// worker keeps sums of its own, indexed by its number; the caller merges them
// when the pass is over, so how the blocks fell cannot change a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "data/fork_join.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace data {

// The workers a pass over `records` records shares them among: one for a
// small table, where starting threads costs more than it brings, up to eight
// for a large one; `threads` > 0 asks for that many (at most 64).
size_t pass_threads(uint32_t records, int threads = 0);

// The records of `record_length` bytes a block of a pass holds: about a
// quarter of a megabyte, at least one.
uint32_t records_per_block(size_t record_length);

class block_pass {
 public:
  // Starts the helper threads of `workers` workers (the caller is one of
  // them); fewer when the system refuses a thread.
  explicit block_pass(size_t workers);
  // The workers are the threads of `threads`, which the caller keeps for
  // its work after the pass (its merges, the rows of a report), so that
  // they start once.
  explicit block_pass(fork_join& threads);

  // The workers there are: index the per-worker state by 0 .. workers() - 1.
  size_t workers() const { return pool_->shares(); }

  // visit(worker, records, first, n) gets the bytes of `n` consecutive
  // records from record number `first` on, record_length() bytes each,
  // deleted ones included, on the thread of `worker`; a worker's blocks come
  // to it in ascending record order. A visit returns false when the block
  // holds a fault that ends the pass: no block after it is started from then
  // on, while every block before it is still visited, so the caller can name
  // the table's first fault, however the blocks were shared.
  using visitor =
      std::function<bool(size_t worker, const char* records, uint32_t first, uint32_t n)>;

  // Reads every record of `t` (refreshed first) with the workers. Returns a
  // read error of the table, or success when every block was visited or a
  // visit stopped the pass.
  platform::status run(platform::dbf::table& t, const visitor& visit);

  // The threads, for the merges after the pass.
  fork_join& pool() { return *pool_; }

 private:
  std::unique_ptr<fork_join> own_;
  fork_join* pool_;
};

}  // namespace data
