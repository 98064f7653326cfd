/*
 * Turns budget line files into HTML tables and writes them as one page per call. A side's rows are
 * read and sorted by `linije_proracuna`, and `zbroj_pod` then totals each printed row over that
 * sorted list, so no subtotal is read from the file and the sort order is a precondition of each
 * table. Two shared drivers do the page work: `ispis_strane` for one side of one open budget,
 * `ispis_dijelova` for a list of budgets in two parts, each taking the table writer as a callback.
 * The name of the page goes into `ws.settings.korexcel` only after `finish` has succeeded. In the
 * prints over a list, a budget that fails is noted in the result and passed over, while a failure
 * of the account names or of the page ends the print.
 */
#include "plan/proracun_ispis.h"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_map>

#include "app/texts.h"
#include "plan/proracun_redovi.h"
#include "plan/stavke.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/poz.h"
#include "reports/page.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_fragment;
using platform::html_page;
using platform::result;
using platform::status;

namespace {

using imena_racuna = std::unordered_map<std::string, std::string>;

// `substr` cuts the length to what is there, so a head longer than `s` compares unequal instead of
// reading past the end; an empty head matches any text.
bool begins(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// Maps trimmed account to trimmed name. `emplace` keeps the first entry, so of two chart rows with
// the same account the earlier one gives the name. The keys must be trimmed the same way as
// `linija_proracuna::racun`, or `ime_od` would find nothing.
result<imena_racuna> imena(const app::workspace& ws) {
  auto kpl = kontni_plan(ws);
  if (!kpl) return kpl.error();
  imena_racuna out;
  for (const auto& k : *kpl) out.emplace(platform::trimmed(k.racun), platform::trimmed(k.imerac));
  return out;
}

// An account outside the chart gives an empty name, so its row is still printed, with its amounts
// but an empty name cell.
std::string ime_od(const imena_racuna& m, const std::string& racun) {
  auto it = m.find(racun);
  return it == m.end() ? std::string() : it->second;
}

// The programme's name in `programi`; empty for a blank code or one not there.
std::string ime_programa(const app::workspace& ws, std::string_view sprog) {
  const std::string code = platform::trimmed(sprog);
  if (code.empty()) return {};
  auto t = ws.tables.get("programi");
  if (!t) return {};
  const int s = t->fields().find("sprog"), n = t->fields().find("imeprog");
  // A table without either field is treated like a missing one: the name stays empty and the print
  // goes on.
  if (s < 0 || n < 0) return {};
  std::string out;
  (void)t->scan([&](const dbf::record_view& r) {
    // Deleted records and other codes are passed over; the first live match gives the name and
    // ends the scan.
    if (r.deleted() || platform::trimmed(r.text(s)) != code) return true;
    out = platform::trimmed(r.text(n));
    return false;
  });
  return out;
}

// The register is asked only for a position that is not blank, so a budget with a programme but no
// activity prints an empty name after "AKTIVNOST:".
std::string ime_aktivnosti(const app::workspace& ws, std::string_view pozicija) {
  if (platform::trim(pozicija).empty()) return {};
  return platform::trimmed(registers::kojipozicija(ws, pozicija));
}

// Starts the page `ime` in the program folder. The callers read the account names first, so a
// failure there returns before a page is begun.
result<html_page> stranica(const app::workspace& ws, const char* ime, const char* naslov,
                           const std::optional<platform::date_time>& created) {
  platform::html_options ho;
  ho.title = naslov;
  ho.rules = platform::table_rules_of(reports::whole_setting(ws.settings.korcrte, 2));
  ho.created = created;
  return html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime), ho);
}

// The firm lines, then the title when there is one.
void zaglavlje(html_page& page, const app::workspace& ws, const std::string& naslov = {}) {
  const settings::record& k = ws.settings;
  page.heading(platform::trimmed(k.korime1), 2);
  page.heading(platform::trimmed(k.korime2a) + " " + platform::trimmed(k.korime2b), 2);
  page.line_break();
  if (!naslov.empty()) {
    page.heading(naslov, 3);
    page.line_break();
  }
}

html_cell sredina(std::string t, bool bold = false) {
  html_cell c(std::move(t));
  c.align = cell_align::center;
  c.bold = bold;
  return c;
}

