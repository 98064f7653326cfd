/*
 * Narrows one book's invoices to those a print covers and writes the parts of the page that frame
 * them. pripremi_ispis resets the workspace before the dialog opens, and izbor_iz then gathers
 * what the dialog left there into one value that the later steps read. odaberi_racune filters in
 * two stages, first by range on a few fields, then by paid state, partner and units on whole
 * records. The page is opened by zapocni_ispis, headed by glava_knjige and opis_izbora, and closed
 * by zavrsi_ispis.
 */
#include "invoices/books/ispis.h"

#include <algorithm>
#include <set>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/books/stanje.h"
#include "ledger/imena_registara.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

// What bounds the range of a print: the number and the three dates.
struct raspon {
  int64_t brojkur = 0;
  platform::date datumufa, datumkur, valuta;
};

// Both ends of a range count as inside, so numbers 5 to 7 take 5, 6 and 7, while 1 to 0, the range
// of an empty book, takes nothing. A `korpobrdat` outside the three kinds selects no invoice at
// all.
bool in_range(const raspon& k, const izbor_ispisa& iz, const pravila_odabira& p) {
  switch (iz.korpobrdat) {
    case po_brojevima:
      return k.brojkur >= iz.brojod && k.brojkur <= iz.brojdo;
    case po_datumima: {
      const platform::date x = p.po_datumu_knjizenja ? k.datumkur : k.datumufa;
      // An empty box is an open end of the period.
      return (iz.datod.empty() || x >= iz.datod) && (iz.datdo.empty() || x <= iz.datdo);
    }
    // Only `datdo` bounds here; `datod` is ignored, and an empty `datdo` lets every due date
    // through.
    case po_valuti:
      // An invoice without a due date is due.
      return p.valuta && (k.valuta.empty() || iz.datdo.empty() || k.valuta <= iz.datdo);
    default:
      return false;
  }
}

// The range from the record's own four fields: most of a year's book lies
// outside a range, and the whole record is read only for the invoices
// inside.
bool in_range(const kur_polja& f, const platform::dbf::record_view& r, const izbor_ispisa& iz,
              const pravila_odabira& p) {
  // A field the table lacks keeps its default, number 0 or an empty date. Without a `valuta`
  // column every invoice therefore counts as due.
  raspon k;
  if (f.brojkur >= 0) k.brojkur = r.whole(f.brojkur);
  if (f.datumufa >= 0) k.datumufa = r.day(f.datumufa);
  if (f.datumkur >= 0) k.datumkur = r.day(f.datumkur);
  if (f.valuta >= 0) k.valuta = r.day(f.valuta);
  return in_range(k, iz, p);
}

// With `bez_zatvorenih`, an invoice ticked `placeno1` is neither open nor paid and passes only
// when no paid state is asked for. Testing `out` first also spares working out its balance.
bool in_paid_state(const kur& k, const izbor_ispisa& iz, const pravila_odabira& rules,
                   const placanja* p) {
  const bool out = rules.bez_zatvorenih && k.placeno1;
  switch (stanje_izbora(iz)) {
    case neplaceni:
      return !out && !bez_duga(k, iz, p);
    case placeni:
      return !out && bez_duga(k, iz, p);
    default:
      return true;
  }
}

}  // namespace

// The steps write to the workspace as they go, so an error returned halfway leaves the earlier
// ones in place: `korpobrdat` is already reset when the unit selection fails.
result<brojevi_ispisa> pripremi_ispis(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "KKUR.init.start.");
  ws.settings.korpobrdat = platform::decimal(po_brojevima);
  auto units = app::unit_selection(ws);
  if (!units) return units.error();
  ws.iis = std::move(*units);
  auto numbers = brojevi_knjige(ws, knjiga_kur(), prikazana_knjiga(ws.settings.korvrstakur));
  if (!numbers) return numbers.error();
  // Numbers below 1 are cut off the proposed range: a book running from 0 to 250 offers 1 to 250.
  brojevi_ispisa out{std::max<int64_t>(numbers->najmanji, 1), numbers->najveci};
  ws.settings.korskom.clear();
  if (auto st = app::log_action(ws, "KUR.Piši"); !st.ok()) return st;
  mrvica.ostavi("KKUR.init.end.");
  return out;
}

// izbor_knjige_iz fills what both books have in common; the units and `korsaldokur` are not set
// there and have to be added here.
izbor_ispisa izbor_iz(const app::workspace& ws, int64_t brojod, int64_t brojdo) {
  const settings::record& s = ws.settings;
  izbor_ispisa iz;
  izbor_knjige_iz(iz, ws, s.korvrstakur, s.korporkur, brojod, brojdo);
  iz.jedinice = ws.iis;
  iz.korsaldokur = platform::whole_part(s.korsaldokur, 2);
  return iz;
}

