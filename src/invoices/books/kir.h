// The outgoing invoice `kir`: one invoice the organisation issues, in one
// of four books.
//
// The record holds the invoice header (customer, dates, total, VAT
// category), eight posting lines that say how the invoice is posted and how
// its payment is recognised (a line's fields end in its number 1 to 8; the
// unit of line 1 is `soje`), the payment state, the links to its voucher,
// contract or order and pupils' bill, and the data of its print and payment
// slip. Its item lines live in `fakture`, joined by `codekir`. The table's
// index orders are the catalogue's (data/tables_invoice.cpp).
//
// Rules every part of the program keeps:
// - `codekir` names the record everywhere (item lines, postings, e-invoice
//   exchanges, the shared copy of network mode) and never changes;
// - within one book `brojkir` is unique among the records not deleted (the
//   same number may stand in another book); 0 means an invoice without a
//   number, which no posting belongs to;
// - `vrstakir` is 1 to 4; 0 is read as book 1 (the start-up turns it into 1);
// - a posting belongs to an invoice when its `ifaufa` is the invoice's
//   number and its `vrstakur` the invoice's book by `pripada_knjizi`
//   (veza.h): book 1 also owns the postings whose book is 0;
// - a deleted invoice is only marked deleted, and every list, count and
//   total leaves it out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// The record and its eight posting lines are those of the record
// description data/records/kir.def, which says what each field holds.

// The suffixes of the eight posting lines, in line order.
#define REC_DESCRIPTION "data/records/kir.def"
#define REC_LINE_SUFFIXES(s) inline constexpr auto sufiksi_kir = sufiksi_linija(s);
#include "data/records/describe.inc"

// One posting line; texts without trailing blanks. A line is in use when
// one of its three accounts is set.
struct kir_linija {
#include "invoices/books/line_members.inc"
};

// One record of `kir`, its texts without trailing blanks. `linije[0].soje`
// is the field `soje`. The barcode picture is not read.
struct kir {
  uint32_t recno = 0;
  bool deleted = false;
  // The record as procitaj_kir read it: an edit is saved only over that.
  data::as_read procitan;

#include "invoices/books/record_members.inc"
  std::array<kir_linija, sufiksi_kir.size()> linije;
  std::array<bool, 6> printaj{};  // the table has 1, 2, 3 and 6
};
#undef REC_DESCRIPTION

// Field positions of an open `kir` table, found once for loops and grids;
// -1 for a field the table lacks (it then reads blank).
class kir_polja {
 public:
  explicit kir_polja(const platform::dbf::layout& l);

  // The record without its memos (`napomena` and `datafield` stay empty).
  kir procitaj(const platform::dbf::record_view& r) const;
  // Only what the book's list shows and its payment state reads: key,
  // book, number, customer, printed number, dates, amounts, the payment
  // fields, the contract link and the ticks.
  kir redak(const platform::dbf::record_view& r) const;

  int codekir, vrstakir, brojkir, brojifa, datumkir, datumifa, valuta, skom, komitent, svrha2,
      svotaifa, placeno, placdok, placdat, placeno1, predujam, aldo, plado, codeugo, selekt;

 private:
  friend platform::result<kir> procitaj_kir(platform::dbf::table&, const kir_polja&, uint32_t);
  polozaji_polja<kir, kir_linija, sufiksi_kir.size()> all_;
};

// The record `recno` with its memos. not_found past the end. Loops over
// many records pass the table's fields, found once.
platform::result<kir> procitaj_kir(platform::dbf::table& t, uint32_t recno);
platform::result<kir> procitaj_kir(platform::dbf::table& t, const kir_polja& f, uint32_t recno);

// The fields of the record by name, with the flags of their description.
const opis_zapisa<kir, kir_linija>& opis_kir();

// Sets every field of `r` (a record of `kir`) from `k`, memos included.
// invalid_input naming the field when a value does not fit it.
platform::status upisi_kir(const kir& k, platform::dbf::record& r);

// The invoice's two notes joined by one blank, line breaks and tabs as
// blanks: the description its postings carry.
std::string napomene_kir(const kir& k);

}  // namespace invoices