// An amount cell. When the text is empty the number mark is taken off again, so that a blank index
// or a blank zero is not marked as a number.
html_cell desno(std::string t, bool bold = false, bool italic = false) {
  html_cell c = html_cell::amount(std::move(t));
  c.bold = bold;
  c.italic = italic;
  if (c.text.empty()) c.number = false;
  return c;
}

html_cell dva_reda(std::string_view a, std::string_view b) {
  return html_cell(html_fragment().text(a).line_break().text(b));
}

// The column-number row: 1 to n, each a paragraph of class "sitnaslova".
std::vector<html_cell> brojevi_stupaca(int n) {
  std::vector<html_cell> out;
  for (int i = 1; i <= n; ++i) {
    html_cell c("<P CLASS=\"sitnaslova\">" + std::to_string(i) + "</P>");
    // The text is already HTML with its own tags, so the cell is marked as markup rather than
    // plain text.
    c.markup = true;
    c.align = cell_align::center;
    out.push_back(std::move(c));
  }
  return out;
}

// Two digits with a leading zero: 1 gives "01", 7 gives "07". The buffer holds three characters
// and the end mark, which covers the source numbers used here.
std::string dvije(int k) {
  char h[4];
  std::snprintf(h, sizeof h, "%02d", k);
  return h;
}

// Seven headings, to match the seven cells of `izvori_retka`. The column counts 18, 16, 15 and 14
// and the wide cell of the projection's total row include these seven, so a change here must be
// carried to all of them.
void izvori_zaglavlje(std::vector<html_cell>& c) {
  for (int k = 1; k <= 7; ++k) c.push_back(dvije(k));
}

// The seven source cells: the number where the source is ticked.
void izvori_retka(std::vector<html_cell>& c, const std::array<bool, 12>& izvori,
                  bool bold = false) {
  // `izvori` counts from 0 and the printed number from 1: a tick at index 2 prints "03". Twelve
  // sources are read and summed, but only the first seven have a column.
  for (int k = 1; k <= 7; ++k) c.push_back(sredina(izvori[k - 1] ? dvije(k) : "", bold));
}

// The level cells: the account in the cell of its length, the longer ones
// in the last.
void razine_retka(std::vector<html_cell>& c, const std::string& racun, size_t stupaca, bool bold) {
  // At least 1, so that an empty account does not make the unsigned `n - 1` wrap round.
  const size_t n = std::max<size_t>(1, platform::char_count(racun));
  // With five columns "32" has two characters and goes to index 1, "3211" to index 3, and a
  // six-character account is held back to index 4, the last.
  const size_t u = std::min(n, stupaca) - 1;
  for (size_t i = 0; i < stupaca; ++i) c.push_back(sredina(i == u ? racun : "", bold && i == u));
}

// The two top levels are bold: "3" and "32" are, "321" is not.
bool podebljano(const std::string& racun) { return platform::char_count(racun) <= 2; }

// a / b with `places` decimals; nothing when b is zero.
std::optional<decimal> omjer(const decimal& a, const decimal& b, int places) {
  // The result is a plain ratio, not a percentage: 110 over 100 with two places is 1.10. A
  // division that fails also gives nothing, so the caller decides between a blank cell and a zero.
  if (b.is_zero()) return std::nullopt;
  auto r = decimal::divide(a, b, places);
  if (!r) return std::nullopt;
  return *r;
}

// The test is on the rounded value, so an amount such as 0.40 leaves the cell blank, as a true
// zero does.
std::string cijeli(const decimal& v) { return v.rounded(0).is_zero() ? "" : app::zarez0(v); }

// The line files of a budget, through handles of its own; the failure
// kept for the report.
std::optional<otvoreni_proracun> otvori(app::workspace& ws, const proracun_zapis& p, ispis& out) {
  auto o = fajli_proracuna(ws, p);
  if (!o) {
    out.greske.push_back(o.error());
    return std::nullopt;
  }
  // The notes are moved into the report before the budget is handed over, so they are kept even if
  // reading its rows fails later.
  for (auto& n : o->napomene) out.napomene.push_back(std::move(n));
  return std::move(*o);
}

result<std::vector<linija_proracuna>> linije_od(const std::shared_ptr<dbf::table>& t) {
  // A side without a table counts as a side without rows: the page shows the headings and no error
  // is reported.
  if (!t) return std::vector<linija_proracuna>{};
  return linije_proracuna(*t);
}

