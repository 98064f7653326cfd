#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
