#include "platform/memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// The size of a large page, and the smallest block worth mapping on its
// own: below it, a block fits in no large page and the heap serves it.
constexpr size_t large_page = size_t{2} << 20;
constexpr size_t large_block = 2 * large_page;

size_t mapped_length(size_t bytes) { return (bytes + large_page - 1) / large_page * large_page; }

}  // namespace

void keep_freed_memory() {
#if defined(__GLIBC__)
  // Blocks up to the largest the allocator keeps in its heaps come from
  // them rather than from mappings of their own, and a heap gives its free
  // top back only beyond the second figure.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

void* allocate_large(size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= large_block) {
    // Mapped a large page longer and cut to begin on one, so that every
    // large page of the block can be one.
    const size_t length = mapped_length(bytes);
    void* m = ::mmap(nullptr, length + large_page, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<uintptr_t>(m);
    const uintptr_t start = (at + large_page - 1) / large_page * large_page;
    if (start > at) ::munmap(m, start - at);
    ::munmap(reinterpret_cast<void*>(start + length), large_page - (start - at));
    void* p = reinterpret_cast<void*>(start);
    // Only a hint: without large pages the block is an ordinary mapping.
    (void)::madvise(p, length, MADV_HUGEPAGE);
    return p;
  }
#endif
  return ::operator new(bytes);
}

void free_large(void* p, size_t bytes) noexcept {
  if (!p) return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= large_block) {
    ::munmap(p, mapped_length(bytes));
    return;
  }
#endif
  ::operator delete(p);
}

}  // namespace platform