// Selection code must ask this function instead of reading `kornepl123`: with `korpobrdat` 3 and
// `kornepl123` 2 the answer is 1, not 2.
int64_t stanje_izbora(const izbor_ispisa& iz) {
  return iz.korpobrdat == po_valuti ? neplaceni : iz.kornepl123;
}

// Relies on the layout popis_partnera gives its entries, the code padded to ten characters before
// the name. The entry for all partners starts with ten blanks, which trim to an empty code.
std::string sifra_partnera(std::string_view korskom) {
  return std::string(platform::trim(platform::first_chars(korskom, 10)));
}

std::string sifra_dobavljaca(const izbor_ispisa& iz) { return sifra_partnera(iz.korskom); }

bool sve_jedinice(const app::selection& s) {
  return std::all_of(s.rows.begin(), s.rows.end(), [](const auto& r) { return r.dali; });
}

bool jedinica_odabrana(const app::selection& s, std::string_view soje) {
  const std::string_view code = platform::trim(soje);
  return !code.empty() && s.ticked(std::string(code));
}

bool na_jedinici(const app::selection_row& r, std::string_view soje) {
  const std::string_view code = platform::trim(soje);
  return r.code == "***" ? code.empty() : !code.empty() && code == r.code;
}

// One ticked unit among the lines is enough: lines on "01" and "02" pass when only "02" is ticked.
// An invoice with a unit on some line never passes through the row "***", even if its other lines
// have none.
bool na_jedinicama(const kur& k, const app::selection& s) {
  if (sve_jedinice(s)) return true;
  bool any_unit = false;
  for (const kur_linija& l : k.linije) {
    if (platform::trim(l.soje).empty()) continue;
    if (jedinica_odabrana(s, l.soje)) return true;
    any_unit = true;
  }
  return !any_unit && s.empty_ticked();
}

// A null `p` is treated as no payments, not as an error. Outside mode 1 the comparison is exact,
// so 100.00 against 99.99 still counts as open.
bool bez_duga(const kur& k, const izbor_ispisa& iz, const placanja* p) {
  if (iz.korsaldokur == 1) {
    static const placanja none;
    return stanjeufa(p ? *p : none, k, iz.knjiga).is_zero();
  }
  return k.svotaufa == k.placeno;
}

result<odabir_racuna> odaberi_racune(const app::workspace& ws, const izbor_ispisa& iz,
                                     const pravila_odabira& rules) {
  odabir_racuna out;
  // Summing the payments takes a pass over all postings, so it is skipped when neither the rules
  // nor the paid state need it.
  if (iz.korsaldokur == 1 && (rules.s_placanjima || stanje_izbora(iz) != svi_racuni)) {
    auto p = zbroji_placanja(ws, placanja_ulaznih());
    if (!p) return p.error();
    out.uplate = std::move(*p);
  }
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  const kur_polja f((*t)->fields());
  // The pass that finds the book's records leaves out those outside the
  // range from the four fields alone: most of a year's book is never read
  // again record by record.
  auto rows = redovi_knjige(ws, knjiga_kur(), iz.knjiga, iz.poredak,
                            [&](const dbf::record_view& r) { return in_range(f, r, iz, rules); });
  if (!rows) return rows.error();
  const bool memo = (*t)->fields().find("napomena") >= 0;
  const std::string code = sifra_dobavljaca(iz);
  // Points into `out`, so `out.uplate` must not be replaced while the loop runs.
  const placanja* p = out.uplate ? &*out.uplate : nullptr;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    kur k = f.procitaj(*r);
    // The range was settled when `rows` was built and is not tested again. The remaining tests
    // come before the memo, so a rejected invoice costs no memo read.
    if (!in_paid_state(k, iz, rules, p)) continue;
    if (!code.empty() && k.skom != code) continue;
    if (rules.jedinice && !na_jedinicama(k, iz.jedinice)) continue;
    if (memo) {
      auto text = (*t)->text_memo(*r, "napomena");
      if (!text) return text.error();
      k.napomena = std::move(*text);
    }
    out.racuni.push_back(std::move(k));
  }
  return out;
}

// Book 1, and any value outside 2 to 4, leaves the number bare.
std::string broj_u_knjizi(int64_t brojkur, int64_t vrstakur) {
  std::string out = std::to_string(brojkur);
  if (vrstakur >= 2 && vrstakur <= 4) out += "-" + std::to_string(vrstakur);
  return out;
}

// Empty notes are skipped before the blank is added, so "hitno", "" and "R1" give "hitno R1" with
// a single blank.
std::string napomene(const kur& k) {
  std::string out;
  for (std::string_view n : {k.napomena, k.napomena1, k.napomena2}) {
    n = platform::trim(n);
    if (n.empty()) continue;
    if (!out.empty()) out += ' ';
    out += n;
  }
  return out;
}

