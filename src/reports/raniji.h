// The statements window's "Proračun, raniji obrasci": the balance sheet and
// PR-RAS of a budget user in the earlier layouts of the statement workbook,
// written into the workbook the user picks, saved beside it and opened.
//
// One run (the frame of reports/chosen_workbook.h): the sheets it needs are
// checked before anything is written; both statements are computed for the
// statement period over this year's postings and for the same days a year
// earlier over last year's (one pass over each year's postings serves
// both); unless `kornebil` the older balance sheet goes into sheet 5
// (aopbil310): column D the prior year (unless `kornelani`), column E the
// period, every row the absolute value of its debit less credit without the
// closing of the cards "zaključak", in whole units; then PR-RAS goes into
// sheet 4 (aopizrprras) without either closing voucher: column D the prior
// year (unless `kornelani`), column E the period, the loan rows 968 to 975
// of the period alone into D985 to D992 (unless `kornelani`), the stock
// rows 277 and 278 written 0, in whole units. Where last year's postings
// are looked for is shown before they are read; the opening-balance test
// of the cash rows asks each year's own voucher headers. The workbook's
// own formulas make the totals.
//
// The selection of units and positions stays in this program's memory and
// the program's current folder is never changed.
#pragma once

#include <string>

#include "app/workspace.h"
#include "reports/ras.h"
#include "reports/row_table.h"

namespace reports {

// What the run shows before last year's postings are read: the table it
// looks for, said as such.
inline std::string lanjski_promet_poruka(const std::string& put) {
  return "Knjiženja prošle godine čitam iz tablice:\r" + put;
}

// The row tables of the older balance sheet and the earlier PR-RAS.
const row_table& aopbil310();
const row_table& aopizrprras();

// The run over the statement period and the selections `ws.iis` and
// `ws.iis1`. Sets `kordirproracxls` to the chosen workbook's folder;
// leaves `korputlane` trimmed and ending in a separator. Every failure is
// logged and shown through `tools.desktop`, the status then reads "nije
// spremljeno" and nothing is opened. `tools.ui`, `tools.desktop` and
// `tools.programs` must be set (`tools.confirm` and `tools.desktop_dir` are
// not used).
proracun_ishod raniji_obrasci(app::workspace& ws, const proracun_tools& tools);

}  // namespace reports
