/*
 * Picks the outgoing invoices whose book numbers lie in a range and hands them one by one to a
 * callback. The list of record numbers is fixed before the first call, while each invoice is read
 * only when its turn comes. Two small checks serve the window's input: the attachment's type and
 * the typed book number.
 */
#include "invoices/einvoice/finaxml.h"

#include "invoices/books/knjiga.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/einvoice/ubl.h"
#include "platform/text.h"

namespace invoices {

using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The book's order by book number ascending (its tag `brojkir`).
int64_t poredak_po_broju(const opis_knjige& o) {
  // Orders are counted from 1, so a match in the first place gives 1 and 0 means that no order has
  // this tag.
  for (size_t i = 0; i < o.poretci.size(); ++i)
    if (std::string_view(o.poretci[i].tag) == o.broj) return static_cast<int64_t>(i + 1);
  return 0;
}

}  // namespace

result<std::vector<uint32_t>> racuni_eracuna(const app::workspace& ws, int64_t od, int64_t do_) {
  if (od > do_) return std::vector<uint32_t>{};
  const opis_knjige& o = knjiga_kir();
  // Without the book table the rows say so (not_found).
  auto t = ws.tables.get(o.alias);
  const int broj = t ? t->fields().find(o.broj) : -1;
  return redovi_knjige(ws, o, prikazana_knjiga(ws.settings.korvrstakir), poredak_po_broju(o),
                       [&](const platform::dbf::record_view& r) {
                         const int64_t n = broj < 0 ? 0 : r.whole(broj);
                         return n >= od && n <= do_;
                       });
}

result<uint32_t> posalji_raspon(app::workspace& ws, int64_t od, int64_t do_,
                                const posalji_racun& jedan) {
  auto racuni = racuni_eracuna(ws, od, do_);
  if (!racuni) return racuni.error();
  uint32_t zadnji = 0;
  for (uint32_t recno : *racuni) {
    // The table is asked for anew in each round, because the callback may do anything between two
    // reads.
    auto t = ws.tables.require(knjiga_kir().alias);
    if (!t) return t.error();
    auto k = procitaj_kir(**t, recno);
    if (!k) return k.error();
    jedan(recno, *k);
    zadnji = recno;
  }
  return zadnji;
}

status provjeri_prilog(std::string_view path) {
  if (platform::trim(path).empty()) return {};
  auto mime = vrsta_priloga(path);
  if (!mime) return mime.error();
  return {};
}

result<int64_t> broj_raspona(std::string_view typed) {
  const std::string_view t = platform::trim(typed);
  if (t.empty()) return int64_t{0};
  // Six digits at most keep stoll within range, and digits alone keep it from throwing: " 000123 "
  // gives 123, while "-5" and "1234567" are refused.
  if (t.size() > 6 || t.find_first_not_of("0123456789") != std::string_view::npos)
    return status(error_kind::invalid_input,
                  "Broj knjige je cijeli broj od najviše šest znamenki.", std::string(t));
  return static_cast<int64_t>(std::stoll(std::string(t)));
}

}  // namespace invoices
