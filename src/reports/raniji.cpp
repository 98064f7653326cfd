#include "reports/raniji.h"

#include <vector>

#include "platform/xlsx.h"
#include "reports/chosen_workbook.h"
#include "reports/last_year.h"
#include "reports/statement.h"
#include "reports/workbook_fill.h"

namespace reports {

namespace layouts {
extern const row_table aopbil310;
}  // namespace layouts

const row_table& aopbil310() { return layouts::aopbil310; }

using platform::status;

proracun_ishod raniji_obrasci(app::workspace& ws, const proracun_tools& tools) {
  auto tell = [&](const std::string& text) { tools.desktop->show_message({text, "", false}); };
  return fill_chosen_workbook(ws, tools, [&](platform::xlsx::workbook& wb) -> status {
    const settings::record& k = ws.settings;
    const bool bilanca = !k.kornebil;
    if (!bilanca) return {};
    ws.procedura = "BIL.start.";
    if (status st = require_sheets(wb, {aopbil310().map->sheet}); !st.ok()) return st;

    statement_values bil;
    std::vector<column_target> targets{{&aopbil310(), &bil}};
    pass_request request;
    request.od = ws.period.datodp;
    request.to = ws.period.datdop;
    request.jedinice = choice::of(ws.iis);
    request.pozicije = choice::of(ws.iis1);
    request.threads = tools.threads;
    // Only this year's pass can fail; last year's counts as empty.
    ws.procedura = "BIL.3.";
    auto prior = compute_both_years(ws, targets, request, tell);
    if (!prior) return prior.error();

    ws.procedura = "BIL.4.";
    if (!k.kornelani)
      if (status st = write_cells(wb, aopbil310(), bil, {1}); !st.ok()) return st;
    if (status st = write_cells(wb, aopbil310(), bil, {2}); !st.ok()) return st;
    ws.procedura = "BIL.end.";
    return {};
  });
}

}  // namespace reports
