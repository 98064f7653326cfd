#include "reports/raniji.h"

#include <vector>

#include "app/lanjska_baza.h"
#include "platform/xlsx.h"
#include "reports/chosen_workbook.h"
#include "reports/last_year.h"
#include "reports/statement.h"
#include "reports/workbook_fill.h"

namespace reports {

const row_table& aopbil310() { return *find_row_table("aopbil310"); }
const row_table& aopizrprras() { return *find_row_table("aopizrprras"); }

using platform::status;

namespace {

// The cells of value column `column` the map gives, in its order, whose
// sheet column is (`letter`) or is not (`!letter`) the one named; the
// captions of the map shown once their cell is written.
status write_where(platform::xlsx::workbook& wb, const row_table& t, const statement_values& v,
                   int column, std::string_view letter, bool same, ras_ui& ui) {
  for (const cell_ref& c : t.cells()) {
    if (c.column != column || (c.letter == letter) != same) continue;
    status st = wb.set_number(t.map->sheet, std::string(c.letter) + std::to_string(c.row),
                              written_value(t, v.get(c.aop, c.column)));
    if (!st.ok()) return st;
    for (const caption_def& k : t.map->captions)
      if (!k.before && k.aop == c.aop && (k.column == 0 || k.column == c.column))
        ui.status(std::string(k.text));
  }
  return {};
}

// The progress of a pass over the rows, as the form's fill shows it: after
// rows 413, 941, 882, 754 and 685 in both passes, then the current pass's
// analytic and cash rows and its loan rows.
void pass_captions(ras_ui& ui, bool current) {
  for (const char* t : {"radim...34%", "radim...51%", "radim...61%", "radim...71%", "radim...81%"})
    ui.status(t);
  if (!current) return;
  for (const char* t : {"radim...82%", "radim...83%", "radim...84%", "radim...85%", "radim...86%",
                        "radim...87%", "radim...88%"})
    ui.status(t);
}

}  // namespace

proracun_ishod raniji_obrasci(app::workspace& ws, const proracun_tools& tools) {
  auto tell = [&](const std::string& text) { tools.desktop->show_message({text, "", false}); };
  return fill_chosen_workbook(ws, tools, [&](platform::xlsx::workbook& wb) -> status {
    app::breadcrumb mrvica(ws);
    settings::record& k = ws.settings;
    ras_ui& ui = *tools.ui;
    const bool bilanca = !k.kornebil;
    if (bilanca) {
      mrvica("BIL.start.");
      if (status st = require_sheets(wb, {aopbil310().map->sheet}); !st.ok()) return st;
    }
    mrvica("izrprras.start.");
    if (status st = require_sheets(wb, {aopizrprras().map->sheet}); !st.ok()) return st;

    statement_values bil, prras;
    std::vector<column_target> targets;
    if (bilanca) targets.push_back({&aopbil310(), &bil});
    targets.push_back({&aopizrprras(), &prras});
    pass_request request;
    request.od = ws.period.datodp;
    request.to = ws.period.datdop;
    request.jedinice = choice::of(ws.iis);
    request.pozicije = choice::of(ws.iis1);
    request.threads = tools.threads;
    // Where last year's postings are looked for, shown before they are read.
    mrvica("izrprras.2.");
    k.korputlane = app::pripremljen_korputlane(k.korputlane);
    tell(lanjski_promet_poruka(k.korputlane + "promet.dbf"));

    // Only this year's pass can fail; last year's counts as empty.
    mrvica(bilanca ? "BIL.3." : "izrprras.2.0.4.");
    auto prior = compute_both_years(ws, targets, request, tell);
    if (!prior) return prior.error();

    if (bilanca) {
      mrvica("BIL.4.");
      if (!k.kornelani)
        if (status st = write_cells(wb, aopbil310(), bil, {1}); !st.ok()) return st;
      if (status st = write_cells(wb, aopbil310(), bil, {2}); !st.ok()) return st;
      mrvica.ostavi("BIL.end.");
    }

    // PR-RAS: column D after last year's pass, the loan rows below the
    // statement and column E after this year's.
    const row_table& t = aopizrprras();
    const std::string_view d = t.map->columns[0].letter;
    if (prior->lani) pass_captions(ui, false);
    mrvica("izrprras.2.0.4.");
    ui.status("radim...91%");
    if (!k.kornelani)
      if (status st = write_where(wb, t, prras, 1, d, true, ui); !st.ok()) return st;
    pass_captions(ui, true);
    if (!k.kornelani)
      if (status st = write_where(wb, t, prras, 2, d, true, ui); !st.ok()) return st;
    ui.status("radim...89%");
    if (status st = write_where(wb, t, prras, 2, d, false, ui); !st.ok()) return st;
    mrvica.ostavi("izrprras.end.");
    return {};
  });
}

}  // namespace reports
