/*
 * Moves a customer's posting defaults between the partner's record in `kom` and an outgoing
 * invoice: five codes for each line and one percentage for the whole invoice. `predlozak_kupca`
 * followed by `primijeni` fills the working copy, and `predlozak_racuna` followed by
 * `upisi_predlozak` stores what an invoice holds. Both directions take their column names from
 * `polje` and pass over columns the table lacks.
 */
#include "invoices/predlosci_kir.h"

#include "registers/detail.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;

namespace {

// The partner's field of line `i` (0 to 7) for a family of codes.
std::string polje(std::string_view family, size_t i) {
  // Columns count from 1 and come in three shapes: for `i` = 1 they are "soje2kir", "prihod2" and
  // "racund2kir", and for `i` = 0 the unit is "sojekir".
  const std::string n = std::to_string(i + 1);
  if (family == "soje") return i == 0 ? "sojekir" : "soje" + n + "kir";
  if (family == "prihod") return "prihod" + n;
  return std::string(family) + n + "kir";
}

// Reading and writing both loop over this list, so a family added here takes part in both; its
// name has to be one that `polje` turns into a real column.
const std::array<std::pair<const char*, std::string predlozak_kir_linije::*>, 5>& obitelji() {
  static const std::array<std::pair<const char*, std::string predlozak_kir_linije::*>, 5> o = {{
      {"soje", &predlozak_kir_linije::soje},
      {"racund", &predlozak_kir_linije::racund},
      {"racunp", &predlozak_kir_linije::racunp},
      {"prihod", &predlozak_kir_linije::prihod},
      {"poz", &predlozak_kir_linije::poz},
  }};
  return o;
}

// The partner record coded `skom`: 0 when the code is empty or no partner
// has it.
result<uint32_t> zapis(const app::workspace& ws, std::string_view skom) {
  // A code of blanks only counts as empty. Trimming serves this test alone; the lookup gets the
  // code as it came.
  if (registers::detail::trim_right(skom).empty()) return uint32_t{0};
  return registers::zapis_komitenta(ws, skom);
}

}  // namespace

// An empty optional means no partner, an error that a lookup or read failed. Members whose column
// is absent keep their initial value.
result<std::optional<predlozak_kir>> predlozak_kupca(const app::workspace& ws,
                                                     std::string_view skom) {
  auto recno = zapis(ws, skom);
  if (!recno) return recno.error();
  if (*recno == 0) return std::optional<predlozak_kir>();
  auto t = ws.tables.require("kom");
  if (!t) return t.error();
  auto r = (*t)->read(*recno);
  if (!r) return r.error();
  const dbf::layout& l = (*t)->fields();
  const dbf::record_view v = r->view();
  predlozak_kir p;
  for (size_t i = 0; i < p.linije.size(); ++i)
    for (const auto& [family, m] : obitelji())
      if (int f = l.find(polje(family, i)); f >= 0)
        p.linije[i].*m = std::string(registers::detail::trim_right(v.text(f)));
  if (int f = l.find("postotak"); f >= 0) p.postotak = v.whole(f);
  return std::optional<predlozak_kir>(std::move(p));
}

predlozak_kir predlozak_racuna(const kir& k) {
  predlozak_kir p;
  for (size_t i = 0; i < p.linije.size(); ++i) {
    const kir_linija& l = k.linije[i];
    // The order has to follow the members of `predlozak_kir_linije`. All five are strings, so a
    // swapped pair would go unnoticed by the compiler.
    p.linije[i] = {l.soje, l.racund, l.racunp, l.prihod, l.poz};
  }
  p.postotak = k.postotak;
  return p;
}

// Replaces the codes of every template line and the percentage, also where the default is empty;
// the line amounts stay as they are.
void primijeni(const predlozak_kir& p, kir& k) {
  for (size_t i = 0; i < p.linije.size(); ++i) {
    kir_linija& l = k.linije[i];
    const predlozak_kir_linije& t = p.linije[i];
    l.soje = t.soje;
    l.racund = t.racund;
    l.racunp = t.racunp;
    l.prihod = t.prihod;
    l.poz = t.poz;
  }
  k.postotak = p.postotak;
}

// False means no partner was found and nothing was written. The record is changed field by field
// and written once at the end, so an error on the way returns before `write`.
result<bool> upisi_predlozak(app::workspace& ws, std::string_view skom, const predlozak_kir& p) {
  auto recno = zapis(ws, skom);
  if (!recno) return recno.error();
  if (*recno == 0) return false;
  auto t = ws.tables.require("kom");
  if (!t) return t.error();
  auto r = (*t)->read(*recno);
  if (!r) return r.error();
  for (size_t i = 0; i < p.linije.size(); ++i)
    for (const auto& [family, m] : obitelji())
      if (std::string f = polje(family, i); r->has(f))
        if (auto st = r->set_text(f, p.linije[i].*m); !st.ok()) return st;
  if (r->has("postotak"))
    if (auto st = r->set_number("postotak", platform::decimal(p.postotak)); !st.ok()) return st;
  if (auto st = (*t)->write(*r); !st.ok()) return st;
  return true;
}

}  // namespace invoices
