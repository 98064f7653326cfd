/*
 * Carries a statement from a chosen template to a saved workbook. `open_template` yields a
 * workbook in memory, `write_cells` puts the values into it, and `save_filled` writes it out;
 * `require_sheets` belongs before the writing and `xlsx_target` names the result of an old-format
 * template. Failures come back as a status, for the caller to show.
 */
#include "reports/workbook_fill.h"

#include <algorithm>

#include "platform/process.h"
#include "platform/text.h"

namespace reports {

using platform::error_kind;
using platform::status;

const char* const obrazac_otvoren = "Ne mogu popuniti obrazac jer je otvoren.";
const char* const odabir_obrasca = "Obrasci (*.xls *.xlsx)";

namespace {

// The case of the extension does not matter: "A.XLS" counts, "a.xlsx" does not.
bool ends_with_xls(const std::string& path) {
  return platform::ascii_lower(platform::file_name(path)).ends_with(".xls");
}

}  // namespace

platform::result<platform::xlsx::workbook> open_template(platform::env& e,
                                                         platform::programs& progs,
                                                         const std::string& chosen,
                                                         const std::string& temp_folder) {
  if (platform::xlsx::is_open_elsewhere(e, chosen))
    return status(error_kind::locked, obrazac_otvoren, chosen);
  std::string path = chosen;
  // An .xls is converted into the temporary folder first and the converted file is opened in its
  // place.
  if (ends_with_xls(chosen)) {
    status st = e.make_dirs(temp_folder);
    if (!st.ok()) return st;
    auto converted = platform::xlsx::convert_xls(progs, e, chosen, temp_folder);
    if (!converted) return converted.error();
    path = *converted;
  }
  return platform::xlsx::workbook::open(path);
}

// Sheets count from 1: with three sheets, 3 passes and 4 is refused.
status require_sheets(const platform::xlsx::workbook& wb, std::initializer_list<int> sheets) {
  for (int n : sheets)
    if (n > wb.sheet_count())
      return status(error_kind::invalid_input,
                    "Obrazac nema " + std::to_string(n) + ". list (ima ih " +
                        std::to_string(wb.sheet_count()) + "); ništa nije upisano.");
  return {};
}

// 20240331 becomes "31/03/2024"; an empty date keeps the slashes with blanks between them.
std::string workbook_date_text(platform::date d) {
  if (d.empty()) return "  /  /    ";
  const std::string s = d.dtos();  // YYYYMMDD
  return s.substr(6, 2) + "/" + s.substr(4, 2) + "/" + s.substr(0, 4);
}

std::string xlsx_target(const std::string& chosen) {
  if (!ends_with_xls(chosen)) return chosen;
  return chosen.substr(0, chosen.size() - 4) + ".xlsx";
}

// For each cell in the wanted columns the order is crumbs, captions marked `before`, the number,
// then the other captions. A caption or crumb with column 0 fits whichever column is written. The
// first failed cell ends the run, and the cells before it stay changed in `wb`. A table without a
// map writes nothing and succeeds.
status write_cells(platform::xlsx::workbook& wb, const row_table& t, const statement_values& values,
                   std::initializer_list<int> columns,
                   const std::function<void(std::string_view)>& caption,
                   const std::function<void(std::string_view)>& before) {
  if (!t.map) return {};
  auto tell = [&](const cell_ref& c, bool ahead) {
    if (caption)
      for (const caption_def& k : t.map->captions)
        if (k.before == ahead && k.aop == c.aop && (k.column == 0 || k.column == c.column))
          caption(k.text);
  };
  for (const cell_ref& c : t.cells()) {
    if (std::find(columns.begin(), columns.end(), c.column) == columns.end()) continue;
    if (before)
      for (const caption_def& k : t.map->crumbs)
        if (k.aop == c.aop && (k.column == 0 || k.column == c.column)) before(k.text);
    tell(c, true);
    status st = wb.set_number(t.map->sheet, std::string(c.letter) + std::to_string(c.row),
                              written_value(t, values.get(c.aop, c.column)));
    if (!st.ok()) return st;
    tell(c, false);
  }
  return {};
}

status save_filled(platform::env& e, platform::xlsx::workbook& wb, const std::string& target) {
  // Asked again at saving, since the target can be another file than the template and may have
  // been opened meanwhile.
  if (platform::xlsx::is_open_elsewhere(e, target))
    return status(error_kind::locked, obrazac_otvoren, target);
  return wb.save(e, target);
}

}  // namespace reports