result<platform::html_page> zapocni_ispis(const app::workspace& ws, std::string_view name,
                                          std::string_view title, int korcrte) {
  return platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), name), title,
                                    platform::table_rules_of(korcrte));
}

// `korexcel` changes only after the page is finished; on failure it still names the previous
// print.
result<std::string> zavrsi_ispis(app::workspace& ws, platform::html_page& page,
                                 std::string_view name) {
  if (auto st = page.finish(); !st.ok()) return st;
  ws.settings.korexcel = std::string(name);
  return page.path();
}

void glava_knjige(platform::html_page& page, const app::workspace& ws, std::string_view naslov) {
  page.heading(ws.settings.korime1, 3);
  page.heading(ws.settings.korime2a + " " + ws.settings.korime2b, 2);
  page.heading(naslov, 3);
}

// The paid state comes from `g`, not from `iz`, so the caller must pass the state its selection
// really applied or the heading will contradict the rows. A print by numbers gets no range line.
void opis_izbora(platform::html_page& page, const izbor_ispisa& iz, const glava_izbora& g) {
  if (iz.korpobrdat == po_datumima) {
    page.heading_part("od ", 3, false);
    page.heading_part(app::datum_ispisa(iz.datod), 3);
    page.heading_part(" do ", 3, false);
    page.heading_part(app::datum_ispisa(iz.datdo), 3);
    page.line_break();
  } else if (iz.korpobrdat == po_valuti && g.s_valutom) {
    page.heading_part("računi kojima je rok plaćanja do ", 3, false);
    page.heading_part(app::datum_ispisa(iz.datdo), 3);
    page.line_break();
  }
  if (g.stanje == neplaceni) page.heading("NEZATVORENI RAČUNI", 3);
  if (g.stanje == placeni) page.heading("PLAĆENI RAČUNI", 3);
  // The code decides whether a partner was chosen, but the whole entry is printed, name included.
  if (!sifra_dobavljaca(iz).empty()) page.heading(iz.korskom, 3);
  if (g.s_jedinicama && !sve_jedinice(iz.jedinice)) {
    std::string labels;
    for (const auto& r : iz.jedinice.rows) {
      if (!r.dali) continue;
      if (!labels.empty()) labels += ", ";
      labels += r.ime;
    }
    page.heading_element(3, "Jedinice: " + labels);
  }
}

result<app::pick_list> popis_partnera(const app::workspace& ws, std::string_view alias,
                                      int64_t poredak, std::string_view svi) {
  auto t = ws.tables.require(alias);
  if (!t) return t.error();
  const int skom = (*t)->fields().find("skom");
  if (skom < 0)
    return status(platform::error_kind::invalid_input,
                  "Tablici " + std::string(alias) + " nedostaje šifra komitenta.",
                  std::string(alias));
  // Codes are collected as raw bytes and converted afterwards, so each distinct code needs one
  // conversion and one name lookup however many invoices carry it.
  std::set<std::string> codes;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    // Only trailing blanks are cut; leading ones stay part of the code. A wholly blank code makes
    // no entry.
    std::string_view c = platform::trim_right(r.raw_text(skom));
    if (!platform::trim(c).empty()) codes.emplace(c);
  });
  if (!st.ok()) return st;
  struct entry {
    app::pick_row row;
    int64_t value;
    std::string key;
  };
  ledger::imena_registara imena(ws);
  const platform::codepage& page = (*t)->fields().page();
  const auto& hr = platform::collation::croatian();
  std::vector<entry> entries;
  for (const std::string& raw : codes) {
    const std::string code = page.to_utf8(raw);
    const std::string& name = imena.komitent(code);
    app::pick_row row{platform::padded(code, 10) + " " + name, code};
    // Both sort keys are prepared once here, so the comparisons below convert nothing.
    entries.push_back({std::move(row), platform::code_number(code),
                       hr.key(platform::codepage::cp1250().from_utf8_lossy(name))});
  }
  // By value, 9 comes before 10, which the byte order of the set would reverse. Equal keys keep
  // the order of the set, and any `poredak` other than 2 sorts by code.
  std::stable_sort(entries.begin(), entries.end(), [&](const entry& a, const entry& b) {
    return poredak == 2 ? a.key < b.key : a.value < b.value;
  });
  app::pick_list out;
  // Added after sorting so that it stays first. Its ten blanks are what sifra_partnera reads as no
  // partner.
  out.push_back({std::string(10, ' ') + std::string(svi), {}});
  for (auto& e : entries) out.push_back(std::move(e.row));
  return out;
}

}  // namespace invoices
