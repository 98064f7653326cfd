// What every statement fill does with its workbook: the template chosen by
// the user opened (a legacy .xls converted first), the sheets it needs
// checked before anything is written, the table's values written by its
// cell map, and the filled workbook saved as .xlsx.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/date.h"
#include "platform/status.h"
#include "platform/xlsx.h"
#include "reports/row_table.h"
#include "reports/statement.h"

namespace platform {
class programs;
}

namespace reports {

// The message of a fill whose template or target the office suite holds
// open.
extern const char* const obrazac_otvoren;

// What a template chooser offers: workbooks of the two formats a fill
// reads, nothing that carries macros.
extern const char* const odabir_obrasca;

// Opens the chosen template: refused (obrazac_otvoren) while the office
// suite has it open; an .xls is converted into `temp_folder` first (the
// converted copy is what is opened; the chosen file is only read).
platform::result<platform::xlsx::workbook> open_template(platform::env& e,
                                                         platform::programs& progs,
                                                         const std::string& chosen,
                                                         const std::string& temp_folder);

// Refuses a workbook lacking one of the sheets (by position) a fill
// writes, naming the first one missing, before any cell is written.
platform::status require_sheets(const platform::xlsx::workbook& wb,
                                std::initializer_list<int> sheets);

// A date as the workbooks' text cells hold it: dd/mm/yyyy, blanks in place
// of the digits for no date.
std::string workbook_date_text(platform::date d);

// Where a filled workbook goes when it is saved over the chosen file: the
// file itself, or for an .xls the .xlsx beside it.
std::string xlsx_target(const std::string& chosen);

// Writes the value columns `columns` of `values` into the cells the table's
// map names (rounded as it says), in the map's order; `caption` is told of
// each caption the map shows, just before its cell is written or once it
// is, `before` of each breadcrumb the map sets before its cell is written.
// Stops at the first cell that cannot be written.
platform::status write_cells(platform::xlsx::workbook& wb, const row_table& t,
                             const statement_values& values, std::initializer_list<int> columns,
                             const std::function<void(std::string_view)>& caption = {},
                             const std::function<void(std::string_view)>& before = {});

// Saves the filled workbook as `target`: refused (obrazac_otvoren) while
// the office suite has the target open.
platform::status save_filled(platform::env& e, platform::xlsx::workbook& wb,
                             const std::string& target);

}  // namespace reports
