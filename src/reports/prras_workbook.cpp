#include "reports/prras_workbook.h"

#include <filesystem>
#include <system_error>

#include "platform/removed_folder.h"
#include "platform/text.h"
#include "reports/workbook_fill.h"

namespace reports {

using platform::error_kind;
using platform::status;

platform::result<std::string> prorac_template(app::workspace& ws) {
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

status write_prorac(platform::xlsx::workbook& wb, const statement_values& v) {
  const row_table& t = aopprras899();
  if (status st = require_sheets(wb, {t.map->sheet}); !st.ok()) return st;
  return write_cells(wb, t, v, {1, 2});
}

sve_ishod prras_sve(app::workspace& ws, const sve_tools& tools) {
  platform::env& e = ws.env();
  sve_ishod out;
  auto tell = [&](const std::string& text) { tools.desktop->show_message({text, "", false}); };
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
  auto values = compute_all_sections(ws);
  if (!values) return failed(values.error());
  if (!values->warning.empty()) tell(values->warning);

  auto folder = app::scratch_folder(e, "prorac");
  if (!folder) return failed(folder.error());
  const platform::removed_folder converted(e, *folder);
  auto wb = open_template(e, *tools.programs, *tpl, converted.path());
  if (!wb) return failed(wb.error());
  if (status st = write_prorac(*wb, values->values); !st.ok()) return failed(st);

  // Cancelled: nothing saved and nothing said.
  std::optional<std::string> chosen = tools.desktop->choose_folder("", "", "");
  if (!chosen || platform::trim(*chosen).empty()) {
    out.kraj = sve_kraj::cancelled;
    return out;
  }
  const std::string target = platform::join_path(*chosen, "Prorac.xlsx");
  // The template is only read: its own folder gets no filled copy over it.
  std::error_code same_error;
  if (std::filesystem::equivalent(target, *tpl, same_error)) {
    tell("Prorac.xlsx se ne sprema preko obrasca u mapi obrasci: izaberite drugu mapu.");
    out.kraj = sve_kraj::declined;
    return out;
  }
  if (e.exists(target) && !app::da(*tools.confirm, "Datoteka " + platform::file_name(target) +
                                                       " već postoji. Zamijeniti?")) {
    tell("Prorac.xlsx nije spremljen.");
    out.kraj = sve_kraj::declined;
    return out;
  }
  if (status st = save_filled(e, *wb, target); !st.ok()) return failed(st);
  out.kraj = sve_kraj::saved;
  out.spremljeno = target;
  tell("gotovo");
  return out;
}

}  // namespace reports
