/*
 * Finds vouchers in `tem` and turns a chosen hit into the record the list should move to. trazi1
 * walks the table once and collects the hits; polozaj later takes one of them and checks it
 * against the table again, since a hit is only a copy that may have aged. Both hand failures up as
 * error results.
 */
#include "ledger/trazi.h"

#include <algorithm>

#include "app/workspace.h"
#include "ledger/popis.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

result<std::vector<pogodak>> trazi1(const app::workspace& ws, const pretraga& p) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  const auto& l = (*t)->fields();
  const int broj = l.find("brojtem"), datum = l.find("datumtem");
  std::vector<pogodak> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    int64_t n = r.whole(broj);
    // A number wins over a date: with trazi03 = 7 and a date set, only the number is compared.
    bool hit = p.trazi03 != 0       ? n == p.trazi03
               : !p.trazi04.empty() ? r.day(datum) == p.trazi04
                                    : n == 0;
    if (hit) {
      auto h = read_tem(ws, r.recno());
      if (!h) return false;
      pogodak g;
      std::string number = std::to_string(n);
      // The padding is clamped because size() is unsigned: 42 gets eight blanks, a number of
      // eleven digits none.
      g.tekst = std::string(number.size() < 10 ? 10 - number.size() : 0, ' ') + number + " " +
                h->datumtem.to_string();
      g.brojtem = n;
      g.recno = r.recno();
      g.codedok = h->codedok;
      out.push_back(std::move(g));
    }
    return true;
  });
  if (!st.ok()) return st;
  // Stable, so vouchers sharing a number stay in the order the scan met them.
  std::stable_sort(out.begin(), out.end(),
                   [](const pogodak& a, const pogodak& b) { return a.brojtem < b.brojtem; });
  return out;
}

result<uint32_t> polozaj(const app::workspace& ws, const pogodak& hit) {
  auto h = read_tem(ws, hit.recno);
  // An empty code never confirms a hit, as two vouchers without codes would compare equal.
  if (h && !h->codedok.empty() && h->codedok == hit.codedok &&
      prikazan(platform::whole_part(ws.settings.korvrstatem), h->vrstatem)) {
    auto t = ws.tables.require("tem");
    if (!t) return t.error();
    auto r = (*t)->peek(hit.recno);
    if (r && !r->deleted()) return hit.recno;
  }
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  dbf::view v(*t);
  if (auto st = postavi_pogled(ws, v); !st.ok()) return st;
  if (auto st = v.first(); !st.ok()) return st;
  return v.eof() ? uint32_t{0} : v.recno();
}

}  // namespace ledger