// Decides the part of the page: either a programme code or an activity is enough to put the budget
// in the special part.
bool opci(const proracun_zapis& p) { return p.sprog.empty() && !p.ima_aktivnost(); }

// The budget table of the list print and of the grid print.
struct tablica_proracuna {
  // The page and the names are only referred to, not owned. The callers build the object for a
  // single call, while both are still alive.
  html_page& page;
  const imena_racuna& imena;
  int godina = 0;

  // The list print: the general part (all three years counted) or the
  // special part (the first year alone, after the programme row).
  void popis(const std::vector<linija_proracuna>& linije, vrsta v, bool posebni,
             const app::workspace& ws, const proracun_zapis& p) {
    page.open_table();
    std::vector<html_cell> h;
    izvori_zaglavlje(h);
    for (const char* r : {"razred", "skupina", "podskupina", "odjeljak"}) h.push_back(r);
    h.push_back(dva_reda("osnovni", "račun"));
    h.push_back("vrsta prihoda");
    for (int i = 0; i < 3; ++i) h.push_back("plan " + std::to_string(godina + i));
    h.push_back(dva_reda("indeks", "15/14"));
    h.push_back(dva_reda("indeks", "16/14"));
    page.header_row(h);
    // 18 columns: 7 sources, 5 levels, the name, 3 years and 2 indexes. The programme row below
    // spans the same number.
    page.row(brojevi_stupaca(18));
    if (posebni) {
      // `pozicija` is used only when the budget has an activity; otherwise the activity part of
      // the row stays empty.
      const std::string poz = p.ima_aktivnost() ? p.pozicija : std::string();
      html_cell c(html_fragment()
                      .text("PROGRAM: " + p.sprog + " " + ime_programa(ws, p.sprog), true)
                      .line_break()
                      .text(" AKTIVNOST: " + poz + " " + ime_aktivnosti(ws, poz)));
      c.colspan = 18;
      c.background = std::string(platform::html_header_color);
      page.row({c});
    }
    (void)v;
    for (const auto& l : linije) {
      if (l.racun.empty()) continue;
      const zbroj_retka z = zbroj_pod(linije, l.racun);
      // In the special part a row with nothing in the first year is left out even if the later
      // years have amounts; in the general part it is the three years together that must not come
      // to zero.
      if (posebni ? z.iznos.is_zero() : (z.iznos + z.iz02 + z.iz03).is_zero()) continue;
      const bool b = podebljano(l.racun);
      std::vector<html_cell> c;
      izvori_retka(c, z.izvori);
      razine_retka(c, l.racun, 5, b);
      html_cell ime(ime_od(imena, l.racun));
      ime.bold = b;
      c.push_back(std::move(ime));
      for (const decimal* x : {&z.iznos, &z.iz02, &z.iz03}) c.push_back(desno(app::zarez(*x), b));
      // Without a first year there is nothing to divide by, so both index cells are empty; they
      // are still written, to keep the row at 18 cells.
      if (z.iznos.is_zero()) {
        c.push_back(sredina(""));
        c.push_back(sredina(""));
      } else {
        for (const decimal* x : {&z.iz02, &z.iz03})
          c.push_back(desno(app::zarez(omjer(*x, z.iznos, 2).value_or(decimal())), b, true));
      }
      page.row(c);
    }
    page.close_table();
  }

  // The grid print: the first year of the rows with a first-year total.
  void stavke(const std::vector<linija_proracuna>& linije) {
    page.open_table();
    std::vector<html_cell> h;
    izvori_zaglavlje(h);
    for (const char* r : {"razred", "skupina", "podskupina", "odjeljak"}) h.push_back(r);
    h.push_back(dva_reda("osnovni", "račun"));
    h.push_back("vrsta prihoda");
    h.push_back("plan " + std::to_string(godina));
    page.header_row(h);
    for (const auto& l : linije) {
      if (l.racun.empty()) continue;
      const zbroj_retka z = zbroj_pod(linije, l.racun);
      if (z.iznos.is_zero()) continue;
      const bool b = podebljano(l.racun);
      std::vector<html_cell> c;
      izvori_retka(c, z.izvori);
      razine_retka(c, l.racun, 5, b);
      html_cell ime(ime_od(imena, l.racun));
      ime.bold = b;
      c.push_back(std::move(ime));
      c.push_back(desno(app::zarez(z.iznos), b));
      page.row(c);
    }
    page.close_table();
  }
};

