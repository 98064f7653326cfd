// The invoice books of the working year and of the two years before it,
// as the VAT return on payments and the e-form of received invoices look
// up the invoices that the postings' links name (data/veza_racuna.h).
//
// The working year's books are the open tables; last year's and the year
// before last's are "kur.dbf" and "kir.dbf" of the folders `korputlane`
// and `korputpredlane`, opened read-only for the run. A folder that is not
// set, or that holds no such file, gives no book, and its invoices are not
// found; a file that is there but cannot be read is an error.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/workspace.h"
#include "data/veza_racuna.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace tax {

class knjige_godina {
 public:
  // Opens the books. With `predlani` the year before last's too (the
  // e-form of received invoices reads last year's alone). The folder
  // settings keep the form the opening reads them in: trimmed, ending in
  // a folder separator (app::pripremljen_korputlane).
  static platform::result<knjige_godina> otvori(app::workspace& ws, bool predlani = true);

  bool ima_kur(data::godina_racuna g) const { return static_cast<bool>(kur_[indeks(g)].t); }

  // The invoice of book `knjiga` (0 read as 1) numbered `broj` in year
  // `g`'s book, without its memos; nothing when that year has no book or
  // the book no such invoice. Deleted invoices are not found.
  platform::result<std::optional<invoices::kur>> kur(data::godina_racuna g, int64_t knjiga,
                                                     int64_t broj);
  platform::result<std::optional<invoices::kir>> kir(data::godina_racuna g, int64_t knjiga,
                                                     int64_t broj);

 private:
  struct knjiga {
    std::shared_ptr<platform::dbf::table> t;
    bool ucitana = false;
    std::map<std::pair<int64_t, int64_t>, uint32_t> po_broju;  // (book, number) -> recno
    // Where the invoice's fields lie, found once for every look-up.
    std::shared_ptr<const invoices::kur_polja> kur_polja;
    std::shared_ptr<const invoices::kir_polja> kir_polja;
  };
  static size_t indeks(data::godina_racuna g) { return static_cast<size_t>(g); }
  platform::result<const uint32_t*> nadji(knjiga& k, const char* broj_polje,
                                          const char* knjiga_polje, int64_t vrsta, int64_t broj);

  std::array<knjiga, 3> kur_, kir_;
};

}  // namespace tax
