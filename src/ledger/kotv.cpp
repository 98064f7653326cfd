/*
 * Turns a list of record numbers into one HTML report. The page is opened first, then each record
 * is read from the work table, written as a row and added to two running totals, which become the
 * last row. An error at any step returns at once. The file name reaches `korexcel` after the page
 * has been finished, so a failed print leaves the earlier name there.
 */
#include "ledger/kotv.h"

#include "app/texts.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "ledger/imena_registara.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/otv.h"
#include "ledger/report_page.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::result;

result<std::string> ispis_otvorenih(app::workspace& ws, platform::dbf::table& radna,
                                    const std::vector<uint32_t>& redovi) {
  app::breadcrumb mrvica(ws, "KOTV.ispis.");
  const std::string ime = "otvorene_stavke" + data::new_unique_name(ws.env()) + ".html";
  auto page = ledger::begin_report(ws, ime, "knjiženje");
  if (!page) return page.error();
  page->heading(platform::trimmed(ws.settings.korime1, platform::spaces_and_tabs), 2);
  page->heading(platform::trimmed(ws.settings.korime2, platform::spaces_and_tabs), 2);
  page->heading("otvorene stavke", 3);
  // The setting holds a choice, not the class digit: 3 stands for class 9, as in
  // `prikaz_otvorenih`.
  switch (platform::whole_part(ws.settings.korfilterotv)) {
    case 1:
      page->heading("klasa 1", 3);
      break;
    case 2:
      page->heading("klasa 2", 3);
      break;
    case 3:
      page->heading("klasa 9", 3);
      break;
    default:
      break;
  }
  page->open_table();
  page->header_row({"Po.", "konto", "ufa", "ifa", "komitent", "datum", "napomena", "duguje",
                    "potrazuje", "broj računa"});
  imena_registara imena(ws);
  decimal duguje, potrazuje;
  int n = 0;
  // A link below 1 prints as an empty cell, so an item without an invoice shows no 0.
  auto veza = [](int64_t v) {
    return html_cell(v < 1 ? std::string() : std::to_string(v)).aligned(cell_align::center);
  };
  for (uint32_t recno : redovi) {
    auto r = radna.peek(recno);
    if (!r) return r.error();
    const otvorena_stavka s = otvorena_stavka_iz(*r);
    duguje += s.dugotv;
    potrazuje += s.pototv;
    page->row({html_cell(std::to_string(++n)).aligned(cell_align::center), html_cell(s.racun),
               veza(s.ufaifa), veza(s.ifaufa),
               html_cell(platform::trimmed(s.skom, platform::spaces_and_tabs) + " " +
                         imena.komitent(s.skom)),
               html_cell(datum_ispisa(s.datum)), html_cell(s.napomena),
               html_cell::amount(app::zarez(s.dugotv)), html_cell::amount(app::zarez(s.pototv)),
               html_cell(s.brfakture)});
  }
  // The empty cell spans the seven columns from "Po." to "napomena", which puts the sums under
  // "duguje" and "potrazuje"; a column added before them changes the span.
  page->total_row({html_cell("").span(7), html_cell::amount(app::zarez(duguje)).strong(),
                   html_cell::amount(app::zarez(potrazuje)).strong(), html_cell("")});
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime;
  return page->path();
}

}  // namespace ledger
