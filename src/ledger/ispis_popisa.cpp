/*
 * Writes two reports into the same file: a table with one row per voucher and a totals row, and
 * the full vouchers of a number range one after another. The first takes its rows from popis. The
 * second selects and sorts the vouchers with temeljnice_oddo, gets the posting order of each from
 * poredak_temeljnice, and leaves the computing and drawing to the functions of the single voucher
 * print. Both set korexcel only after the page has been finished.
 */
#include "ledger/ispis_popisa.h"

#include <algorithm>
#include <array>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/popis.h"
#include "ledger/poredak.h"
#include "ledger/report_page.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

html_cell centred(std::string text) {
  return html_cell::amount(std::move(text)).aligned(platform::cell_align::center);
}

// Gives the voucher rows a white background; the totals row is built without it.
html_cell white(html_cell c) { return std::move(c).on("#ffffff"); }

}  // namespace

// The position in the array is the kind less one, so the order of the entries must follow the kind
// numbers.
const std::array<bool settings::record::*, 20>& kvacice_vrsta() {
  using s = settings::record;
  static const std::array<bool s::*, 20> ticks = {
      &s::korcvt01, &s::korcvt02, &s::korcvt03, &s::korcvt04, &s::korcvt05,
      &s::korcvt06, &s::korcvt07, &s::korcvt08, &s::korcvt09, &s::korcvt10,
      &s::korcvt11, &s::korcvt12, &s::korcvt13, &s::korcvt14, &s::korcvt15,
      &s::korcvt16, &s::korcvt17, &s::korcvt18, &s::korcvt19, &s::korcvt20};
  return ticks;
}

result<std::string> ispis_popisa_temeljnica(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "TEM.ispis.1.");
  (void)app::log_action(ws, "TEM piši");
  // The rows are fetched before the report is begun, so a failure here returns with no page
  // started.
  auto rows = popis(ws);
  if (!rows) return rows.error();
  mrvica("TEM.ispis.2.");
  auto page = ledger::begin_report(ws, ime_ispisa_popisa, "verudidiv");
  if (!page) return page.error();
  page->heading(naslov_popisa(ws.settings), 3);
  page->open_table();
  page->header_row({"r/b", "broj", "datum", "opis", "stavki", "duguje", "potražuje", "saldo"});
  mrvica("TEM.ispis.3.");
  int64_t n = 0, stavki = 0;
  decimal duguje, potrazuje;
  for (const auto& r : *rows) {
    // The balance in a row is that voucher's own debit less credit; it does not run on from the
    // row above.
    page->row({white(centred(std::to_string(++n))),
               white(centred(std::to_string(r.temeljnica.brojtem))),
               white(html_cell(datum_ispisa(r.temeljnica.datumtem))),
               white(html_cell(r.temeljnica.imetem)), white(centred(std::to_string(r.stavki))),
               white(html_cell::amount(app::zarez(r.duguje))),
               white(html_cell::amount(app::zarez(r.potrazuje))),
               white(html_cell::amount(app::zarez(r.duguje - r.potrazuje)))});
    stavki += r.stavki;
    duguje += r.duguje;
    potrazuje += r.potrazuje;
  }
  mrvica("TEM.ispis.4.");
  page->row({html_cell(""), html_cell(""), html_cell(""),
             html_cell("UKUPNO").strong().aligned(platform::cell_align::right),
             centred(std::to_string(stavki)), html_cell::amount(app::zarez(duguje)),
             html_cell::amount(app::zarez(potrazuje)),
             html_cell::amount(app::zarez(duguje - potrazuje))});
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_ispisa_popisa;
  return page->path();
}

result<std::vector<tem>> temeljnice_oddo(const app::workspace& ws) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  // Bounds and voucher numbers are both cut to whole numbers before they are compared. If the
  // lower bound exceeds the upper one, no voucher matches.
  const int64_t od = platform::whole_part(ws.settings.kortemod),
                to = platform::whole_part(ws.settings.kortemdo);
  std::vector<tem> out;
  std::vector<uint32_t> hits;
  const auto& l = (*t)->fields();
  const int broj = l.find("brojtem"), vrsta = l.find("vrstatem");
  // A voucher table without one of these fields gives an empty list and not an error.
  if (broj < 0 || vrsta < 0) return out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const int64_t b = platform::whole_part(r.number(broj)),
                  k = platform::whole_part(r.number(vrsta));
    if (b < od || b > to) return true;
    // Kind 0 is taken without a tick, kinds 1 to 20 follow their tick, and any other kind is left
    // out. Kind 3, for example, reads element 2, which is korcvt03.
    bool ticked = k == 0;
    if (k >= 1 && k <= 20) ticked = ws.settings.*kvacice_vrsta()[k - 1];
    if (ticked) hits.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  // The scan collects just the record numbers; the vouchers are read in full afterwards, and the
  // first one that cannot be read ends the selection with its error.
  for (uint32_t n : hits) {
    auto h = read_tem(ws, n);
    if (!h) return h.error();
    out.push_back(std::move(*h));
  }
  // The stable sort keeps vouchers with the same number in the order the scan met them.
  std::stable_sort(out.begin(), out.end(),
                   [](const tem& a, const tem& b) { return a.brojtem < b.brojtem; });
  return out;
}

result<std::string> okprintajoddo(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "TEM.okprintajoddo.1.");
  auto page = ledger::begin_report(ws, ime_ispisa_popisa, "knjiženje");
  if (!page) return page.error();
  mrvica("TEM.okprintajoddo.2.");
  auto vouchers = temeljnice_oddo(ws);
  if (!vouchers) return vouchers.error();
  mrvica("TEM.okprintajoddo.3.");
  bool first = true;
  for (const tem& h : *vouchers) {
    zaglavlje_ispisa z{imedok(ws.settings, h.brojtem), h.vrstatem, h.datumtem};
    // The separator goes before each voucher but the first, so the page neither begins nor ends
    // with one.
    if (!first) {
      if (ws.settings.korprinttemstr)
        page->page_break();
      else
        page->line("<br><br><br>");
    }
    first = false;
    std::vector<uint32_t> recnos;
    // A voucher with a blank code is not asked for its postings. It is still printed, with its
    // headings, an empty table and zero totals.
    if (!platform::trimmed(h.codedok, platform::spaces_and_tabs).empty()) {
      // Shown as the posting windows show it; nothing is renumbered here.
      auto lines = poredak_temeljnice(ws, h.codedok, true);
      if (!lines) return lines.error();
      for (const auto& r : *lines) recnos.push_back(r.stavka.recno);
    }
    auto i = izracunaj_ispis_temeljnice(ws, recnos, z);
    if (!i) return i.error();
    ispistemeljnice(*page, *i);
  }
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_ispisa_popisa;
  return page->path();
}

}  // namespace ledger
