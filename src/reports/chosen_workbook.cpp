#include "reports/chosen_workbook.h"

#include <optional>
#include <string>

#include "app/report_output.h"
#include "platform/removed_folder.h"
#include "platform/text.h"
#include "reports/workbook_fill.h"

namespace reports {

using platform::error_kind;
using platform::status;

proracun_ishod fill_chosen_workbook(app::workspace& ws, const proracun_tools& tools,
                                    const chosen_fill& fill) {
  ras_ui& ui = *tools.ui;
  platform::env& e = ws.env();
  proracun_ishod out;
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
    tools.desktop->show_message({"Razdoblje nije upisano: upišite datume od: i do:.", "", false});
    return out;
  }
  std::string start(platform::trim(ws.settings.kordirproracxls));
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

  if (status st = fill(*wb); !st.ok()) return failed(st);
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
