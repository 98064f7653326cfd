/*
 * Builds a table of balances by unit and position for two years and prints it as a page.
 * `totals_of` turns one pass over a year's postings into a map keyed by position and unit;
 * `izvzafinupr_compute` calls it for this year and, unless switched off, for last year, then looks
 * up each ticked pair in both maps. `izvzafinupr` lays out the finished report. An error in this
 * year's figures ends the run, while one in last year's leaves zeros and a warning.
 */
#include "reports/izvzafinupr.h"

#include <map>
#include <utility>

#include "app/texts.h"
#include "app/workspace.h"
#include "platform/html.h"
#include "platform/text.h"
#include "reports/family.h"
#include "reports/last_year.h"
#include "reports/names.h"
#include "reports/page.h"

namespace reports {

using platform::decimal;
using platform::html_cell;
using platform::result;

namespace {

constexpr const char* file_name = "izvzafinupr.html";
constexpr const char* title = "Izvještaj za financijsko upravljanje";

// One year's debit and credit by position and unit (stored codes, trailing
// blanks removed; empty for none).
using by_position_unit = std::map<std::pair<std::string, std::string>, figures>;

// Splits each position's sums among its units and puts what no unit accounts for under an empty
// unit code. With a debit of 500 on a position's accounts, 300 of it in one unit and 150 in
// another, the map gets 300, 150 and 50. `s` is a copy, so the classes set here do not reach the
// caller's selection.
result<by_position_unit> totals_of(const app::workspace& ws, selection s, figures& bez_datuma) {
  for (int c = 0; c < 10; ++c) s.klase[static_cast<size_t>(c)] = c >= 3 && c <= 8;
  s.kornezakbilanca = true;
  breakdown b;
  b.by_unit = true;
  b.by_partner = false;
  auto t = total_postings(ws, s, b);
  if (!t) return t.error();
  by_position_unit out;
  // The units' own lines; a position's postings without a unit are what
  // its accounts hold beyond them.
  std::map<std::string, figures> position_total;
  for (const auto& ln : t->accounts()) position_total[std::string(ln.pozicija)] += t->value(ln.s);
  for (const auto& ln : t->by_unit())
    out[{std::string(ln.pozicija), std::string(ln.sifra)}] += t->value(ln.s);
  for (auto& [poz, f] : position_total) {
    figures rest = f;
    // Keys sort by position and then by unit, with an empty unit first, so the walk starts at the
    // position's first unit and stops at the next position.
    for (auto it = out.lower_bound({poz, std::string()}); it != out.end() && it->first.first == poz;
         ++it) {
      rest.sumad -= it->second.sumad;
      rest.sumap -= it->second.sumap;
    }
    // Debit and credit are tested apart: a rest of 50 against 50 is kept although its balance is
    // zero.
    if (!rest.sumad.is_zero() || !rest.sumap.is_zero()) out[{poz, std::string()}] = rest;
  }
  bez_datuma = t->value(t->undated());
  return out;
}

// The stored code of a selection row ("***": empty).
std::string key_of(const platform::codepage& page, const app::selection_row& r) {
  if (r.code.starts_with("*")) return {};
  auto c = stored_code(page, platform::trimmed(r.code));
  // A code the table cannot hold matches no posting.
  return c ? platform::trimmed(*c) : std::string("\x01");
}

// A pair without postings gives the empty figures, so its row is still printed. The result may
// refer into `m` and must not outlive the map.
const figures& lookup(const by_position_unit& m, const std::string& poz, const std::string& oj) {
  static const figures none;
  auto it = m.find({poz, oj});
  return it == m.end() ? none : it->second;
}

std::vector<html_cell> amounts(const finupr_row& r, bool bold) {
  std::vector<html_cell> c;
  // The order must match the last five headings of the table. With `lani` 100, `prihodi` 80 and
  // `rashodi` 50 the cells hold 100, 80, 50, -30 and 70.
  for (const decimal& v : {r.lani, r.prihodi, r.rashodi, r.saldo(), r.ukupno()}) {
    html_cell x = html_cell::amount(app::zarez(v));
    if (bold) x.strong();
    c.push_back(std::move(x));
  }
  return c;
}

// Sums the three stored amounts alone; both balances are worked out from them, so total rows
// follow the same formulas as the others.
void add(finupr_row& into, const finupr_row& r) {
  into.lani += r.lani;
  into.prihodi += r.prihodi;
  into.rashodi += r.rashodi;
}

}  // namespace

bool finupr_unit::pisi_zbroj() const {
  return !(zbroj.lani + zbroj.rashodi + zbroj.prihodi).is_zero();
}

result<finupr_report> izvzafinupr_compute(app::workspace& ws) {
  finupr_report out;
  out.datodp = ws.period.datodp;
  out.datdop = ws.period.datdop;
  const choice jedinice = choice::of(ws.iis), pozicije = choice::of(ws.iis1);
  app::breadcrumb mrvica(ws, "IzvZaFinUpr.1.");
  selection s;
  // An open end goes only into the selection; `out` keeps the empty date for the heading.
  s.datod = out.datodp.empty() ? open_start() : out.datodp;
  s.datdo = out.datdop.empty() ? open_end() : out.datdop;
  s.jedinice = jedinice;
  s.pozicije = pozicije;
  auto tekuca = totals_of(ws, s, out.bez_datuma);
  if (!tekuca) return tekuca.error();

  by_position_unit lanjska;
  if (!ws.settings.kornelani) {
    mrvica("IzvZaFinUpr.lane.");
    last_year lani = open_last_year(ws, false);
    out.warning = lani.warning;
    if (lani.promet) {
      // The copy keeps the ticked units and positions; clearing the dates lifts the period, so the
      // prior balance covers the whole year.
      selection l = s;
      l.datod = {};
      l.datdo = {};
      l.postings = lani.promet;
      auto t = totals_of(ws, l, out.bez_datuma_lani);
      if (t) {
        lanjska = std::move(*t);
      } else {
        out.warning = t.error().message() + " (" + lani.promet->path() +
                      "); saldo prethodne godine ispisuje se kao 0,00.";
        out.bez_datuma_lani = {};
      }
    }
  }

  auto nm = names::load(ws, true, false, true);
  if (!nm) return nm.error();
  const platform::codepage& page = platform::codepage::cp1250();
  for (const app::selection_row& u : jedinice.ticked) {
    mrvica("IzvZaFinUpr.2.");
    finupr_unit unit;
    unit.oj = platform::trimmed(u.code);
    const std::string oj = key_of(page, u);
    for (const app::selection_row& p : pozicije.ticked) {
      const std::string poz = key_of(page, p);
      finupr_row r;
      r.oj = unit.oj;
      r.mt = platform::trimmed(p.code);
      r.naziv_oj = oj.empty() ? std::string() : platform::trimmed(nm->unit(oj));
      r.naziv_mt = poz.empty() ? std::string() : platform::trimmed(nm->position(poz));
      r.lani = lookup(lanjska, poz, oj).saldo();
      const figures& f = lookup(*tekuca, poz, oj);
      r.prihodi = f.sumap;
      r.rashodi = f.sumad;
      add(unit.zbroj, r);
      unit.retci.push_back(std::move(r));
    }
    // Added even when the unit's own subtotal row is not printed.
    add(out.ukupno, unit.zbroj);
    out.jedinice.push_back(std::move(unit));
  }
  return out;
}

result<std::string> izvzafinupr(app::workspace& ws, std::string* warning) {
  app::breadcrumb mrvica(ws, "IzvZaFinUpr.start.");
  const settings::record& k = ws.settings;
  // The page is begun first, so a page that cannot be begun costs no pass over the postings.
  auto opened = open_page(ws, whole_setting(k.korcrte, 2), file_name, title);
  if (!opened) return opened.error();
  auto report = izvzafinupr_compute(ws);
  if (!report) return report.error();
  // Overwritten on each computed report, with an empty text when there is nothing to warn of.
  if (warning) *warning = report->warning;
  platform::html_page& page = *opened;
  page.heading(platform::trimmed(k.korime1));
  page.heading(platform::trimmed(k.korime2));
  page.line_break();
  page.heading("Telefon: " + platform::trimmed(k.kortel), 2);
  page.line_break();
  page.heading("Izvještaj za financijsko upravljanje za razdoblje: " + date_text(report->datodp) +
               " - " + date_text(report->datdop));
  page.open_table();
  page.header_row({"OJ", "naziv OJ", "MT", "naziv MT", "saldo preth. god.", "prihodi", "rashodi",
                   "saldo tek. god.", "saldo ukupni"});
  for (const finupr_unit& u : report->jedinice) {
    for (const finupr_row& r : u.retci) {
      mrvica("IzvZaFinUpr.4.");
      std::vector<html_cell> c{html_cell(r.oj), html_cell(r.naziv_oj), html_cell(r.mt),
                               html_cell(r.naziv_mt)};
      for (html_cell& x : amounts(r, false)) c.push_back(std::move(x));
      page.row(c);
    }
    mrvica("IzvZaFinUpr.3.");
    if (u.pisi_zbroj()) {
      // Spans the four code and name columns, so that the five amounts stand under their headings.
      std::vector<html_cell> c{html_cell(" ").span(4)};
      for (html_cell& x : amounts(u.zbroj, true)) c.push_back(std::move(x));
      page.total_row(c);
    }
  }
  mrvica("IzvZaFinUpr.4.");
  std::vector<html_cell> c{html_cell(" ").span(4)};
  for (html_cell& x : amounts(report->ukupno, true)) c.push_back(std::move(x));
  page.total_row(c);
  page.close_table();
  undated_note(page, report->bez_datuma);
  if (report->bez_datuma_lani.brost > 0)
    page.paragraph("Prošla godina: " + app::izostavljeno_bez_datuma(report->bez_datuma_lani.brost,
                                                                    report->bez_datuma_lani.sumad,
                                                                    report->bez_datuma_lani.sumap));
  if (auto st = page.finish(); !st.ok()) return st;
  mrvica.ostavi("IzvZaFinUpr.end.");
  return platform::join_path(ws.program_dir(), file_name);
}

}  // namespace reports
