// How a posting names the invoice it belongs to, in both invoice books.
//
// A posting carries the invoice's number within its book in a link field
// (`ufaifa` for the incoming book, `ifaufa` for the outgoing one) and the
// book in its `vrstakur`. Old postings carry book 0, which is book 1: book
// 1 owns the postings of books 0 and 1, every other book its own. An
// invoice numbered 0 has no postings (0 is what every posting that names no
// invoice holds).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace invoices {

// The book an invoice or a posting's link counts in: 0 is book 1
// (app::knjiga_racuna, which the cards and prints read links by).
int64_t knjiga(int64_t vrstakur);
// Whether a posting whose `vrstakur` is `veza` belongs to an invoice of
// book `knjiga_racuna` (book 1: 0 or 1; the others: equal).
bool pripada_knjizi(int64_t knjiga_racuna, int64_t veza);
// The books the postings of an invoice of book `knjiga_racuna` are stored
// with by that rule: 0 and 1 for book 1 (and 0), the book itself otherwise.
struct knjige_veze {
  explicit knjige_veze(int64_t knjiga_racuna);
  const int64_t* begin() const { return books_.data(); }
  const int64_t* end() const { return books_.data() + count_; }

 private:
  std::array<int64_t, 2> books_{};
  size_t count_ = 0;
};

}  // namespace invoices