// The projection table: with the seven source cells (the grids' print) or
// without them (the special part's).
void tablica_projekcije(html_page& page, const imena_racuna& imena,
                        const std::vector<linija_proracuna>& linije, int godina, bool s_izvorima) {
  page.open_table();
  std::vector<html_cell> h;
  if (s_izvorima) izvori_zaglavlje(h);
  h.push_back("račun");
  h.push_back("naziv");
  for (int i = 0; i < 3; ++i) h.push_back(std::to_string(godina + i));
  // The number of the column that holds the first year: after 7 sources, account and name it is
  // 10, without the sources 3. The index headings are built from it and read 11/10 and 12/10, or
  // 4/3 and 5/3, so they must agree with the column-number row.
  const int prvi = s_izvorima ? 10 : 3;
  h.push_back(dva_reda("indeks", std::to_string(prvi + 1) + "/" + std::to_string(prvi)));
  h.push_back(dva_reda("indeks", std::to_string(prvi + 2) + "/" + std::to_string(prvi)));
  page.header_row(h);
  page.row(brojevi_stupaca(s_izvorima ? 14 : 7));
  decimal uk1, uk2, uk3;
  // The rows come from the prefixes and not from the accounts of the file, so "32" gets a row even
  // when the file holds only "3211".
  for (const std::string& p : prefiksi_projekcije(linije)) {
    const zbroj_retka z = zbroj_pod(linije, p);
    // The first year is rounded row by row before summing, the other two once after summing. Two
    // rows of 10.40 give 20 in the first year (10 + 10), but 21 in a later one (20.80 rounded).
    const decimal g1 = z.iznos_cijeli, g2 = z.iz02.rounded(0), g3 = z.iz03.rounded(0);
    if ((g1 + g2 + g3).is_zero()) continue;
    const bool b = platform::char_count(p) < 3;
    std::vector<html_cell> c;
    if (s_izvorima) izvori_retka(c, z.izvori, b);
    c.push_back(sredina(p, b));
    html_cell ime(ime_od(imena, p));
    ime.bold = b;
    c.push_back(std::move(ime));
    for (const decimal* x : {&g1, &g2, &g3}) c.push_back(desno(cijeli(*x), b));
    for (const decimal* x : {&g2, &g3}) {
      // The index is blank when either year is zero: a zero later year is caught here, a zero
      // first year in `omjer`.
      auto r = x->is_zero() ? std::nullopt : omjer(*x, g1, 2);
      c.push_back(desno(r ? app::zarez(*r) : "", b, true));
    }
    page.row(c);
    // Only the three-character rows go into the total. The rows above them hold the same amounts
    // again: an account "3211" is already in "3", "32" and "321", and adding all three would count
    // it three times.
    if (!b) {
      uk1 += g1;
      uk2 += g2;
      uk3 += g3;
    }
  }
  std::vector<html_cell> t;
  html_cell prazno;
  // Spans all that stands before the first year: 7 sources, account and name, or the last two
  // alone. The totals then fall under their own years.
  prazno.colspan = s_izvorima ? 9 : 2;
  t.push_back(prazno);
  for (const decimal* x : {&uk1, &uk2, &uk3}) t.push_back(desno(cijeli(*x), true));
  for (const decimal* x : {&uk2, &uk3}) {
    auto r = omjer(*x, uk1, 2);
    t.push_back(desno(r ? app::zarez(*r) : "", true, true));
  }
  page.total_row(t);
  page.close_table();
}

bool skola(const app::workspace& ws) {
  // A setting that cannot be read as a whole number counts as 1, and so as a school.
  const auto k = ws.settings.korucstob.to_int64().value_or(1);
  return k == 1 || k == 2;
}

