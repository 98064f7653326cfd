/*
 * Fills a copy of the "Prorac" workbook with a whole statement and saves it where the user
 * chooses. Both public runs go through fill_prorac and differ only in the prorac_form they pass:
 * the row table, its sections and whether the S-PR-RAS extras apply. The order is period,
 * template, computation, cells, folder, save, so the cheap checks come before the postings are
 * read. The cells are filled in the opened workbook before the folder is asked for, and
 * save_filled comes last, so a run that stops earlier leaves no workbook at the target.
 */
#include "reports/prras_workbook.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/removed_folder.h"
#include "platform/text.h"
#include "reports/workbook_fill.h"

namespace reports {

using platform::error_kind;
using platform::status;

platform::result<std::string> prorac_template(const app::workspace& ws) {
  platform::env& e = ws.env();
  const std::string xlsx = platform::join_path(ws.program_dir(), prorac_xlsx);
  if (e.exists(xlsx)) return xlsx;
  const std::string xls = platform::join_path(ws.program_dir(), prorac_xls);
  if (e.exists(xls)) return xls;
  return status(error_kind::not_found, "Nema datoteke " + xlsx);
}

platform::result<section_values> compute_all_sections(app::workspace& ws) {
  return compute_sections(ws, prras_sections());
}

// Only columns 1 and 2 go into the workbook; the index in column 3 is left out.
status write_prorac(platform::xlsx::workbook& wb, const statement_values& v) {
  const row_table& t = aopprras899();
  if (status st = require_sheets(wb, {t.map->sheet}); !st.ok()) return st;
  return write_cells(wb, t, v, {1, 2});
}

namespace {

// What tells one statement's workbook run from the other's.
struct prorac_form {
  // The table and the span are borrowed, not owned, so both must outlive the run. The callers pass
  // the tables and arrays that the accessor functions return by reference.
  const row_table* table;
  std::span<const prras_section> sections;
  bool s_prras;  // settings saved, progress told, the file name stamped
};

// 5 March 2024 at 14:07:09 gives "Prorac20240305_140709.xlsx". The fixed widths make the names
// sort by time.
std::string stamped_name(const platform::date_time& at) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "Prorac%04d%02d%02d_%02d%02d%02d.xlsx", at.day.year(),
                at.day.month(), at.day.day(), at.time.hour, at.time.minute, at.time.second);
  return buf;
}

// `out.kraj` starts as failed, so the early returns for an empty period or an absent template
// report a failure after showing their own message, without going through `failed`.
sve_ishod fill_prorac(app::workspace& ws, const sve_tools& tools, const prorac_form& form) {
  platform::env& e = ws.env();
  sve_ishod out;
  auto tell = [&](const std::string& text) { tools.desktop->show_message({text, "", false}); };
  auto progress = [&](std::string_view text) {
    if (form.s_prras && tools.progress) tools.progress(text);
  };
  auto failed = [&](const status& st) {
    tools.desktop->show_message(ws.report(st));
    out.kraj = sve_kraj::failed;
    return out;
  };
  if (ws.period.datodp.empty() || ws.period.datdop.empty()) {
    tell("Razdoblje nije upisano: upišite datume od: i do:.");
    return out;
  }
  // Without the template nothing is computed.
  auto tpl = prorac_template(ws);
  if (!tpl) {
    tell(tpl.error().message());
    return out;
  }
  if (form.s_prras) {
    if (status st = ws.save_settings(); !st.ok()) return failed(st);
    progress("radim...0%");
  }
  // The callback runs only when last year's postings are there; without them the progress goes
  // from 0% straight to 33%.
  auto values = compute_sections(ws, form.sections, [&] {
    progress("radim...10%");
    progress("radim...20%");
  });
  if (!values) return failed(values.error());
  if (form.s_prras) {
    // The folder of last year as the sections left it.
    if (status st = ws.save_settings(); !st.ok()) return failed(st);
    progress("radim...33%");
    progress("radim...50%");
    progress("radim...62%");
  }
  // The warning does not stop the run: the workbook is still filled, with last year's column at 0.
  if (!values->warning.empty()) tell(values->warning);

  auto folder = app::scratch_folder(e, "prorac");
  if (!folder) return failed(folder.error());
  // Declared before the workbook and therefore destroyed after it, so the folder guard outlasts
  // the workbook opened from it on every return path.
  const platform::removed_folder converted(e, *folder);
  auto wb = open_template(e, *tools.programs, *tpl, converted.path());
  if (!wb) return failed(wb.error());
  const row_table& t = *form.table;
  // A workbook without the sheet is refused here, before its first cell is written.
  if (status st = require_sheets(*wb, {t.map->sheet}); !st.ok()) return failed(st);
  if (status st = write_cells(*wb, t, values->values, {1, 2}, progress); !st.ok())
    return failed(st);

  // Cancelled: nothing saved and nothing said.
  std::optional<std::string> chosen = tools.desktop->choose_folder("", "", "");
  // A blank choice counts as no choice; joined to the file name it would not name a folder the
  // user picked.
  if (!chosen || platform::trim(*chosen).empty()) {
    out.kraj = sve_kraj::cancelled;
    return out;
  }
  const std::string name = form.s_prras ? stamped_name(e.now()) : "Prorac.xlsx";
  const std::string target = platform::join_path(*chosen, name);
  // The template is only read: its own folder gets no filled copy over it.
  std::error_code same_error;
  // Compares the files themselves, not the spelling of the paths, so a link or another route to
  // the template's folder is caught too. A target that does not exist yet makes the call return
  // false through `same_error` instead of throwing, and the run goes on. This must precede the
  // replace question, or a yes there could overwrite the template.
  if (std::filesystem::equivalent(target, *tpl, same_error)) {
    tell(name + " se ne sprema preko obrasca u mapi obrasci: izaberite drugu mapu.");
    out.kraj = sve_kraj::declined;
    return out;
  }
  if (e.exists(target) && !tools.confirm->da_ne("Datoteka " + platform::file_name(target) +
                                                       " već postoji. Zamijeniti?")) {
    tell(name + " nije spremljen.");
    out.kraj = sve_kraj::declined;
    return out;
  }
  if (status st = save_filled(e, *wb, target); !st.ok()) return failed(st);
  out.kraj = sve_kraj::saved;
  // Set only after a successful save, so the path is empty for every other outcome.
  out.spremljeno = target;
  if (form.s_prras)
    progress("gotovo...100%");
  else
    tell("gotovo");
  return out;
}

}  // namespace

sve_ishod prras_sve(app::workspace& ws, const sve_tools& tools) {
  return fill_prorac(ws, tools, {&aopprras899(), prras_sections(), false});
}

sve_ishod sprras_ispisi(app::workspace& ws, const sve_tools& tools) {
  return fill_prorac(ws, tools, {&aopsprras126(), sprras_sections(), true});
}

}  // namespace reports
