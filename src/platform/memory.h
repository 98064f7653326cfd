// How the program takes its memory from the system and gives it back.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace platform {

// Memory the program frees stays with it for its next allocations, up to
// about a hundred megabytes, instead of going back to the system at once.
// A report over a large ledger takes and frees blocks of megabytes on
// several threads in a few milliseconds: each block handed back is
// unmapped, which stops every thread of the process for a moment, and each
// new one faults its pages in afresh. Called once, first thing in main.
void keep_freed_memory();

// Blocks of `bytes` for arrays of a million entries and more (the lines of
// an account's card at millions of postings), taken straight from the
// system in large pages where it gives them: filled for the first time,
// hundreds of megabytes of small pages cost a fault every four kilobytes,
// which takes longer than the work the array is for. Smaller blocks come
// from the heap as usual. std::bad_alloc when the system has no memory, as
// from operator new. Freed with the same `bytes`.
void* allocate_large(size_t bytes);
void free_large(void* p, size_t bytes) noexcept;

// The allocator of a standard container that may grow large.
template <class T>
struct large_allocator {
  using value_type = T;
  large_allocator() = default;
  template <class U>
  large_allocator(const large_allocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocate_large(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { free_large(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const large_allocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using large_vector = std::vector<T, large_allocator<T>>;

// What the program has freed goes back to the system now, at once: for the
// end of a step whose large tables are gone, before a step that needs as
// much again in larger blocks, which the freed pieces would not serve.
void give_back_freed_memory();

// Room straight from the system, zeroed, whose pages go back to the system
// a range at a time once what they hold is done with, while the rest is
// still read (a block of less than a megabyte comes from the heap and keeps
// its pages). It moves, never copies.
class page_block {
 public:
  page_block() = default;
  explicit page_block(size_t bytes);
  page_block(page_block&& o) noexcept;
  page_block& operator=(page_block&& o) noexcept;
  page_block(const page_block&) = delete;
  page_block& operator=(const page_block&) = delete;
  ~page_block();

  void* data() const { return p_; }
  size_t size() const { return n_; }
  // The whole pages before the byte offset `to` go back to the system;
  // what they held reads as zeros afterwards.
  void give_back_before(size_t to);

 private:
  void release();
  void* p_ = nullptr;
  size_t n_ = 0;
  size_t given_ = 0;  // bytes gone back from the start, in whole pages
  bool mapped_ = false;
};

}  // namespace platform