// A table of the realisation.
void tablica_realizacije(html_page& page, const app::workspace& ws, const imena_racuna& imena,
                         const std::vector<linija_proracuna>& linije, vrsta v,
                         const proracun_zapis& p, bool posebni, const promet_po_racunima& promet) {
  page.open_table();
  std::vector<html_cell> h;
  izvori_zaglavlje(h);
  for (const char* r : {"razred", "skupina", "podskupina", "odjeljak"}) h.push_back(r);
  if (posebni) h.push_back(dva_reda("osnovni", "račun"));
  h.push_back(v == vrsta::prihodi ? "vrsta prihoda" : "vrsta rashoda");
  for (const char* r : {"planirano", "ostvareno", "indeks"}) h.push_back(r);
  page.header_row(h);
  // 7 sources, 5 or 4 levels, the name and 3 value columns. The general part has no column for the
  // base account, so there an account of five or more characters goes into the fourth level cell.
  const int stupaca = posebni ? 16 : 15;
  page.row(brojevi_stupaca(stupaca));
  // Stays null unless the budget has an activity. A budget with a programme alone therefore takes
  // the postings of its accounts without a limit to one position.
  const std::string* pozicija = nullptr;
  if (posebni) {
    const std::string poz = p.ima_aktivnost() ? p.pozicija : std::string();
    html_cell c(html_fragment()
                    .text("PROGRAM: " + p.sprog + " " + ime_programa(ws, p.sprog), true)
                    .line_break()
                    .text(" AKTIVNOST: " + poz + " " + ime_aktivnosti(ws, poz)));
    c.colspan = stupaca;
    c.background = std::string(platform::html_header_color);
    page.row({c});
    if (p.ima_aktivnost()) pozicija = &p.pozicija;
  }
  // Schools and homes keep their expense plan in the current plan.
  const bool tekuci = v == vrsta::rashodi && skola(ws);
  for (const auto& l : linije) {
    if (l.racun.empty()) continue;
    const zbroj_retka z = zbroj_pod(linije, l.racun);
    const decimal plan = tekuci ? z.iz03 : z.iznos;
    decimal real = promet.pod(l.racun, pozicija);
    // Only the size is compared with the plan: a balance of -500 is printed as 500.
    if (real.sign() < 0) real = -real;
    // Three decimals: 450 realised of 600 planned gives 0.750. Without a plan the index is zero.
    const decimal indeks = omjer(real, plan, 3).value_or(decimal());
    // In the special part a row needs a plan, so postings on an unplanned account do not show
    // there. The general part prints such a row, since the realised amount alone keeps the sum
    // from zero.
    if (posebni ? plan.is_zero() : (plan + real + indeks).is_zero()) continue;
    const bool b = podebljano(l.racun);
    std::vector<html_cell> c;
    izvori_retka(c, z.izvori);
    razine_retka(c, l.racun, posebni ? 5 : 4, b);
    html_cell ime(ime_od(imena, l.racun));
    ime.bold = b;
    c.push_back(std::move(ime));
    c.push_back(desno(app::zarez(plan), b));
    c.push_back(desno(app::zarez(real), b));
    c.push_back(desno(app::zarez3(indeks), b));
    page.row(c);
  }
  page.close_table();
}

// The rows of one side of a budget, as a print writes them.
using tablica_strane =
    std::function<void(html_page&, const imena_racuna&, const std::vector<linija_proracuna>&)>;

// The print `ime` of one side of one budget: `naslov` the page's title,
// `glava` the heading above the rows that `tablica` writes; `korak` the
// step's name before "start.", "1." and "end.".
result<ispis> ispis_strane(app::workspace& ws, const otvoreni_proracun& o, vrsta v, const char* ime,
                           const char* naslov, const std::string& glava, const std::string& korak,
                           const std::optional<platform::date_time>& created,
                           const tablica_strane& tablica) {
  app::breadcrumb mrvica(ws, korak + "start.");
  auto imena_r = imena(ws);
  if (!imena_r) return imena_r.error();
  // The rows are read before the page is begun, so a file that cannot be read ends the print here
  // with no page started.
  auto linije = linije_od(o.datoteka(v));
  if (!linije) return linije.error();
  auto page = stranica(ws, ime, naslov, created);
  if (!page) return page.error();
  zaglavlje(*page, ws, glava);
  mrvica(korak + "1.");
  tablica(*page, *imena_r, *linije);
  mrvica.ostavi(korak + "end.");
  if (auto st = page->finish(); !st.ok()) return st;
  // Set only after the page is finished; after a failure the setting still names the page it named
  // before.
  ws.settings.korexcel = ime;
  // Both lists are empty because this print deals with one side only, and any failure has already
  // been returned as an error.
  return ispis{ime, {}, {}};
}

