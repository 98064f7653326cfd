/*
 * Supplies the steps that fill_chosen_workbook runs on the workbook: check the sheets, compute,
 * then write. A list of targets pairs each row table with the values it receives, so one list
 * drives both the computation and the writing. A step that fails returns its status at once, and
 * the steps after it do not run.
 */
#include "reports/neprofitne.h"

#include <vector>

#include "platform/xlsx.h"
#include "reports/chosen_workbook.h"
#include "reports/last_year.h"
#include "reports/statement.h"
#include "reports/workbook_fill.h"

namespace reports {

const row_table& aopprrasnpf169() { return *find_row_table("aopprrasnpf169"); }
const row_table& aopbilnpf201() { return *find_row_table("aopbilnpf201"); }

using platform::status;

proracun_ishod neprofitne(app::workspace& ws, const proracun_tools& tools) {
  auto tell = [&](const std::string& text) { tools.desktop->show_message({text, "", false}); };
  return fill_chosen_workbook(ws, tools, [&](platform::xlsx::workbook& wb) -> status {
    const settings::record& k = ws.settings;
    const bool bilanca = !k.kornebil;
    app::breadcrumb mrvica(ws, "neprofitne.start.");
    if (status st = require_sheets(wb, {aopprrasnpf169().map->sheet}); !st.ok()) return st;
    if (bilanca)
      if (status st = require_sheets(wb, {aopbilnpf201().map->sheet}); !st.ok()) return st;

    // The targets hold pointers to these two, so they have to outlive the list.
    statement_values npf, bil;
    std::vector<column_target> targets{{&aopprrasnpf169(), &npf}};
    if (bilanca) targets.push_back({&aopbilnpf201(), &bil});
    pass_request request;
    request.od = ws.period.datodp;
    request.to = ws.period.datdop;
    request.jedinice = choice::of(ws.iis);
    request.pozicije = choice::of(ws.iis1);
    request.threads = tools.threads;
    mrvica("neprofitne.1.");
    auto prior = compute_both_years(ws, targets, request, tell);
    if (!prior) return prior.error();

    ras_ui& ui = *tools.ui;
    auto caption = [&](std::string_view c) { ui.status(std::string(c)); };
    for (const column_target& x : targets) {
      // The tables are told apart by address, which needs aopbilnpf201() to return the same object
      // on every call.
      mrvica(x.table == &aopbilnpf201() ? "neprofitne.bil." : "neprofitne.npf.");
      ui.status("radim...33%");
      ui.status("radim...66%");
      // The prior year is computed even when kornelani keeps its column from being written.
      if (!k.kornelani)
        if (status st = write_cells(wb, *x.table, *x.values, {1}, caption); !st.ok()) return st;
      if (status st = write_cells(wb, *x.table, *x.values, {2}, caption); !st.ok()) return st;
    }
    mrvica.ostavi("neprofitne.end.");
    return {};
  });
}

}  // namespace reports
