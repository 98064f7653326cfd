#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
