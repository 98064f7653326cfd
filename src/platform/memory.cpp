#include "platform/memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>  // names the C library (__GLIBC__)
#include <cstring>
#include <new>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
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

void give_back_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

namespace {

// Below this a block comes from the heap, and its pages stay until it goes:
// a mapping of its own costs more than a small block is worth.
constexpr size_t mapped_from = size_t{1} << 20;

}  // namespace

page_block::page_block(size_t bytes) : n_(bytes) {
  if (bytes == 0) return;
#if defined(__unix__)
  if (bytes >= mapped_from) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    p_ = p;
    mapped_ = true;
    return;
  }
#endif
  p_ = ::operator new(bytes);
  std::memset(p_, 0, bytes);
}

page_block::page_block(page_block&& o) noexcept
    : p_(std::exchange(o.p_, nullptr)),
      n_(std::exchange(o.n_, 0)),
      given_(std::exchange(o.given_, 0)),
      mapped_(o.mapped_) {}

page_block& page_block::operator=(page_block&& o) noexcept {
  if (this != &o) {
    release();
    p_ = std::exchange(o.p_, nullptr);
    n_ = std::exchange(o.n_, 0);
    given_ = std::exchange(o.given_, 0);
    mapped_ = o.mapped_;
  }
  return *this;
}

page_block::~page_block() { release(); }

void page_block::release() {
  if (!p_) return;
#if defined(__unix__)
  if (mapped_) munmap(p_, n_);
#endif
  if (!mapped_) ::operator delete(p_);
  p_ = nullptr;
  n_ = 0;
  given_ = 0;
}

void page_block::give_back_before(size_t to) {
#if defined(__unix__)
  if (!mapped_ || !p_) return;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t last = (to < n_ ? to : n_) / page * page;
  if (last <= given_) return;
  madvise(static_cast<char*>(p_) + given_, last - given_, MADV_DONTNEED);
  given_ = last;
#else
  (void)to;
#endif
}

}  // namespace platform
