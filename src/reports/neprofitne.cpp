#include "reports/neprofitne.h"

#include <vector>

#include "platform/removed_folder.h"
#include "platform/text.h"
#include "platform/xlsx.h"
#include "reports/last_year.h"
#include "reports/statement.h"
#include "reports/workbook_fill.h"

namespace reports {

namespace layouts {
extern const row_table aopprrasnpf169;
extern const row_table aopbilnpf201;
}  // namespace layouts

const row_table& aopprrasnpf169() { return layouts::aopprrasnpf169; }
const row_table& aopbilnpf201() { return layouts::aopbilnpf201; }

using platform::error_kind;
using platform::status;

proracun_ishod neprofitne(app::workspace& ws, const proracun_tools& tools) {
  ras_ui& ui = *tools.ui;
  platform::env& e = ws.env();
  const settings::record& k = ws.settings;
  proracun_ishod out;
  auto tell = [&](const std::string& text) { tools.desktop->show_message({text, "", false}); };
  auto failed = [&](const status& st) {
    tools.desktop->show_message(ws.report(st));
    ui.status("nije spremljeno");
    out.kraj = proracun_kraj::failed;
    return out;
  };
  auto refused = [&](const std::string& text) {
    ui.refuse(text);
    out.kraj = proracun_kraj::refused;
    return out;
  };

  if (ws.period.datodp.empty() || ws.period.datdop.empty()) {
    tell("Razdoblje nije upisano: upišite datume od: i do:.");
    return out;
  }
  std::string start(platform::trim(k.kordirproracxls));
  ws.settings.kordirproracxls = start;
  if (!e.is_dir(start)) start.clear();
  std::optional<std::string> chosen = ui.choose_template(start);
  if (!chosen || chosen->empty()) {
    ui.status("-");
    out.kraj = proracun_kraj::cancelled;
    return out;
  }
  const std::string target = xlsx_target(*chosen);
  // The filled copy of an .xls goes beside it: refused before anything is
  // done while that one is open too.
  if (platform::xlsx::is_open_elsewhere(e, target)) return refused(obrazac_otvoren);
  auto folder = app::scratch_folder(e, "obrazac");
  if (!folder) return failed(folder.error());
  const platform::removed_folder converted(e, *folder);
  auto wb = open_template(e, *tools.programs, *chosen, converted.path());
  if (!wb) {
    if (wb.error().kind() == error_kind::locked) return refused(wb.error().message());
    return failed(wb.error());
  }
  ui.status("radim...");
  ws.settings.kordirproracxls = platform::parent_dir(*chosen) + "/";

  const bool bilanca = !k.kornebil;
  ws.procedura = "neprofitne.start.";
  if (status st = require_sheets(*wb, {aopprrasnpf169().map->sheet}); !st.ok()) return failed(st);
  if (bilanca)
    if (status st = require_sheets(*wb, {aopbilnpf201().map->sheet}); !st.ok()) return failed(st);

  statement_values npf, bil;
  std::vector<column_target> targets{{&aopprrasnpf169(), &npf}};
  if (bilanca) targets.push_back({&aopbilnpf201(), &bil});
  pass_request request;
  request.od = ws.period.datodp;
  request.to = ws.period.datdop;
  request.jedinice = choice::of(ws.iis);
  request.pozicije = choice::of(ws.iis1);
  request.threads = tools.threads;
  ws.procedura = "neprofitne.1.";
  auto prior = compute_both_years(ws, targets, request, tell);
  if (!prior) return failed(prior.error());

  auto caption = [&](std::string_view c) { ui.status(std::string(c)); };
  for (const column_target& x : targets) {
    ws.procedura = x.table == &aopbilnpf201() ? "neprofitne.bil." : "neprofitne.npf.";
    ui.status("radim...33%");
    ui.status("radim...66%");
    if (!k.kornelani)
      if (status st = write_cells(*wb, *x.table, *x.values, {1}, caption); !st.ok())
        return failed(st);
    if (status st = write_cells(*wb, *x.table, *x.values, {2}, caption); !st.ok())
      return failed(st);
  }

  ws.procedura = "neprofitne.end.";
  if (status st = save_filled(e, *wb, target); !st.ok()) return failed(st);
  out.kraj = proracun_kraj::saved;
  out.spremljeno = target;
  if (status st = tools.desktop->open_with_desktop(target); !st.ok()) {
    app::shown_message m = ws.report(st);
    m.text += "\r" + app::where_written(target);
    tools.desktop->show_message(m);
  }
  ui.status("");
  return out;
}

}  // namespace reports
