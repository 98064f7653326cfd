// The statements window's consolidated PR-RAS workbooks: the current-period
// PR-RAS of groups of units side by side, one column of the first sheet of
// the workbook the user picks for each group. Each is the fill of a row
// table's own button (its `fill` of kind consolidated): the table's cell map
// gives one value column to each group, the fill its button's caption, the
// desktop name of the workbook, the status texts shown before each group's
// column, whether the organisation's header block is written, and the table
// whose rows each column takes below the table's own from the same pass.
// "konsolidacijski PR-RAS (Rerad)" fills four groups and the header block
// (aopprras995), "konsolidacijski PR-RAS, 7 grupa" seven groups and
// "konsolidacijski PR-RAS, 3 grupe" three, each by its own cell map of the
// rows of aopprras995; "konsolidacijski PR-RAS, 4 grupe (stari obrazac)"
// four groups by the numbering of the PR-RAS statement (aopprras899sdz) in
// its rows 14 to 435 and by that of aopprras995 (aopprras995sdz) from row
// 438 on.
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
// next chooser then opens there); any other workbook is saved beside the
// chosen file under a name of its own (filled_beside). The target is refused while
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

// The unit codes of the consolidation groups 1 to `groups`: group g holds
// the live units whose `kons` is g + 1, in the register's order.
platform::result<std::vector<std::vector<std::string>>> consolidation_groups(
    const app::workspace& ws, int groups);

// The values of the rows of `t` for the groups, group g in value column
// g + 1, from one pass over the postings of the period `od` to `to` (every
// voucher counted); with `u`, the values of its rows into `more` from the
// same pass. Errors: those of the pass.
platform::status consolidated_values(const app::workspace& ws, const row_table& t,
                                     const std::vector<std::vector<std::string>>& groups,
                                     const platform::date& od, const platform::date& to,
                                     statement_values& values, int threads = 0,
                                     const row_table* u = nullptr,
                                     statement_values* more = nullptr);

// The seven header cells of column B of sheet `sheet`: the organisation's
// name and address, place, telephone, OIB, head of accounting, e-mail and
// the period.
platform::status write_sdz1_header(platform::xlsx::workbook& wb, int sheet,
                                   const settings::record& k, const platform::date& od,
                                   const platform::date& to);

// The run of the button of `t` (a table whose fill is consolidated; its
// value columns the groups) over the statement period `ws.period.datodp`
// to `datdop`. Sets `kordirproracxls` to the chosen workbook's folder and,
// once saved on the desktop, to the desktop. Every failure is logged and
// shown through `tools.desktop`; the status then reads "nije spremljeno"
// and nothing is opened. `tools.ui`, `tools.confirm` (before a desktop
// file of the same name is replaced), `tools.desktop` and `tools.programs`
// must be set.
proracun_ishod consolidated(app::workspace& ws, const proracun_tools& tools, const row_table& t);

// The run of the button of table `t`, by the kind of its fill (a table
// without a fill runs nothing).
proracun_ishod table_fill(app::workspace& ws, const proracun_tools& tools, const row_table& t);

}  // namespace reports
