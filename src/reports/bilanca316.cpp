#include "reports/bilanca316.h"

#include "app/workspace.h"
#include "reports/last_year.h"
#include "reports/workbook_fill.h"

namespace reports {

namespace layouts {
extern const row_table aopbilanca316;
}

const row_table& aopbilanca316() { return layouts::aopbilanca316; }

platform::result<bilanca316_result> izracunaj_bilancu316(app::workspace& ws,
                                                         const bilanca316_input& in) {
  const row_table& t = aopbilanca316();
  bilanca316_result out;
  // 29 February of a prior year is 28 February.
  out.datodplane = in.datodp.with_year(in.datodp.year() - 1);
  out.datdoplane = in.datdop.with_year(in.datdop.year() - 1);

  pass_spec spec;
  spec.jedinice = in.jedinice;
  spec.pozicije = in.pozicije;
  spec.threads = in.threads;

  last_year lani = open_last_year(ws, false);
  out.warning = lani.warning;
  if (lani.promet) {
    pass_spec prior = spec;
    prior.od = out.datodplane;
    prior.to = out.datdoplane;
    prior.postings = lani.promet;
    platform::status st = compute_column(ws, t, prior, 1, out.values);
    if (st.ok()) {
      out.lani = true;
    } else {
      out.values.clear(1);
      out.warning = st.message() + " (" + lani.promet->path() + "); u stupac prošle godine " +
                    "upisuju se nule.";
    }
  }
  spec.od = in.datodp;
  spec.to = in.datdop;
  platform::status st = compute_column(ws, t, spec, 2, out.values);
  if (!st.ok()) return st;
  return out;
}

platform::status upisi_bilancu316(platform::xlsx::workbook& wb, const bilanca316_result& r,
                                  bool kornelani) {
  const row_table& t = aopbilanca316();
  platform::status st = require_sheets(wb, {t.map->sheet});
  if (!st.ok()) return st;
  if (kornelani) return write_cells(wb, t, r.values, {2});
  return write_cells(wb, t, r.values, {1, 2});
}

}  // namespace reports
