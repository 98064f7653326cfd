// The county monthly table, "tablica za Rozed izodevo zadivade" of the
// statements window: the revenues and receipts (sheet 1, row table
// likaprihodi41) and the expenditures and outlays (sheet 3, row table
// likarashodi) of the working year month by month, written into the
// county's workbook that the user picks, saved beside it and opened.
//
// The postings are those of the statement period, of the ticked units and
// positions (the "***" rows standing for an empty code), dated in the
// working year `korgodina` (its leading digits; none: no posting counts),
// without the closing vouchers "klase 3-8" and "zaključak". One pass over
// them totals both sheets by month and account. Each sheet's columns C to R
// are the months 1 to 3, 1-3 together, the months 4 to 6, 1-6, 7 to 9, 1-9,
// 10 to 12 and the whole year; a cumulative column adds the unrounded values
// of the columns before it (on sheet 3 rows 63 to 65 thus add the absolute
// monthly values), and every cell is written once, in whole units, halves
// away from zero, column by column from C to R. The selection stays in this
// program's memory: nothing is marked in the postings tables.
#pragma once

#include <string_view>

#include "app/workspace.h"
#include "platform/status.h"
#include "platform/xlsx.h"
#include "reports/ras.h"
#include "reports/row_table.h"
#include "reports/statement.h"

namespace reports {

// The row tables of the two sheets.
const row_table& likaprihodi41();
const row_table& likarashodi();

// The value column (1 to 16 for the sheet columns C to R) of month m, 1 to
// 12, and of the cumulative column after quarter q, 1 to 4.
constexpr int lika_month_column(int m) { return m + (m - 1) / 3; }
constexpr int lika_quarter_column(int q) { return 4 * q; }

// The working year as the county table takes it: the leading digits of
// `korgodina`, blanks aside; 0 (a year no posting has) without any.
int lika_year(std::string_view korgodina);

struct lika_values {
  statement_values prihodi;  // sheet 1, rows 7 to 41
  statement_values rashodi;  // sheet 3, rows 8 to 67
};

// The sixteen columns of both sheets over the postings of `request`'s
// period and selection (its year, month split and closing vouchers set
// here), from one pass. Errors: those of scan().
platform::result<lika_values> lika_compute(const app::workspace& ws, pass_request request);

// The fill of the chosen workbook: a workbook without sheet 1 or 3 is
// refused before anything is written; then sheet 1 (B2 and B3 the trimmed
// `korime1` and `korime2`, the captions of row 6, the values of rows 7 to
// 41, the footer B43 to B46: `datdo` as dd/mm/yyyy, `korkontakt`, `kortel`,
// `kordisa`) and sheet 3 (B3 and B4, the captions of row 7, the values of
// rows 8 to 67). The captions are text: the year in the month columns,
// "1-3/", "1-6/ ", "1-9/ " and "1-12/ " followed by it in F, J, N and R.
// The breadcrumb reads "lika.start." while it runs and "lika.end." once
// done. Nothing is saved.
platform::status lika(const app::workspace& ws, platform::xlsx::workbook& wb, int threads = 0);

// The button's run over the statement period and the selections `ws.iis`
// and `ws.iis1`, in the frame of chosen_workbook.h: saved beside the chosen
// workbook (filled_beside) and opened; `kordirproracxls` set to its folder.
proracun_ishod tablica_lika(app::workspace& ws, const proracun_tools& tools);

}  // namespace reports
