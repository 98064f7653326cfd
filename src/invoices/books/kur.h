// The incoming invoice `kur`: one received invoice in one of four books.
//
// The book table holds the header of the invoice, its payment state and
// twelve cost lines. A line's fields end in its suffix: 1 to 9 for lines 1
// to 9, 0 for line 10, a and b for lines 11 and 12 (`racund0` is the debit
// account of line 10); the unit of line 1 is `soje`, which is also the
// invoice's unit. The table's index orders (by book number up and down, by
// booking date, due date, supplier code, supplier name in Croatian letter
// order and last payment date, each both ways, and by code) are the
// catalogue's (data/tables_invoice.cpp).
//
// Rules every part of the program keeps:
// - `codekur` names the record everywhere (attachments, postings, the
//   shared copy of network mode);
// - within one book `brojkur` is unique among the records not deleted; 0
//   means an invoice without a number, which no posting belongs to;
// - `vrstakur` is 1 to 4; 0 is read as book 1 (the start-up turns it into 1);
// - a posting belongs to an invoice when its `ufaifa` is the invoice's
//   number and its `vrstakur` the invoice's book by `pripada_knjizi`
//   (veza.h): book 1 also owns the postings whose book is 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/as_read.h"
#include "invoices/books/polja_zapisa.h"
#include "invoices/books/veza.h"
#include "platform/date.h"
#include "platform/dbf/record.h"
#include "platform/dbf/structure.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// The record and its twelve cost lines are those of the record description
// data/records/kur.def, which says what each field holds.

// The suffixes of the twelve cost lines, in line order.
#define REC_DESCRIPTION "data/records/kur.def"
#define REC_LINE_SUFFIXES(s) inline constexpr auto sufiksi = sufiksi_linija(s);
#include "data/records/describe.inc"

// One cost line; texts without trailing blanks.
struct kur_linija {
#include "invoices/books/line_members.inc"
};

// What the supplier is owed for a line, the side payments settle: its
// amount with its VAT as the entry window keeps it (`sapdv`), its net when
// none is kept.
inline platform::decimal sa_pdv(const kur_linija& l) {
  return l.sapdv.is_zero() ? l.iznos : l.sapdv;
}

// One record of `kur`, its texts without trailing blanks. `linije[0].soje`
// is the field `soje`.
struct kur {
  uint32_t recno = 0;
  bool deleted = false;
  // The record as procitaj_kur read it: an edit is saved only over that.
  data::as_read procitan;

#include "invoices/books/record_members.inc"
  std::array<kur_linija, sufiksi.size()> linije;
  std::array<bool, 6> printaj{};
#undef REC_DESCRIPTION
};

// Field positions of an open `kur` table, found once for loops and grids;
// -1 for a field the table lacks (it then reads blank).
class kur_polja {
 public:
  explicit kur_polja(const platform::dbf::layout& l);

  // The record without its memos (`napomena` and `napomenam` stay empty).
  kur procitaj(const platform::dbf::record_view& r) const;

  int codekur, brojkur, vrstakur, skom, komitent, brojufa, datumufa, datumkur, valuta, svotaufa,
      placeno, placdat, aldo, plado, napomena1, napomena2, codeugo, ugovor, placeno1, predujam,
      selekt;

 private:
  friend platform::result<kur> procitaj_kur(platform::dbf::table&, const kur_polja&, uint32_t);
  polozaji_polja<kur, kur_linija, sufiksi.size()> all_;
};

// The record `recno` with its memos. not_found past the end. Loops over
// many records pass the table's fields, found once.
platform::result<kur> procitaj_kur(platform::dbf::table& t, uint32_t recno);
platform::result<kur> procitaj_kur(platform::dbf::table& t, const kur_polja& f, uint32_t recno);

// The fields of the record by name, with the flags of their description.
const opis_zapisa<kur, kur_linija>& opis_kur();

// Sets every field of `r` (a record of `kur`) from `k`, memos included.
// invalid_input naming the field when a value does not fit it.
platform::status upisi_kur(const kur& k, platform::dbf::record& r);

}  // namespace invoices