// The print proracun.html over the ticked budgets `proracuni` that have
// their files: the general part's budgets, revenue and expense each on its
// page, then after `odvoji` the special part's expense tables. `tablica`
// writes the rows of one side of one budget. A budget whose files do not
// open, or a side whose rows cannot be read, goes to `greske` and is passed
// over.
result<ispis> ispis_dijelova(
    app::workspace& ws, const std::vector<proracun_zapis>& proracuni,
    const std::optional<platform::date_time>& created,
    const std::function<void(html_page&)>& odvoji,
    const std::function<void(html_page&, const imena_racuna&, const std::vector<linija_proracuna>&,
                             vrsta, const proracun_zapis&, bool posebni)>& tablica) {
  app::breadcrumb mrvica(ws);
  auto imena_r = imena(ws);
  if (!imena_r) return imena_r.error();
  auto page = stranica(ws, ime_proracuna, "proračun", created);
  if (!page) return page.error();
  ispis out;
  out.ime = ime_proracuna;
  // Two passes over the same list, the general part first. `opci` puts each budget in exactly one
  // of them, and the list's order holds within each part.
  for (bool posebni : {false, true}) {
    // Called once between the parts, even when no budget follows in the special one.
    if (posebni) odvoji(*page);
    for (const auto& p : proracuni) {
      // `opci(p) == posebni` holds for a budget of the other part: a general one during the
      // special pass, a special one during the general pass. Budgets without a file code are left
      // out of both.
      if (!p.selekt || p.codefpl.empty() || opci(p) == posebni) continue;
      auto o = otvori(ws, p, out);
      if (!o) continue;
      for (vrsta v : {vrsta::prihodi, vrsta::rashodi}) {
        if (posebni && v == vrsta::prihodi) continue;
        mrvica(v == vrsta::prihodi ? "Proračun.ispis prihoda.1." : "Proračun.ispis rashoda.1.");
        auto linije = linije_od(o->datoteka(v));
        // The firm lines are written only after the rows have been read, so a side that fails
        // leaves no empty heading on the page, and the other side is still printed.
        if (!linije) {
          out.greske.push_back(linije.error());
          continue;
        }
        zaglavlje(*page, ws, posebni ? "" : (v == vrsta::prihodi ? "PRIHODI" : "RASHODI"));
        tablica(*page, *imena_r, *linije, v, p, posebni);
        page->line_break();
        // In the general part each table ends its printed page; the tables of the special part
        // follow one another.
        if (!posebni) page->page_break();
      }
    }
  }
  mrvica.ostavi("Proračun.ispis rashoda.end.");
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_proracuna;
  return out;
}

}  // namespace

const char* ime_ispisa_stavki(vrsta v) {
  return v == vrsta::prihodi ? "proracun_prihodi.html" : "proracun_rashodi.html";
}

const char* ime_projekcije(vrsta v) {
  return v == vrsta::prihodi ? "projekcija_prihodi.html" : "projekcija_rashodi.html";
}

result<std::vector<linija_proracuna>> linije_proracuna(dbf::table& t) {
  if (auto st = t.refresh(); !st.ok()) return st;
  const auto& l = t.fields();
  const int racun = l.find("racun"), iznos = l.find("iznos"), iz02 = l.find("iz02"),
            iz03 = l.find("iz03"), pobrisan = l.find("pobrisan");
  // `racun` is the only field that must exist, since sorting and summing rest on it. A missing
  // amount field leaves zeros and a missing tick or `pobrisan` field leaves false.
  if (racun < 0)
    return status(platform::error_kind::damaged, "Datoteka proračuna nema polje racun.", t.path());
  std::array<int, 12> f{};
  for (int k = 1; k <= 12; ++k) f[static_cast<size_t>(k - 1)] = l.find(kvacica(k));
  std::vector<linija_proracuna> out;
  auto st = t.scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    linija_proracuna x;
    x.racun = platform::trimmed(r.text(racun));
    for (size_t k = 0; k < 12; ++k) x.izvori[k] = f[k] >= 0 && r.flag(f[k]);
    if (iznos >= 0) x.iznos = r.number(iznos);
    if (iz02 >= 0) x.iz02 = r.number(iz02);
    if (iz03 >= 0) x.iz03 = r.number(iz03);
    x.pobrisan = pobrisan >= 0 && r.flag(pobrisan);
    out.push_back(std::move(x));
    return true;
  });
  if (!st.ok()) return st;
  // Plain byte order of the trimmed accounts, the same order that `zbroj_pod` searches by. Equal
  // accounts stay in file order.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.racun < b.racun; });
  return out;
}

