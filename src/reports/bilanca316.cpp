/*
 * Computes two columns of a statement's row table, last year's and the current period's, and
 * writes them into a workbook sheet. Both passes fill the same `values`, which `upisi_bilancu316`
 * then reads.
 */
#include "reports/bilanca316.h"

#include "app/workspace.h"
#include "reports/last_year.h"
#include "reports/workbook_fill.h"

namespace reports {

namespace layouts {
extern const row_table aopbilanca316;
}

// The lookup result is dereferenced at once, so the name must match a known table.
const row_table& aopbilanca316() { return *find_row_table("aopbilanca316"); }

platform::result<bilanca316_result> izracunaj_bilancu316(app::workspace& ws,
                                                         const bilanca316_input& in) {
  const row_table& t = aopbilanca316();
  bilanca316_result out;
  pass_request request;
  request.od = in.datodp;
  request.to = in.datdop;
  request.jedinice = in.jedinice;
  request.pozicije = in.pozicije;
  request.threads = in.threads;
  const column_target one[] = {{&t, &out.values}};
  prior_columns prior = compute_prior_columns(ws, one, request);
  out.datodplane = prior.datodplane;
  out.datdoplane = prior.datdoplane;
  out.lani = prior.lani;
  out.warning = prior.warning;
  // Just this pass can fail the call; trouble with last year was already stored as `warning`.
  platform::status st = compute_columns(ws, one, request, 2);
  if (!st.ok()) return st;
  return out;
}

platform::status upisi_bilancu316(platform::xlsx::workbook& wb, const bilanca316_result& r,
                                  bool kornelani) {
  const row_table& t = aopbilanca316();
  platform::status st = require_sheets(wb, {t.map->sheet});
  if (!st.ok()) return st;
  // Column 1 is left out here, so those workbook cells are not written.
  if (kornelani) return write_cells(wb, t, r.values, {2});
  return write_cells(wb, t, r.values, {1, 2});
}

}  // namespace reports
