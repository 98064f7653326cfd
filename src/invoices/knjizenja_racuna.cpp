/*
 * Collects the postings of a set of invoices in one pass over the table "promet", grouped by
 * invoice number. The caller names the column that holds the link, and the book decides which
 * postings with a matching number belong.
 */
#include "invoices/knjizenja_racuna.h"

#include "invoices/kur.h"
#include "invoices/placanja.h"
#include "platform/text.h"
#include "registers/detail.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

result<knjizenja_po_broju> knjizenja_racuna(const app::workspace& ws, const char* veza,
                                            int64_t knjiga_racuna,
                                            const std::unordered_set<int64_t>& brojevi) {
  knjizenja_po_broju out;
  // With no invoices asked for, the table is not even opened.
  if (brojevi.empty()) return out;
  auto t = registers::detail::open_table(ws, "promet");
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  // These two columns are required. The ones looked up below are optional: a missing one leaves
  // its member at the default.
  const int link = l.find(veza), book = l.find("vrstakur");
  if (link < 0 || book < 0)
    return status(error_kind::invalid_input,
                  "Tablici knjiženja nedostaje polje koje veže knjiženja uz račune.", "promet");
  const int racun = l.find("racun"), soje = l.find("soje"), naziv = l.find("naziv"),
            napomena = l.find("napomena"), codedok = l.find("codedok"), duguje = l.find("duguje"),
            potrazuje = l.find("potrazuje"), datum = l.find("datum");
  auto text = [](const dbf::record_view& r, int f) {
    return f < 0 ? std::string() : std::string(platform::trim(r.text(f)));
  };
  uint32_t bad = 0;
  auto st = registers::detail::for_each_live(**t, [&](const dbf::record_view& r) {
    const int64_t broj = r.whole(link);
    // A link of 0 is skipped even if the set contains 0, and a matching number from another book
    // is dropped.
    if (broj == 0 || !brojevi.count(broj) || !pripada_knjizi(knjiga_racuna, r.whole(book))) return;
    knjizenje_racuna k;
    k.recno = r.recno();
    k.racun = text(r, racun);
    k.soje = text(r, soje);
    k.naziv = text(r, naziv);
    k.napomena = text(r, napomena);
    k.codedok = text(r, codedok);
    bool ok = true;
    if (duguje >= 0) k.duguje = r.number(duguje, &ok);
    if (ok && potrazuje >= 0) k.potrazuje = r.number(potrazuje, &ok);
    // Only the first unreadable amount is remembered. The pass runs on, but its result is then
    // discarded for that error; a failure of the pass itself is returned first.
    if (!ok && bad == 0) bad = r.recno();
    if (datum >= 0) k.datum = r.day(datum);
    out[broj].push_back(std::move(k));
  });
  if (!st.ok()) return st;
  if (bad != 0) return neispravan_iznos(bad);
  return out;
}

}  // namespace invoices
