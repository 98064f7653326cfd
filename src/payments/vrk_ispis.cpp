/*
 * Prints the batch list as an HTML table, taking the row order from `serije` and the field values
 * from `vrk` by record number.
 */
#include "payments/vrk_ispis.h"

#include "app/workspace.h"
#include "payments/vrk.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/list_page.h"

namespace payments {

using platform::cell_align;
using platform::html_cell;
using platform::result;

result<std::string> ispis_serija(app::workspace& ws, int korcrte) {
  app::breadcrumb mrvica(ws, "VRK.ispis.");
  auto rows = serije(ws);
  if (!rows) return rows.error();
  auto t = ws.tables.require("vrk");
  if (!t) return t.error();
  auto begun = registers::begin_list(ws, ime_ispisa_serija, "knjiženje", korcrte);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  page.heading("virmani", 3);
  page.open_table();
  page.header_row({"Po.", "datum", "valuta", "opis"});
  // Counts places in the printed order, so the newest batch is 1 whatever its record number.
  int ordinal = 0;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    // Returning here skips `finish_list`, so the previous page stays in place, as a new one
    // replaces it only when whole.
    if (!r) return r.error();
    const auto& l = r->fields();
    page.row({html_cell(std::to_string(++ordinal)).aligned(cell_align::center),
              html_cell(r->day(l.find("datum")).to_string()).aligned(cell_align::center),
              html_cell(r->day(l.find("datumv")).to_string()).aligned(cell_align::center),
              html_cell(std::string(platform::trim(r->text(l.find("opis")))))});
  }
  return registers::finish_list(ws, page, ime_ispisa_serija);
}

}  // namespace payments
