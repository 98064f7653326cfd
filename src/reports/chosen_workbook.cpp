/*
 * Runs one fill of a user-picked form as a chain of early returns: each step either passes on or
 * ends the run with its outcome. Where the result goes is settled and checked for locks before the
 * form is opened: a form from the program's own templates can go to the desktop, other forms get a
 * dated name in their own folder. `kordirproracxls` carries the last folder over to the next run
 * and names a new one only once the form has opened.
 */
#include "reports/chosen_workbook.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/confirm.h"
#include "app/report_output.h"
#include "platform/removed_folder.h"
#include "platform/text.h"
#include "reports/workbook_fill.h"

namespace reports {

using platform::error_kind;
using platform::status;

namespace {

// The chosen workbook lies in the program's own template folder itself
// (not in a folder under it), however its path is spelled.
bool in_own_templates(const app::workspace& ws, const std::string& chosen) {
  // Compares the folders themselves, so a relative path or a link to the template folder matches
  // too. An error, such as a folder that does not exist, counts as no.
  std::error_code ec;
  return std::filesystem::equivalent(platform::parent_dir(chosen), own_templates(ws), ec) && !ec;
}

}  // namespace

std::string filled_beside(const std::string& chosen, const platform::date& datdop) {
  const std::string name = platform::file_name(chosen);
  const size_t dot = name.rfind('.');
  // The last dot ends the stem: "plan.v2.xls" of 31.12.2024 gives "plan.v2_20241231.xlsx". A name
  // whose only dot comes first is kept whole. The suffix is added in both cases, so the result
  // never equals the chosen name.
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  return platform::join_path(platform::parent_dir(chosen), stem + "_" + datdop.dtos() + ".xlsx");
}

std::string own_templates(const app::workspace& ws) {
  return platform::join_path(ws.program_dir(), "obrasci");
}

proracun_ishod fill_chosen_workbook(app::workspace& ws, const proracun_tools& tools,
                                    const chosen_fill& fill, const char* desktop_name) {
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
  // Only the local copy is emptied; the setting keeps its text.
  if (!e.is_dir(start)) start.clear();
  std::optional<std::string> chosen = ui.choose_template(start);
  if (!chosen || chosen->empty()) {
    ui.status("-");
    out.kraj = proracun_kraj::cancelled;
    return out;
  }
  // Where the filled workbook goes, refused before anything is done while
  // the office suite holds it or the chosen form open.
  const bool own = desktop_name && in_own_templates(ws, *chosen);
  std::string desktop;
  if (own) {
    desktop = tools.desktop_dir.empty() ? app::putevi(e, app::special_folder::desktop, true)
                                        : tools.desktop_dir;
    if (desktop.empty()) {
      tools.desktop->show_message(
          {"Radna površina ne postoji, pa se obrazac nema gdje spremiti.", "", false});
      return out;
    }
  }
  const std::string target =
      own ? platform::join_path(desktop, desktop_name) : filled_beside(*chosen, ws.period.datdop);
  if (platform::xlsx::is_open_elsewhere(e, *chosen) ||
      platform::xlsx::is_open_elsewhere(e, target))
    return refused(obrazac_otvoren);
  auto folder = app::scratch_folder(e, "obrazac");
  if (!folder) return failed(folder.error());
  // Declared before `wb`, so it is destroyed after the workbook on each way out below.
  const platform::removed_folder converted(e, *folder);
  auto wb = open_template(e, *tools.programs, *chosen, converted.path());
  if (!wb) {
    // Another program may have taken the form since the check above, so a lock found here is a
    // refusal and not a failure.
    if (wb.error().kind() == error_kind::locked) return refused(wb.error().message());
    return failed(wb.error());
  }
  ui.status("radim...");
  ws.settings.kordirproracxls = platform::parent_dir(*chosen) + "/";

  if (status st = fill(*wb); !st.ok()) return failed(st);
  // Asked after the fill, so a failed fill does not lead to the question. Without `tools.confirm`
  // an existing file is replaced unasked.
  if (e.exists(target) && tools.confirm &&
      !tools.confirm->da_ne("Datoteka " + platform::file_name(target) + " već postoji. Zamijeniti?")) {
    ui.status("nije spremljeno");
    out.kraj = proracun_kraj::declined;
    return out;
  }
  if (status st = save_filled(e, *wb, target); !st.ok()) return failed(st);
  if (own) ws.settings.kordirproracxls = desktop;
  // Set before the file is handed over: when opening fails the run still counts as saved, and the
  // message adds where the file lies.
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