// Finds the first account not below `racun` and walks on while the prefix holds. In sorted order
// these rows stand together: for "32" in 31, 32, 321, 3211, 33 it starts at 32 and stops at 33. On
// an unsorted list rows would be missed without any error.
zbroj_retka zbroj_pod(const std::vector<linija_proracuna>& linije, std::string_view racun) {
  zbroj_retka z;
  // An empty prefix would match every row, so it gives zeros instead of the total of the file.
  if (racun.empty()) return z;
  auto it =
      std::lower_bound(linije.begin(), linije.end(), racun,
                       [](const linija_proracuna& a, std::string_view b) { return a.racun < b; });
  for (; it != linije.end() && begins(it->racun, racun); ++it) {
    // A source is ticked on the printed row as soon as one of the rows under it has the tick.
    for (size_t k = 0; k < 12; ++k) z.izvori[k] = z.izvori[k] || it->izvori[k];
    z.iznos += it->iznos;
    // Kept beside the exact sum because the projection needs whole units that add up: its higher
    // rows then equal the sum of the rounded rows under them.
    z.iznos_cijeli += it->iznos.rounded(0);
    z.iz02 += it->iz02;
    z.iz03 += it->iz03;
  }
  return z;
}

// The set removes duplicates and sorts. "3211" gives 3, 32 and 321, while "32" gives only 3 and
// 32, as the loop ends with the text.
std::vector<std::string> prefiksi_projekcije(const std::vector<linija_proracuna>& linije) {
  std::set<std::string> out;
  for (const auto& l : linije) {
    if (l.pobrisan) continue;
    // By characters, so that a letter of two bytes is one.
    size_t chars = 0;
    for (size_t i = 0; i < l.racun.size() && chars < 3; ++i) {
      // A byte of the form 10xxxxxx continues a UTF-8 character and starts no prefix. The loop
      // below takes such bytes into the character before them, so no prefix ends in the middle of
      // a letter.
      if ((static_cast<unsigned char>(l.racun[i]) & 0xC0) == 0x80) continue;
      ++chars;
      size_t end = i + 1;
      while (end < l.racun.size() && (static_cast<unsigned char>(l.racun[end]) & 0xC0) == 0x80)
        ++end;
      out.insert(l.racun.substr(0, end));
    }
  }
  return {out.begin(), out.end()};
}

// One budget that cannot be read fails the whole list, unlike the prints, which pass over a budget
// whose files do not open.
result<std::vector<proracun_zapis>> oznaceni_proracuni(const app::workspace& ws) {
  auto rows = zivi_proracuni(ws);
  if (!rows) return rows.error();
  std::vector<proracun_zapis> out;
  for (uint32_t n : *rows) {
    auto p = procitaj_proracun(ws, n);
    if (!p) return p.error();
    if (p->selekt) out.push_back(std::move(*p));
  }
  return out;
}

result<ispis> ispisi_proracun(app::workspace& ws, const std::vector<proracun_zapis>& proracuni,
                              std::optional<platform::date_time> created) {
  app::breadcrumb mrvica(ws, "Proračun.ispis rashoda.start.");
  return ispis_dijelova(
      ws, proracuni, created,
      [](html_page& page) {
        page.heading("POSEBAN DIO", 3);
        page.line_break();
      },
      [&](html_page& page, const imena_racuna& imena_r, const std::vector<linija_proracuna>& linije,
          vrsta v, const proracun_zapis& p, bool posebni) {
        // Built anew for each table, because the year in the headings is that of the budget being
        // printed.
        tablica_proracuna{page, imena_r, p.godina}.popis(linije, v, posebni, ws, p);
      });
}

