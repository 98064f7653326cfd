// The statements window's consolidated PR-RAS workbooks: the current-period
// PR-RAS of groups of units side by side, one column of the first sheet of
// the workbook the user picks for each group. "konsolidacijski PR-RAS
// (Rerad)" fills four groups and the organisation's header block,
// "konsolidacijski PR-RAS, 7 grupa" seven groups and "konsolidacijski
// PR-RAS, 3 grupe" three, each by its own cell map of the rows of
// aopprras995; "konsolidacijski PR-RAS, 4 grupe (stari obrazac)" four
// groups by the numbering of the PR-RAS statement (aopprras899sdz) in its
// rows 14 to 435 and by that of aopprras995 (aopprras995sdz) from row 438
// on.
//
// Group g is the units of the register whose consolidation group `kons` is
// g + 1 (units marked deleted belong to none; one of an empty code stands
// for the postings without a unit); its postings are those whose unit is
// one of them, dated in the statement period, of every voucher (the
// closing ones too); the ticks of the window count for nothing. One pass
// over the postings serves all the groups. The values go into the groups'
// columns from D in whole units, zeros written; the workbook's own formulas
// make the totals.
//
// A template from the program's own folder "obrasci" is saved on the
// desktop under the workbook's own name ("prras_sdz.xlsx" and the like; the
// next chooser then opens there); any other workbook is saved over the
// chosen file (an .xls as the .xlsx beside it). The target is refused while
// the office suite holds it open, before anything is written; a save that
// fails is told and nothing is opened.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"
#include "platform/xlsx.h"
#include "reports/chosen_workbook.h"
#include "reports/ras.h"
#include "reports/row_table.h"
#include "reports/statement.h"

namespace reports {

// The rows of the consolidated sheets, with the cell map of four groups;
// the same rows with the maps of seven and of three groups.
const row_table& aopprras995();
const row_table& aopprras995pgz();
const row_table& aopprras995gradri();
const row_table& aopprras899sdz();
const row_table& aopprras995sdz();

// The desktop files of templates taken from the program's own folder.
inline constexpr const char* prras_sdz = "prras_sdz.xlsx";
inline constexpr const char* prras_7_grupa = "prras_7_grupa.xlsx";
inline constexpr const char* prras_3_grupe = "prras_3_grupe.xlsx";
inline constexpr const char* prras_4_grupe_stari = "prras_4_grupe_stari.xlsx";

// The unit codes of the consolidation groups 1 to `groups`: group g holds
// the live units whose `kons` is g + 1, in the register's order.
platform::result<std::vector<std::vector<std::string>>> consolidation_groups(app::workspace& ws,
                                                                            int groups);

// The values of the rows of `t` for the groups, group g in value column
// g + 1, from one pass over the postings of the period `od` to `to` (every
// voucher counted); with `u`, the values of its rows into `more` from the
// same pass. Errors: those of the pass.
platform::status consolidated_values(app::workspace& ws, const row_table& t,
                                     const std::vector<std::vector<std::string>>& groups,
                                     const platform::date& od, const platform::date& to,
                                     statement_values& values, int threads = 0,
                                     const row_table* u = nullptr,
                                     statement_values* more = nullptr);

// The seven header cells of column B: the organisation's name and address,
// place, telephone, OIB, head of accounting, e-mail and the period.
platform::status write_sdz1_header(platform::xlsx::workbook& wb, const settings::record& k,
                                   const platform::date& od, const platform::date& to);

// The run of the button over the statement period `ws.period.datodp` to
// `datdop`. Sets `kordirproracxls` to the chosen workbook's folder and,
// once saved on the desktop, to the desktop. Every failure is logged and
// shown through `tools.desktop`; the status then reads "nije spremljeno"
// and nothing is opened. `tools.ui`, `tools.confirm` (before a desktop
// file of the same name is replaced), `tools.desktop` and `tools.programs`
// must be set.
proracun_ishod sdz1(app::workspace& ws, const proracun_tools& tools);

// The same run for seven groups (columns D to J, "prras_7_grupa.xlsx") and
// for three (columns D to F, "prras_3_grupe.xlsx"), without the header
// block.
proracun_ishod pgz(app::workspace& ws, const proracun_tools& tools);
proracun_ishod gradri(app::workspace& ws, const proracun_tools& tools);
// The older four-group workbook ("prras_4_grupe_stari.xlsx"), without the
// header block.
proracun_ishod sdz(app::workspace& ws, const proracun_tools& tools);

}  // namespace reports
