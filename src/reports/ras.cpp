/*
 * Runs the statements window's budget fill from the checks to the opened result. Period, desktop
 * folder and a target open elsewhere are checked before the user is asked for a template, and the
 * sheets before any posting is read. compute_both_years then fills both statements through the
 * targets list, and the cells are written as PR-RAS column 1, the balance sheet, PR-RAS column 2.
 * The status label and the breadcrumb follow these steps, so moving one changes what the user sees
 * and what the breadcrumb says. The file is saved last and opened only after that.
 */
#include "reports/ras.h"

#include <vector>

#include "app/texts.h"
#include "platform/removed_folder.h"
#include "platform/text.h"
#include "platform/xlsx.h"
#include "reports/bilanca316.h"
#include "reports/last_year.h"
#include "reports/statement.h"
#include "reports/workbook_fill.h"

namespace reports {

const row_table& aopprras992() { return *find_row_table("aopprras992"); }

using platform::error_kind;
using platform::status;

namespace {

constexpr const char* nije_spremljeno = "nije spremljeno";

}  // namespace

// A period ending on 31 December 2024 gives "FINA_obrazac20241231.xlsx". The start date is not in
// the name, so two periods with the same end share one file.
std::string fina_obrazac(const std::string& desktop, const platform::date& datdop) {
  return platform::join_path(desktop, "FINA_obrazac" + datdop.dtos() + ".xlsx");
}

proracun_ishod proracun(app::workspace& ws, const proracun_tools& tools) {
  ras_ui& ui = *tools.ui;
  platform::env& e = ws.env();
  // A reference to the live settings, not a copy: changes made through `ws.settings` during the
  // run show in `k` as well.
  const settings::record& k = ws.settings;
  const platform::date datodp = ws.period.datodp, datdop = ws.period.datdop;
  proracun_ishod out;
  auto tell = [&](const std::string& text) { tools.desktop->show_message({text, "", false}); };
  // A failure once the run has begun: logged, shown, and the status says
  // that nothing was saved.
  auto failed = [&](const status& st) {
    // ws.report turns the status into the message shown. Each caller returns the result at once,
    // and `spremljeno` is still empty at all of those points.
    tools.desktop->show_message(ws.report(st));
    ui.status(nije_spremljeno);
    out.kraj = proracun_kraj::failed;
    return out;
  };

  if (datodp.empty() || datdop.empty()) {
    tell("Razdoblje nije upisano: upišite datume od: i do:.");
    return out;
  }
  const std::string desktop = tools.desktop_dir.empty()
                                  ? app::putevi(e, app::special_folder::desktop, true)
                                  : tools.desktop_dir;
  if (desktop.empty()) {
    tell("Radna površina ne postoji, pa se obrazac nema gdje spremiti.");
    return out;
  }
  const std::string target = fina_obrazac(desktop, datdop);
  // Asked before the template chooser, so the user does not pick a file and wait for a computation
  // whose result could not be saved.
  if (platform::xlsx::is_open_elsewhere(e, target)) {
    ui.refuse(obrazac_otvoren);
    out.kraj = proracun_kraj::refused;
    return out;
  }

  std::string start(platform::trim(k.kordirproracxls));
  ws.settings.kordirproracxls = start;
  // Only the local copy is cleared when the folder is gone; the setting keeps its trimmed path
  // until a template has been opened.
  if (!e.is_dir(start)) start.clear();
  std::optional<std::string> chosen = ui.choose_template(start);
  if (!chosen || chosen->empty()) {
    ui.status("-");
    out.kraj = proracun_kraj::cancelled;
    return out;
  }
  auto folder = app::scratch_folder(e, "obrazac");
  if (!folder) return failed(folder.error());
  const platform::removed_folder converted(e, *folder);
  auto wb = open_template(e, *tools.programs, *chosen, converted.path());
  if (!wb) {
    // A locked template is a refusal, shown through the window and not passed to ws.report. Other
    // errors opening it take the common failure path.
    if (wb.error().kind() == error_kind::locked) {
      ui.refuse(wb.error().message());
      out.kraj = proracun_kraj::refused;
      return out;
    }
    return failed(wb.error());
  }
  ui.status("radim...");
  // Stored as soon as the template is open, so the folder is remembered even when a later step
  // fails or the user declines the save.
  ws.settings.kordirproracxls = platform::parent_dir(*chosen) + "/";

  // Every sheet a statement writes is there before the first cell is.
  const bool bilanca = !k.kornebil;
  app::breadcrumb mrvica(ws, bilanca ? "BIL.start." : "izrprras.start.");
  if (status st = require_sheets(*wb, {aopprras992().map->sheet}); !st.ok()) return failed(st);
  if (bilanca)
    if (status st = require_sheets(*wb, {aopbilanca316().map->sheet}); !st.ok()) return failed(st);

  // The targets below keep the addresses of these two objects, so both must stay in place until
  // compute_both_years has returned.
  bilanca316_result bil;
  statement_values prras;
  std::vector<column_target> targets;
  // With `kornebil` set the balance sheet is not among the targets, so `bil` stays as constructed
  // and must not be written; the same flag guards the write further down.
  if (bilanca) targets.push_back({&aopbilanca316(), &bil.values});
  targets.push_back({&aopprras992(), &prras});
  pass_request request;
  request.od = datodp;
  request.to = datdop;
  request.jedinice = choice::of(ws.iis);
  request.pozicije = choice::of(ws.iis1);
  request.threads = tools.threads;
  auto crumb = [&](std::string_view c) { app::breadcrumb::postavi(ws, std::string(c)); };

  // The two years' postings are read at the same time; the run then goes
  // on in the order of the form.
  mrvica(bilanca ? "BIL.1." : "izrprras.2.");
  // Left-out postings are reported through `tell` and do not end the run; only an error result
  // does.
  auto prior = compute_both_years(ws, targets, request, tell);
  if (!prior) return failed(prior.error());
  if (prior->lani) ui.status("radim...34%");
  ui.status("radim...91%");
  mrvica("izrprras.2.");
  // `kornelani` holds back the writing, not the computing: column 1 is still requested, and the
  // template's cells for it are left as they were.
  if (!k.kornelani)
    if (status st = write_cells(*wb, aopprras992(), prras, {1}, {}, crumb); !st.ok())
      return failed(st);
  ui.status("radim...34%");
  ui.status("radim...89%");
  // Column E's first cells are written under the breadcrumb column D left.
  const std::string left = ws.procedura;
  if (bilanca) {
    mrvica("BIL.4.");
    if (status st = upisi_bilancu316(*wb, bil, k.kornelani); !st.ok()) return failed(st);
  }
  // Writing the balance sheet moved the breadcrumb to "BIL.4."; without this, a failure in the
  // next cells would point at the wrong statement.
  mrvica(left);
  if (status st = write_cells(*wb, aopprras992(), prras, {2}, {}, crumb); !st.ok())
    return failed(st);

  ui.status("gotovo...100%");
  mrvica.ostavi("izrprras.end.");
  ui.status("spremam na desktop...");
  // Asked only when the file exists. Declining discards the filled workbook, and the remembered
  // folder stays that of the template.
  if (e.exists(target) && !tools.confirm->da_ne("Datoteka " + platform::file_name(target) +
                                                       " već postoji. Zamijeniti?")) {
    ui.status(nije_spremljeno);
    out.kraj = proracun_kraj::declined;
    return out;
  }
  if (status st = save_filled(e, *wb, target); !st.ok()) return failed(st);
  ws.settings.kordirproracxls = desktop;
  out.kraj = proracun_kraj::saved;
  out.spremljeno = target;
  ui.status("otvaram...");
  // The file is already saved, so a failure to open it leaves the outcome at saved. The message
  // then adds where the file was written, so the user can open it by hand.
  if (status st = tools.desktop->open_with_desktop(target); !st.ok()) {
    app::shown_message m = ws.report(st);
    m.text += "\r" + app::where_written(target);
    tools.desktop->show_message(m);
  }
  ui.status("");
  return out;
}

}  // namespace reports
