// The invoice numbers a posting's links name: a posting names its incoming
// invoice by `ufaifa` and its outgoing invoice by `ifaufa`, each the
// invoice's number within its book, and the book by `vrstakur`. The cards,
// the journal-like prints and the open items show the supplier's invoice
// number `brojufa` of the incoming book `kur`, or the printed number
// `brojifa` of the outgoing book `kir`, that such a link names.
//
// Book 0 is no book of its own: the start-up repairs an invoice of book 0
// to book 1, and a posting whose book is 0 names book 1 (a posting written
// before the books were numbered). Both sides are read so.
//
// A print looks up the links of thousands of postings, so both books are
// read once, when the object is made, and kept for its life.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/status.h"

namespace app {

class workspace;

// The book an invoice or a posting's link counts in: 0 is book 1, every
// other value its own book.
constexpr int64_t knjiga_racuna(int64_t vrstakur) { return vrstakur == 0 ? 1 : vrstakur; }
// That book as an index: a value outside 1 to 999 (a negative or a damaged
// field) is book 1 too.
int knjiga_fakture(int64_t vrstakur);

class brojevi_faktura {
 public:
  // What a caller takes from the books besides the numbers, in the same
  // read: each undeleted record of `kur` (izlazna false), then of `kir`
  // (izlazna true), in record order.
  using uz_put = std::function<void(bool izlazna, const platform::dbf::record_view&)>;

  // Reads the undeleted invoices of `kur` and `kir`; a book that is not
  // open gives no numbers. Errors: a read error of an open book.
  static platform::result<brojevi_faktura> ucitaj(const workspace& ws, const uz_put& usput = {});
  // The same of two books opened elsewhere (an earlier year's); a null
  // table gives no numbers.
  static platform::result<brojevi_faktura> ucitaj(const std::shared_ptr<platform::dbf::table>& kur,
                                                  const std::shared_ptr<platform::dbf::table>& kir,
                                                  const uz_put& usput = {});

  // `brojufa` of incoming invoice `brojkur` of book `vrstakur` (0 read as
  // 1), as UTF-8 without trailing blanks; empty when the book has no such
  // invoice. When two invoices share number and book, the first in record
  // order counts.
  const std::string& ufa(int64_t vrstakur, int64_t brojkur) const;
  // `brojifa` of outgoing invoice `brojkir` of book `vrstakur`, likewise.
  const std::string& ifa(int64_t vrstakur, int64_t brojkir) const;

 private:
  // The numbers of one book: an invoice's number is its place in `at` (the
  // books are numbered from 1 up), other numbers in `others`.
  struct knjiga {
    std::vector<uint32_t> at;  // index into `texts` + 1; 0 for none
    std::unordered_map<int64_t, uint32_t> others;
  };
  struct strana {
    std::vector<knjiga> knjige;  // by book
    std::vector<std::string> texts;
    void add(int64_t vrstakur, int64_t broj, std::string text);
    const std::string& find(int64_t vrstakur, int64_t broj) const;
  };

  strana ufa_, ifa_;
};

}  // namespace app
