/*
 * Gathers postings of `promet` into maps, by invoice number or by invoice key, each list in stored
 * order. Both entry points answer an empty request with an empty map before the table is asked
 * for, find the field positions once in `citac`, and let it turn each matching record into a
 * posting. The lookup by number goes either through an order of the table or over all live
 * records, and both ways feed the same lambda. A damaged amount in a matching posting fails the
 * whole call, once the reading is done.
 */
#include "invoices/books/knjizenja_racuna.h"

#include <algorithm>

#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "invoices/books/placanja.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Reads the postings' fields once for a pass.
struct citac {
  explicit citac(const dbf::layout& l)
      : racun(l.find("racun")),
        soje(l.find("soje")),
        naziv(l.find("naziv")),
        napomena(l.find("napomena")),
        codedok(l.find("codedok")),
        skom(l.find("skom")),
        komitent(l.find("komitent")),
        pozicija(l.find("pozicija")),
        duguje(l.find("duguje")),
        potrazuje(l.find("potrazuje")),
        datum(l.find("datum")) {}

  // The posting of `r`; false for a damaged amount.
  bool procitaj(const dbf::record_view& r, knjizenje_racuna& k) const {
    auto text = [&](int f) {
      return f < 0 ? std::string() : std::string(platform::trim(r.text(f)));
    };
    k.recno = r.recno();
    k.racun = text(racun);
    k.soje = text(soje);
    k.naziv = text(naziv);
    k.napomena = text(napomena);
    k.codedok = text(codedok);
    k.skom = text(skom);
    k.komitent = text(komitent);
    k.pozicija = text(pozicija);
    bool ok = true;
    // A missing amount field leaves the member at its default and is no error. Once `duguje`
    // proves damaged, `potrazuje` is not read, so its result cannot overwrite the failure in `ok`.
    if (duguje >= 0) k.duguje = r.number(duguje, &ok);
    if (ok && potrazuje >= 0) k.potrazuje = r.number(potrazuje, &ok);
    if (datum >= 0) k.datum = r.day(datum);
    return ok;
  }

  int racun, soje, naziv, napomena, codedok, skom, komitent, pozicija, duguje, potrazuje, datum;
};

// Whether the postings of `brojeva` invoice numbers are better reached
// through the postings' order on the link field (its tag bears the field's
// name and orders every record) than by one pass over the table.
bool kroz_poredak(const dbf::table& t, const char* veza, size_t brojeva) {
  // With 1000 records in the table, 50 numbers may still go through the order; 51 give 1020 and
  // the single pass is taken.
  if (brojeva * 20 > t.count()) return false;
  // The key must be the bare field and the tag unconditional: a condition could leave postings out
  // of the order, and the two ways would then return different lists.
  for (const dbf::tag_def& tag : t.tags())
    if (dbf::same_name(tag.name, veza) && dbf::same_name(platform::trim(tag.key), veza) &&
        platform::trim(tag.condition).empty())
      return true;
  return false;
}

}  // namespace

result<knjizenja_po_broju> knjizenja_racuna(const app::workspace& ws, const char* veza,
                                            int64_t knjiga_racuna,
                                            const std::unordered_set<int64_t>& brojevi) {
  knjizenja_po_broju out;
  if (brojevi.empty()) return out;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int link = l.find(veza), book = l.find("vrstakur");
  if (link < 0 || book < 0)
    return status(error_kind::invalid_input,
                  "Tablici knjiženja nedostaje polje koje veže knjiženja uz račune.", "promet");
  const citac c(l);
  uint32_t bad = 0;
  auto take = [&](const dbf::record_view& r, int64_t broj) {
    if (!pripada_knjizi(knjiga_racuna, r.whole(book))) return;
    knjizenje_racuna k;
    // The posting is stored even when its amount is damaged; a nonzero `bad` discards all of `out`
    // at the end. Only the first damaged record met is kept.
    if (!c.procitaj(r, k) && bad == 0) bad = r.recno();
    out[broj].push_back(std::move(k));
  };
  if (kroz_poredak(**t, veza, brojevi.size())) {
    std::vector<int64_t> sorted;
    for (int64_t broj : brojevi)
      if (broj != 0) sorted.push_back(broj);
    std::sort(sorted.begin(), sorted.end());
    dbf::view v(*t);
    if (auto st = v.set_order(veza); !st.ok()) return st;
    // Equal numbers lie together in the order, so the seek finds the first posting of `broj` and
    // the walk ends at the first other number. For links 16, 17, 17, 20 and `broj` 17 it takes two
    // postings and stops at 20.
    for (int64_t broj : sorted) {
      auto found = v.seek(platform::decimal(broj));
      if (!found) return found.error();
      for (; *found && !v.eof();) {
        const dbf::record_view r = v.current().view();
        if (r.whole(link) != broj) break;
        take(r, broj);
        if (auto st = v.next(); !st.ok()) return st;
      }
    }
    // Each invoice's postings in stored order, as the pass gives them.
    for (auto& [broj, postings] : out)
      std::sort(postings.begin(), postings.end(),
                [](const knjizenje_racuna& a, const knjizenje_racuna& b) { return a.recno < b.recno; });
  } else {
    auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
      const int64_t broj = r.whole(link);
      if (broj != 0 && brojevi.count(broj)) take(r, broj);
    });
    if (!st.ok()) return st;
  }
  if (bad != 0) return neispravan_iznos(bad);
  return out;
}

// No book is compared here, unlike in the lookup by number: the key alone decides, and the table
// is always read in one full pass.
result<knjizenja_po_kljucu> knjizenja_kljuceva(const app::workspace& ws, const char* polje,
                                               const std::unordered_set<std::string>& kljucevi) {
  knjizenja_po_kljucu out;
  if (kljucevi.empty()) return out;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int key = l.find(polje);
  if (key < 0)
    return status(error_kind::invalid_input,
                  "Tablici knjiženja nedostaje polje koje veže knjiženja uz račune.", "promet");
  const citac c(l);
  uint32_t bad = 0;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    // The match is exact on the trimmed text, so the keys in `kljucevi` must be trimmed as well or
    // they find nothing.
    const std::string_view kod = platform::trim(r.raw_text(key));
    if (kod.empty()) return;
    auto it = kljucevi.find(std::string(kod));
    if (it == kljucevi.end()) return;
    knjizenje_racuna k;
    if (!c.procitaj(r, k) && bad == 0) bad = r.recno();
    out[*it].push_back(std::move(k));
  });
  if (!st.ok()) return st;
  if (bad != 0) return neispravan_iznos(bad);
  return out;
}

}  // namespace invoices
