/*
 * Fills two sheets of a workbook, one per row table, with sixteen columns each: twelve months and,
 * after every third, a running total from the start of the year. The selection in the workspace
 * becomes a pass request, one scan of the postings gives totals split by month, and these are
 * resolved into values for both tables before any cell is written. Failures come back as a status
 * at the first step that meets one, so cells set before it stay set in the workbook object.
 */
#include "reports/lika.h"

#include <string>

#include "platform/text.h"
#include "reports/chosen_workbook.h"
#include "reports/workbook_fill.h"

namespace reports {

const row_table& likaprihodi41() { return *find_row_table("likaprihodi41"); }
const row_table& likarashodi() { return *find_row_table("likarashodi"); }

using platform::decimal;
using platform::status;

// Reads the leading digits of the trimmed text and stops at the first other character: "2024."
// gives 2024, while empty text or text that starts with a letter gives 0. The cap at 100000 keeps
// a long run of digits from overflowing the int.
int lika_year(std::string_view korgodina) {
  const std::string_view t = platform::trim(korgodina);
  int godina = 0;
  for (size_t i = 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
    godina = std::min(godina * 10 + (t[i] - '0'), 100000);
  return godina;
}

namespace {

// The months of a column and its cumulative columns, in their order.
void fill_columns(const row_table& t, const statement_totals& totals, statement_values& v) {
  for (int m = 1; m <= 12; ++m) {
    // Must come before the sums below, which read this month's column back from `v`.
    resolve(t, totals.part(static_cast<size_t>(m)), false, lika_month_column(m), v);
    if (m % 3 != 0) continue;
    const int q = m / 3, cumulative = lika_quarter_column(q);
    for (const row_def& r : t.rows) {
      // A running total builds on the one before it, so the quarters have to be filled in
      // ascending order. For m = 6, q is 2: the total of months 1 to 3 plus months 4, 5 and 6.
      decimal sum = q > 1 ? v.get(r.aop, lika_quarter_column(q - 1)) : decimal();
      for (int k = m - 2; k <= m; ++k) sum += v.get(r.aop, lika_month_column(k));
      v.set(r.aop, cumulative, sum);
    }
  }
}

// The captions of the sixteen columns in `row`: the year over a month, the
// months it adds and the year over a cumulative column.
status captions(platform::xlsx::workbook& wb, int sheet, int row, std::string_view korgodina) {
  static const char* const letters = "CDEFGHIJKLMNOPQR";
  static const char* const cumulative[] = {"1-3/", "1-6/ ", "1-9/ ", "1-12/ "};
  for (int c = 1; c <= 16; ++c) {
    // Every fourth column is cumulative: c = 8 takes cumulative[1] and lands in column J, so the
    // year 2024 reads "1-6/ 2024".
    std::string text = c % 4 == 0 ? std::string(cumulative[c / 4 - 1]) : std::string();
    text += korgodina;
    const std::string cell = std::string(1, letters[c - 1]) + std::to_string(row);
    if (status st = wb.set_text(sheet, cell, text); !st.ok()) return st;
  }
  return {};
}

status texts(platform::xlsx::workbook& wb, int sheet,
             std::initializer_list<std::pair<const char*, std::string_view>> cells) {
  for (const auto& [cell, text] : cells)
    if (status st = wb.set_text(sheet, cell, platform::trim(text)); !st.ok()) return st;
  return {};
}

status write_columns(platform::xlsx::workbook& wb, const row_table& t, const statement_values& v) {
  for (int c = 1; c <= 16; ++c)
    if (status st = write_cells(wb, t, v, {c}); !st.ok()) return st;
  return {};
}

}  // namespace

platform::result<lika_values> lika_compute(const app::workspace& ws, pass_request request) {
  // These four fields are set here whatever the caller put in them; the period, units, positions
  // and threads of the request are kept.
  request.godina = lika_year(ws.settings.korgodina);
  request.by_month = true;
  request.closing = closing_rule::both;
  request.grupe.clear();
  const row_table* tables[] = {&likaprihodi41(), &likarashodi()};
  auto totals = scan(ws, tables, request);
  if (!totals) return totals.error();
  lika_values out;
  fill_columns(likaprihodi41(), *totals, out.prihodi);
  fill_columns(likarashodi(), *totals, out.rashodi);
  return out;
}

status lika(const app::workspace& ws, platform::xlsx::workbook& wb, int threads) {
  app::breadcrumb mrvica(ws, "lika.start.");
  const row_table& prihodi = likaprihodi41();
  const row_table& rashodi = likarashodi();
  // Checked ahead of the scan, so a workbook without the needed sheets is turned down before the
  // postings are read.
  if (status st = require_sheets(wb, {prihodi.map->sheet, rashodi.map->sheet}); !st.ok()) return st;
  pass_request request;
  request.od = ws.period.datodp;
  request.to = ws.period.datdop;
  request.jedinice = choice::of(ws.iis);
  request.pozicije = choice::of(ws.iis1);
  request.threads = threads;
  auto v = lika_compute(ws, request);
  if (!v) return v.error();

  const settings::record& k = ws.settings;
  const int s1 = prihodi.map->sheet, s3 = rashodi.map->sheet;
  if (status st = texts(wb, s1, {{"B2", k.korime1}, {"B3", k.korime2}}); !st.ok()) return st;
  if (status st = captions(wb, s1, 6, k.korgodina); !st.ok()) return st;
  if (status st = write_columns(wb, prihodi, v->prihodi); !st.ok()) return st;
  const std::string kraj =
      ws.period.datdo.empty() ? std::string() : workbook_date_text(ws.period.datdo);
  if (status st = texts(
          wb, s1, {{"B43", kraj}, {"B44", k.korkontakt}, {"B45", k.kortel}, {"B46", k.kordisa}});
      !st.ok())
    return st;

  if (status st = texts(wb, s3, {{"B3", k.korime1}, {"B4", k.korime2}}); !st.ok()) return st;
  if (status st = captions(wb, s3, 7, k.korgodina); !st.ok()) return st;
  if (status st = write_columns(wb, rashodi, v->rashodi); !st.ok()) return st;
  // Reached only when both sheets are filled; an early return leaves just the start mark.
  mrvica.ostavi("lika.end.");
  return {};
}

proracun_ishod tablica_lika(app::workspace& ws, const proracun_tools& tools) {
  return fill_chosen_workbook(
      ws, tools, [&](platform::xlsx::workbook& wb) { return lika(ws, wb, tools.threads); });
}

}  // namespace reports
