// The statements window's non-profit fill, "Neprofitne": PR-RAS-NPF and the
// balance sheet of a non-profit organisation written into the statement
// workbook the user picks, saved beside it and opened.
//
// One run: the workbook is chosen and opened (a legacy .xls converted
// first), the filled copy saved beside it as filled_beside names it and
// refused while the office suite holds that open; the sheets it needs are
// checked before anything is written; both statements are computed for the statement
// period over this year's postings and for the same days a year earlier
// over last year's (one pass over each year's postings serves both, the
// opening-balance test of the prior year by last year's voucher headers);
// PR-RAS-NPF goes into sheet 8 (aopprrasnpf169) and, unless `kornebil`, the
// balance sheet into sheet 9 (aopbilnpf201): column J the prior year
// (unless `kornelani`), column K the period, in whole units. The
// workbook's own formulas make the totals.
//
// The selection of units and positions stays in this program's memory and
// the program's current folder is never changed.
#pragma once

#include <string>

#include "app/workspace.h"
#include "reports/ras.h"
#include "reports/row_table.h"

namespace reports {

// The row tables of the two sheets.
const row_table& aopprrasnpf169();
const row_table& aopbilnpf201();

// The run of "Neprofitne" over the statement period and the selections
// `ws.iis` and `ws.iis1`. Sets `kordirproracxls` to the chosen workbook's
// folder; leaves `korputlane` trimmed and ending in a separator. Every
// failure is logged and shown through `tools.desktop`, the status then
// reads "nije spremljeno" and nothing is opened. `tools.ui`,
// `tools.desktop` and `tools.programs` must be set (`tools.confirm` and
// `tools.desktop_dir` are not used).
proracun_ishod neprofitne(app::workspace& ws, const proracun_tools& tools);

}  // namespace reports
