// How the program's memory goes back to the system.
#pragma once

#include <cstddef>

namespace platform {

// Memory the program frees stays with it for its next allocations, up to
// about a hundred megabytes, instead of going back to the system at once.
// A report over a large ledger takes and frees blocks of megabytes on
// several threads in a few milliseconds: each block handed back is
// unmapped, which stops every thread of the process for a moment, and each
// new one faults its pages in afresh. Called once, first thing in main.
void keep_freed_memory();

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
