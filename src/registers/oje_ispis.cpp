/*
 * Prints the units as an HTML list and searches them. Printing first collects the record numbers
 * in code order, then updates and renders one record at a time, so that a default stored for an
 * unset source or group is also what the page shows. An error on the way returns before
 * finish_list is reached, so korexcel keeps its earlier value.
 */
#include "registers/oje_ispis.h"

#include "platform/dbf/view.h"
#include "platform/html.h"
#include "registers/list_page.h"
#include "registers/oje.h"
#include "registers/search.h"

namespace registers::oje {

namespace dbf = platform::dbf;
using platform::html_cell;
using platform::result;
using platform::status;

result<std::string> ispis(app::workspace& ws, int korcrte) {
  app::breadcrumb mrvica(ws, "OJE.ispis.");
  auto oje = ws.tables.require("oje");
  if (!oje) return oje.error();
  int f = (*oje)->fields().find("soje");
  if (f < 0)
    return status(platform::error_kind::invalid_input, "Tablica oje nema polje soje.", "oje");

  // The rows first: a source or group never chosen is stored as the first
  // entry before the page shows it.
  std::vector<uint32_t> recnos;
  dbf::view v(*oje);
  (void)v.set_order("sojev");
  // Only record numbers are kept here. The fields are read later inside the update, so each row
  // shows the values the record has at that moment.
  auto st = v.for_each([&](const dbf::record_view& r) {
    recnos.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;

  auto begun = registers::begin_list(ws, ime_ispisa, "knjiženje", korcrte);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  page.heading("jedinice", 3);
  page.open_table();
  page.header_row({"Po.", "šifra", "naziv", "izvor financiranja", "konsolidacijski PR-RAS"});
  int ordinal = 0;
  for (uint32_t recno : recnos) {
    int64_t izvor = 0, kons = 0;
    std::string code, name;
    bool gone = false;
    st = (*oje)->update(recno, [&](dbf::record& r) -> status {
      // Another workstation may have deleted it meanwhile.
      if ((gone = r.deleted())) return {};
      code = r.text("soje");
      name = r.text("poje");
      izvor = r.whole("izvor");
      kons = r.whole("kons");
      // The assignment inside the argument sets the record and the local variable together; the
      // name looked up for the page is therefore that of the position just stored, not of 0.
      if (izvor == 0)
        if (auto s = r.set_number("izvor", izvor = 1); !s.ok()) return s;
      if (kons == 0)
        if (auto s = r.set_number("kons", kons = 1); !s.ok()) return s;
      return {};
    });
    if (!st.ok()) return st;
    // The ordinal grows only when a row is written, so the numbers have no gaps: if the second of
    // three units is gone, the others get 1 and 2.
    if (gone) continue;
    const std::string white = "#ffffff";
    page.row({html_cell(std::to_string(++ordinal)).aligned(platform::cell_align::center).on(white),
              html_cell(code).on(white), html_cell(name).on(white),
              html_cell(ime_izvora(ws, static_cast<int>(izvor))).on(white),
              html_cell(ime_grupe(ws, static_cast<int>(kons))).on(white)});
  }
  return registers::finish_list(ws, page, ime_ispisa);
}

result<std::vector<registers::search_hit>> trazi1(const app::workspace& ws, std::string& trazi01,
                                                  std::string& trazi02) {
  app::breadcrumb mrvica(ws, "OJE.trazi1.");
  return registers::search_register(ws, "oje", "soje", "poje", "sojev", trazi01, trazi02);
}

}  // namespace registers::oje
