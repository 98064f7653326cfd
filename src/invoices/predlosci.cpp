/*
 * Moves a partner's posting defaults between the partner's record in `kom` and an incoming
 * invoice. `predlosci_komitenta` reads them and `primijeni` puts them into the working copy; the
 * other way, `predlosci_racuna` collects them from the invoice and `upisi_predloske` stores them.
 * Both directions build column names with `field` and walk the same list of codes, so they address
 * the same columns. A column the table lacks is passed over, and a blank or unknown partner code
 * is an ordinary result, not an error.
 */
#include "invoices/predlosci.h"

#include "registers/detail.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

// Names are family, suffix and "kur"; the unit of the first line drops the suffix and is
// "sojekur".
std::string field(const char* family, size_t line) {
  const std::string s(sufiksi[line]);
  if (std::string_view(family) == "soje") return line == 0 ? "sojekur" : "soje" + s + "kur";
  return family + s + "kur";
}

// The template fields of a line by family, one list for reading and writing.
const std::array<std::pair<const char*, std::string predlozak_linije::*>, 4>& codes() {
  static const std::array<std::pair<const char*, std::string predlozak_linije::*>, 4> c = {{
      {"soje", &predlozak_linije::soje},
      {"racund", &predlozak_linije::racund},
      {"racunp", &predlozak_linije::racunp},
      {"poz", &predlozak_linije::poz},
  }};
  return c;
}

result<std::shared_ptr<dbf::table>> partners(const app::workspace& ws) {
  return ws.tables.require("kom");
}

}  // namespace

// An error means that a lookup or read failed, an empty optional that there is no such partner.
// Codes are stored without their trailing blanks.
result<std::optional<predlosci>> predlosci_komitenta(const app::workspace& ws,
                                                     std::string_view skom) {
  if (registers::detail::trim_right(skom).empty()) return std::optional<predlosci>();
  auto recno = registers::zapis_komitenta(ws, skom);
  if (!recno) return recno.error();
  if (*recno == 0) return std::optional<predlosci>();
  auto t = partners(ws);
  if (!t) return t.error();
  auto r = (*t)->read(*recno);
  if (!r) return r.error();
  predlosci p;
  const dbf::layout& l = (*t)->fields();
  const dbf::record_view v = r->view();
  for (size_t i = 0; i < p.linije.size(); ++i) {
    for (const auto& [family, m] : codes())
      if (int f = l.find(field(family, i)); f >= 0)
        p.linije[i].*m = std::string(registers::detail::trim_right(v.text(f)));
    // The rate is a number, so it cannot be in `codes()`, whose entries point to strings.
    if (int f = l.find(field("pdv", i)); f >= 0) p.linije[i].pdv = v.number(f);
  }
  if (l.find("napomenaku") >= 0) {
    auto note = (*t)->text_memo(v, "napomenaku");
    if (!note) return note.error();
    p.napomenaku = *note;
  }
  return std::optional<predlosci>(std::move(p));
}

predlosci predlosci_racuna(const kur& m) {
  predlosci p;
  for (size_t i = 0; i < p.linije.size(); ++i) {
    const kur_linija& l = m.linije[i];
    // Filled by position. The four codes have the same type, so a changed order in
    // `predlozak_linije` would compile and mix them up.
    p.linije[i] = {l.soje, l.racund, l.racunp, l.poz, l.postopdv};
  }
  p.napomenaku = m.napomena;
  return p;
}

// Overwrites the codes and rate of every template line and the note; an empty default clears what
// was there. The amounts are not touched.
void primijeni(const predlosci& p, kur& m) {
  for (size_t i = 0; i < p.linije.size(); ++i) {
    kur_linija& l = m.linije[i];
    const predlozak_linije& t = p.linije[i];
    l.soje = t.soje;
    l.racund = t.racund;
    l.racunp = t.racunp;
    l.poz = t.poz;
    l.postopdv = t.pdv;
  }
  m.napomena = p.napomenaku;
}

// Returns true once the record is written and false when there is no partner to write to. All
// fields are set on the record first, and an error among them returns before `write` is called.
result<bool> upisi_predloske(app::workspace& ws, std::string_view skom, const predlosci& p) {
  if (registers::detail::trim_right(skom).empty()) return false;
  auto recno = registers::zapis_komitenta(ws, skom);
  if (!recno) return recno.error();
  if (*recno == 0) return false;
  auto t = partners(ws);
  if (!t) return t.error();
  auto r = (*t)->read(*recno);
  if (!r) return r.error();
  for (size_t i = 0; i < p.linije.size(); ++i) {
    for (const auto& [family, m] : codes())
      if (std::string f = field(family, i); r->has(f))
        if (auto st = r->set_text(f, p.linije[i].*m); !st.ok()) return st;
    if (std::string f = field("pdv", i); r->has(f))
      if (auto st = r->set_number(f, p.linije[i].pdv); !st.ok()) return st;
  }
  if (r->has("napomenaku"))
    if (auto st = r->set_text("napomenaku", p.napomenaku); !st.ok()) return st;
  if (auto st = (*t)->write(*r); !st.ok()) return st;
  return true;
}

}  // namespace invoices