result<ispis> ispisi_stavke_proracuna(app::workspace& ws, const otvoreni_proracun& o, vrsta v,
                                      std::optional<platform::date_time> created) {
  const bool p = v == vrsta::prihodi;
  return ispis_strane(ws, o, v, ime_ispisa_stavki(v),
                      p ? "proračun - prihodi" : "proračun - rashodi",
                      platform::trimmed(o.zapis.imedok) + (p ? " - PRIHODI" : " - RASHODI"),
                      p ? "Proračun.ispis prihoda." : "Proračun.ispis rashoda.", created,
                      [&](html_page& page, const imena_racuna& imena_r,
                          const std::vector<linija_proracuna>& linije) {
                        tablica_proracuna{page, imena_r, o.zapis.godina}.stavke(linije);
                      });
}

result<ispis> ispisi_projekciju(app::workspace& ws, const otvoreni_proracun& o, vrsta v,
                                std::optional<platform::date_time> created) {
  const bool p = v == vrsta::prihodi;
  return ispis_strane(ws, o, v, ime_projekcije(v),
                      p ? "projekcija - prihodi" : "projekcija - rashodi",
                      p ? "PRIHODI" : "RASHODI",
                      p ? "projekcija.ispis prihoda." : "projekcija.ispis rashoda.", created,
                      [&](html_page& page, const imena_racuna& imena_r,
                          const std::vector<linija_proracuna>& linije) {
                        tablica_projekcije(page, imena_r, linije, o.zapis.godina, true);
                      });
}

// Takes the ticked budgets with a file code in one pass, without the division by `opci`, and reads
// only their expense side. The heading is written once, and the tables follow it without the
// source columns.
result<ispis> ispisi_posebni_dio(app::workspace& ws, const std::vector<proracun_zapis>& proracuni,
                                 std::optional<platform::date_time> created) {
  app::breadcrumb mrvica(ws, "Projekcija.ispis rashoda.start.");
  auto imena_r = imena(ws);
  if (!imena_r) return imena_r.error();
  auto page = stranica(ws, ime_posebnog_dijela, "projekcija - rashodi", created);
  if (!page) return page.error();
  ispis out;
  out.ime = ime_posebnog_dijela;
  zaglavlje(*page, ws, "PROJEKCIJA POSEBNOG DIJELA - RASHODI");
  for (const auto& p : proracuni) {
    if (!p.selekt || p.codefpl.empty()) continue;
    mrvica("projekcija.ispis rashoda.1.");
    auto o = otvori(ws, p, out);
    if (!o) continue;
    auto linije = linije_od(o->rashodi);
    // The error goes into the report and the next budget is taken; the page is still finished with
    // the tables that could be written.
    if (!linije) {
      out.greske.push_back(linije.error());
      continue;
    }
    tablica_projekcije(*page, *imena_r, *linije, p.godina, false);
    page->line_break();
  }
  mrvica.ostavi("Projekcija.ispis rashoda.end.");
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_posebnog_dijela;
  return out;
}

result<ispis> ispisi_realizaciju(app::workspace& ws, const std::vector<proracun_zapis>& proracuni,
                                 std::optional<platform::date_time> created,
                                 const promet_po_racunima* sums) {
  app::breadcrumb mrvica(ws, "Proračun.ispis rashoda.start.");
  // Holds the sums worked out here. `sums` points into it, so it must live until the print has
  // returned.
  std::optional<promet_po_racunima> vlastiti;
  // The postings are summed once and used for all tables. This comes before the page is begun, so
  // a missing or unreadable `promet` returns an error without starting one.
  if (!sums) {
    auto promet = ws.tables.require("promet");
    if (!promet) return promet.error();
    auto s = promet_po_racunima::izracunaj(**promet, ws.pass_threads);
    if (!s) return s.error();
    vlastiti = std::move(*s);
    sums = &*vlastiti;
  }
  return ispis_dijelova(
      ws, proracuni, created,
      [](html_page& page) {
        page.line_break();
        page.line_break();
      },
      [&](html_page& page, const imena_racuna& imena_r, const std::vector<linija_proracuna>& linije,
          vrsta v, const proracun_zapis& p,
          bool posebni) { tablica_realizacije(page, ws, imena_r, linije, v, p, posebni, *sums); });
}

}  // namespace plan
