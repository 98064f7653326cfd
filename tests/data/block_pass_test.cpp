/*
 * Runs passes over tables whose records hold their own numbers and checks which blocks the workers
 * were given. The callback may run on several threads, so it notes each block under a mutex; after
 * the pass the blocks are sorted and must join up without gap or overlap. The same is asked of a
 * pass stopped midway, up to the stopping block, and a file cut short must be reported as damaged.
 */
#include "data/block_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/decimal.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::default_env;
using testing_support::temp_dir;

namespace {

// A table of `n` wide records, a few dozen to a block, each holding its own
// record number.
std::shared_ptr<dbf::table> numbered(const temp_dir& dir, uint32_t n) {
  dbf::table_def def;
  def.name = "brojevi";
  def.fields.push_back(dbf::numeric("broj", 10));
  // 15 * 250 + 10 gives 3760 bytes of fields a record, so a few hundred records already fill
  // several blocks.
  for (int i = 0; i < 15; ++i) def.fields.push_back(dbf::character("f" + std::to_string(i), 250));
  auto t = dbf::table::create(default_env(), dir.file("brojevi.dbf"), def);
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(t.ok()) << t.error().describe();
  for (uint32_t i = 1; i <= n; ++i) {
    auto r = (*t)->blank();
    EXPECT_TRUE(r.set_number("broj", platform::decimal(static_cast<int64_t>(i))).ok());
    EXPECT_TRUE((*t)->append(r).ok());
  }
  return *t;
}

struct block {
  size_t worker;
  uint32_t first, n;
  // The first record alone decides the order; the worker plays no part.
  bool operator<(const block& o) const { return first < o.first; }
};

}  // namespace

TEST(block_pass, every_record_once_and_each_workers_blocks_in_record_order) {
  temp_dir dir;
  auto t = numbered(dir, 700);
  // The records of a block, as a pass on one worker shows them.
  uint32_t per = 0;
  {
    data::block_pass one(1);
    ASSERT_TRUE(one.run(*t,
                        [&](size_t, const char*, uint32_t, uint32_t k) {
                          // Only the first block counts, as the last one may be shorter.
                          if (per == 0) per = k;
                          return true;
                        })
                    .ok());
  }
  ASSERT_GT(per, 1u);
  // Also keeps 3 * per + 7 below 700: per is at most 174, which gives 529.
  ASSERT_LT(per * 4, 700u);
  const auto& l = t->fields();
  // Tables of no record, one, a block and one either side, several blocks.
  for (uint32_t n : {0u, 1u, per - 1, per, per + 1, 3 * per + 7, 700u}) {
    // Each table has the same file name and so needs its own directory. Declared before the table,
    // it is removed after the table is released.
    temp_dir small;
    auto part = n == 700 ? t : numbered(small, n);
    for (size_t workers : {1u, 2u, 3u, 8u}) {
      SCOPED_TRACE("records " + std::to_string(n) + ", workers " + std::to_string(workers));
      data::block_pass pass(workers);
      std::mutex m;
      std::vector<block> blocks;
      bool bytes_right = true;
      auto st = pass.run(*part, [&](size_t w, const char* recs, uint32_t first, uint32_t k) {
        // The records are checked outside the lock so that the workers can overlap; only the
        // result is merged under it.
        bool right = true;
        for (uint32_t i = 0; i < k; ++i) {
          dbf::record_view r(&l, recs + size_t{i} * part->record_length(), first + i);
          right = right && r.whole(0) == first + i;
        }
        std::lock_guard<std::mutex> lock(m);
        bytes_right = bytes_right && right;
        blocks.push_back({w, first, k});
        return true;
      });
      ASSERT_TRUE(st.ok()) << st.describe();
      EXPECT_TRUE(bytes_right);
      // Per worker in ascending order; together every record exactly once.
      std::vector<uint32_t> last(pass.workers(), 0);
      // Must come before the sort: the vector still holds the blocks in the order they were
      // visited. Record numbers start at 1, so a last of 0 lets the first block through.
      for (const block& b : blocks) {
        ASSERT_LT(b.worker, pass.workers());
        EXPECT_GT(b.first, last[b.worker]);
        last[b.worker] = b.first;
      }
      std::sort(blocks.begin(), blocks.end());
      // Blocks 1..40 and 41..50 would take next from 1 to 41 to 51, which is n + 1. An empty table
      // has no blocks and stays at 1.
      uint32_t next = 1;
      for (const block& b : blocks) {
        EXPECT_EQ(b.first, next);
        next = b.first + b.n;
      }
      EXPECT_EQ(next, n + 1);
    }
  }
}

TEST(block_pass, a_block_that_stops_the_pass_leaves_every_earlier_one_visited) {
  temp_dir dir;
  auto t = numbered(dir, 700);
  for (size_t workers : {1u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    data::block_pass pass(workers);
    std::mutex m;
    std::vector<block> blocks;
    uint32_t stopper = 0;
    auto st = pass.run(*t, [&](size_t w, const char*, uint32_t first, uint32_t k) {
      std::lock_guard<std::mutex> lock(m);
      blocks.push_back({w, first, k});
      // True for the one block holding record 300, such as 40 records from 281 on.
      if (first <= 300 && 300 < first + k) {
        stopper = first;
        return false;
      }
      return true;
    });
    // Stopping early is not an error.
    EXPECT_TRUE(st.ok());
    ASSERT_GT(stopper, 1u);
    // The blocks up to the stopping one cover the records from the first on.
    std::sort(blocks.begin(), blocks.end());
    uint32_t next = 1;
    for (const block& b : blocks) {
      // Other workers may already have been past the stopping block; what they visited there may
      // have gaps and is not checked.
      if (b.first > stopper) break;
      EXPECT_EQ(b.first, next);
      next = b.first + b.n;
    }
    EXPECT_GT(next, 300u);
  }
}

TEST(block_pass, a_file_shorter_than_its_header_says_is_damaged) {
  temp_dir dir;
  auto t = numbered(dir, 300);
  // Another program cuts the file while it is open.
  auto f = default_env().open(dir.file("brojevi.dbf"), platform::open_mode::read_write);
  ASSERT_TRUE(f.ok());
  // 5000 bytes is more than one record, so the last one is surely gone while the header still
  // counts 300.
  ASSERT_TRUE((*f)->truncate(*(*f)->size() - 5000).ok());
  for (size_t workers : {1u, 4u}) {
    data::block_pass pass(workers);
    // The callback never stops the pass, so the status comes from reading the file.
    auto st = pass.run(*t, [](size_t, const char*, uint32_t, uint32_t) { return true; });
    EXPECT_EQ(st.kind(), platform::error_kind::damaged) << st.describe();
  }
}
