/*
 * Prints one OPZ-STAT-1 report as an HTML table. The rows are read by the report's date `d1`
 * before the page is begun, so a failed read starts no page. A single pass over them writes the
 * table and adds up the sums of the last row. The page must then be finished before its name goes
 * into the settings and its path to the caller.
 */
#include "tax/ispis_opz.h"

#include "app/texts.h"
#include "ledger/report_page.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "tax/opzstat_redovi.h"

namespace tax {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::result;

result<std::string> ispis_opz(app::workspace& ws, const izvjesce_opz& o) {
  app::breadcrumb mrvica(ws, "KOPZSTAT1.ispis.");
  auto redovi = procitaj_redove_opz(ws, o.d1);
  if (!redovi) return redovi.error();
  const std::string ime = "opzstat1.html";
  auto page = ledger::begin_report(ws, ime, "OPZ-STAT 1");
  if (!page) return page.error();
  page->heading(platform::trimmed(ws.settings.korime1), 3);
  page->heading("OPZ-STAT 1", 3);
  page->heading_part("datum: ", 2, false);
  page->heading_part(o.d1.to_string(), 2);
  // Two blanks the browser keeps (no-break spaces) before each part.
  const std::string dva = "\u00a0\u00a0";
  page->heading_part(dva + "valuta: ", 2, false);
  page->heading_part(o.d2.to_string(), 2);
  page->heading_part(dva + "razdoblje: ", 2, false);
  // The start comes from `d4` alone, not from the stored `d3`: with `d4` 31 March 2019 the page
  // says 1 January even if `d3` is 1 February.
  page->heading_part(pocetak_tromjesecja(o.d4).to_string() + "-" + o.d4.to_string(), 2);
  page->line_break();
  page->open_table();
  page->header_row({"r/b", "šifra", "komitent", "broj računa", "datum računa", "valuta", "bez PDV",
                    "PDV", "ukupno", "plaćeno", "neplaćeno"});
  decimal r6, r7, r9;
  int n = 0;
  for (const redak_opz& r : *redovi) {
    r6 += r.r6;
    r7 += r.r7;
    r9 += r.r9;
    page->row({html_cell(std::to_string(++n)).aligned(cell_align::center).slanted(),
               html_cell(r.skom), html_cell(platform::trimmed(registers::kojikomitent(ws, r.skom))),
               html_cell(r.r2), html_cell(r.r3.to_string()), html_cell(r.r4.to_string()),
               html_cell::amount(app::zarez(r.r6)), html_cell::amount(app::zarez(r.r7)),
               html_cell::amount(app::zarez(r.ukupno())), html_cell::amount(app::zarez(r.r9)),
               html_cell::amount(app::zarez(r.neplaceno()))});
  }
  // The empty cell spans the six columns from "r/b" to "valuta", so the sums begin under "bez
  // PDV"; a column added before that one must widen it. Sums of 1000, 250 and 400 print 1250 as
  // the total and 850 as unpaid.
  page->total_row({html_cell("").span(6), html_cell::amount(app::zarez(r6)).strong(),
                   html_cell::amount(app::zarez(r7)).strong(),
                   html_cell::amount(app::zarez(r6 + r7)).strong(),
                   html_cell::amount(app::zarez(r9)).strong(),
                   html_cell::amount(app::zarez(r6 + r7 - r9)).strong()});
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime;
  return page->path();
}

}  // namespace tax
