// "sve" of the PR-RAS window: the whole statement in one run, written into
// sheet 4 of a copy of the workbook "Prorac" and saved in a folder the user
// picks.
//
// The template is "obrasci/Prorac.xlsx" of the program folder or, without
// it, "obrasci/Prorac.xls" (converted first); it is only read. Without
// either nothing is computed. Every section is computed as its button
// computes it (one pass over each year's postings serves them all) and the
// cells of the row table's map written as computed, unrounded: columns D
// and E of the rows summed from accounts and of the zero rows that stand
// for data of the form, and the additional data's current values in
// column D. The workbook's own formulas make the totals, the results and
// the control rows. The copy is saved as "Prorac.xlsx" in the folder
// chosen; a file of that name there is replaced only when the user says so.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/workspace.h"
#include "platform/process.h"
#include "platform/xlsx.h"
#include "reports/prras.h"

namespace reports {

inline constexpr const char* prorac_xlsx = "obrasci/Prorac.xlsx";
inline constexpr const char* prorac_xls = "obrasci/Prorac.xls";

// The template in the program folder: the .xlsx, else the .xls. not_found
// "Nema datoteke " and the .xlsx's path when neither is there.
platform::result<std::string> prorac_template(const app::workspace& ws);

// Every section of the statement, as the window's buttons compute them.
platform::result<section_values> compute_all_sections(app::workspace& ws);

// Writes the values of every section into sheet 4 of `wb` by the cell map
// of aopprras899. Refused before any cell is written when the workbook has
// no sheet 4.
platform::status write_prorac(platform::xlsx::workbook& wb, const statement_values& v);

struct sve_tools {
  // The folder chooser and the messages of the run; opens nothing.
  app::opener* desktop = nullptr;
  // Asks before a file of the same name is replaced.
  app::confirmer* confirm = nullptr;
  // Finds LibreOffice for the .xls template.
  platform::programs* programs = nullptr;
  // The window's status line; may be empty.
  std::function<void(std::string_view)> progress = {};
};

// How a run ended.
enum class sve_kraj {
  failed,     // a message told why; nothing saved
  cancelled,  // no folder chosen: nothing saved, nothing said
  declined,   // the user kept the file there: nothing saved (said so)
  saved,      // saved, "gotovo" shown
};

struct sve_ishod {
  sve_kraj kraj = sve_kraj::failed;
  std::string spremljeno;  // the saved workbook
};

// The run of "sve" over the statement period. Every failure is logged and
// shown through `tools.desktop`; a warning about last year's postings is
// shown before the folder is asked for. All of `tools` must be set.
sve_ishod prras_sve(app::workspace& ws, const sve_tools& tools);

// "ispisi" of the S-PR-RAS window: the same run over the S-PR-RAS
// sections into sheet 10 by the cell map of aopsprras126 (D and E at the
// AOP + 11 and + 12, the loans' current values into D at the AOP + 15).
// It saves the settings before and after the sections are computed, tells
// `tools.progress` how far it is ("radim...0%" to "radim...90%", then
// "gotovo...100%" once saved) and saves the copy as "Prorac" followed by
// the date and time of the folder's choice (YYYYMMDD_HHMMSS) and ".xlsx".
sve_ishod sprras_ispisi(app::workspace& ws, const sve_tools& tools);

}  // namespace reports
