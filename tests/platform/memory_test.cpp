#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>

// A block of megabytes comes from the heap and stays there when freed, for
// the next one, instead of being mapped afresh and unmapped each time.
TEST(memory, freed_blocks_of_megabytes_stay_with_the_program) {
  platform::keep_freed_memory();
  const size_t n = size_t{9} << 20;
  const size_t mapped = mallinfo2().hblks;
  void* a = std::malloc(n);
  ASSERT_NE(a, nullptr);
  static_cast<volatile char*>(a)[n - 1] = 1;
  EXPECT_EQ(mallinfo2().hblks, mapped);
  std::free(a);
  EXPECT_GE(mallinfo2().fordblks, n);
  void* b = std::malloc(n);
  EXPECT_EQ(b, a);
  std::free(b);
}
#endif

// Blocks of every size about the one from which a block is mapped on its
// own hold what is written into them, each apart from the others, from the
// first byte to the last; a container grown through those sizes keeps its
// entries.
TEST(memory, large_blocks_hold_their_bytes_apart) {
  const size_t mib = size_t{1} << 20;
  const size_t sizes[] = {
      1, 4 * mib - 1, 4 * mib, 4 * mib + 1, 6 * mib - 4096, 6 * mib + 4096, 37 * mib + 123};
  struct block {
    char* p;
    size_t n;
  };
  std::vector<block> blocks;
  for (size_t n : sizes) blocks.push_back({static_cast<char*>(platform::allocate_large(n)), n});
  for (size_t i = 0; i < blocks.size(); ++i)
    std::memset(blocks[i].p, static_cast<int>('a' + i), blocks[i].n);
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(blocks[i].n);
    const char want = static_cast<char>('a' + i);
    for (size_t at = 0; at < blocks[i].n; at += 4093) ASSERT_EQ(blocks[i].p[at], want) << at;
    EXPECT_EQ(blocks[i].p[blocks[i].n - 1], want);
  }
  for (const block& b : blocks) platform::free_large(b.p, b.n);

  platform::large_vector<uint64_t> v;
  for (uint64_t i = 0; i < 3000000; ++i) v.push_back(i * 3);
  uint64_t wrong = 0;
  for (uint64_t i = 0; i < v.size(); ++i) wrong += v[i] != i * 3;
  EXPECT_EQ(wrong, 0u);
  v.resize(10);
  v.shrink_to_fit();
  EXPECT_EQ(v.back(), 27u);
}

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t page_size() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// The pages of [p, p + n) that are in memory, by mincore(2); -1 where it
// cannot tell.
long resident_pages(const void* p, size_t n) {
  const size_t page = page_size();
  std::vector<unsigned char> in((n + page - 1) / page);
  if (mincore(const_cast<void*>(p), n, in.data()) != 0) return -1;
  long count = 0;
  for (unsigned char c : in) count += c & 1;
  return count;
}

unsigned char mark(size_t i) { return static_cast<unsigned char>(i % 251 + 1); }

}  // namespace

// A large block's pages go back to the system from its start up to the
// page below the offset given, and no further: what lies after it still
// reads as it was written, and pages given back once are not given back
// again.
TEST(memory, a_page_block_gives_back_the_pages_before_an_offset) {
  const size_t page = page_size(), pages = (size_t{2} << 20) / page, n = pages * page + 100;
  platform::page_block b(n);
  ASSERT_NE(b.data(), nullptr);
  ASSERT_EQ(b.size(), n);
  auto* bytes = static_cast<unsigned char*>(b.data());
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(bytes[i], 0) << i;  // zeroed
  for (size_t i = 0; i < n; ++i) bytes[i] = mark(i);
  const long all = resident_pages(b.data(), n);

  // Ten pages and a half: ten go, the one holding the offset stays whole.
  b.give_back_before(10 * page + page / 2);
  if (all >= 0) {
    EXPECT_EQ(resident_pages(b.data(), n), all - 10);
  }
  for (size_t i = 0; i < 10 * page; ++i) ASSERT_EQ(bytes[i], 0) << i;
  for (size_t i = 10 * page; i < n; ++i) ASSERT_EQ(bytes[i], mark(i)) << i;

  // A page given back and written again stays when fewer are asked for;
  // past the end every whole page goes, the part page at the end stays.
  bytes[0] = 7;
  b.give_back_before(3 * page);
  EXPECT_EQ(bytes[0], 7);
  b.give_back_before(n + page);
  for (size_t i = pages * page; i < n; ++i) ASSERT_EQ(bytes[i], mark(i)) << i;

  // It moves with what it holds.
  platform::page_block moved(std::move(b));
  EXPECT_EQ(b.data(), nullptr);
  EXPECT_EQ(moved.size(), n);
  EXPECT_EQ(static_cast<unsigned char*>(moved.data())[pages * page], mark(pages * page));
}
#endif

// A small block comes from the heap, zeroed, and keeps its bytes.
TEST(memory, a_small_page_block_keeps_its_bytes) {
  platform::page_block b(10000);
  auto* bytes = static_cast<unsigned char*>(b.data());
  for (size_t i = 0; i < b.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  std::fill(bytes, bytes + b.size(), 5);
  b.give_back_before(b.size());
  for (size_t i = 0; i < b.size(); ++i) ASSERT_EQ(bytes[i], 5) << i;
  platform::page_block none(0);
  EXPECT_EQ(none.data(), nullptr);
}
