/*
 * Totals debit and credit by account in one shared pass over the postings, then merges the totals
 * found into the caller's map. Slot 0 of each entry counts every date, slot 1 only the dates of
 * the period. Nothing reaches the map until the whole pass has succeeded.
 */
#include "data/account_sums.h"

#include "data/posting_pass.h"

namespace data {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

status sum_postings_by_account(dbf::table& promet, const std::optional<date_range>& period,
                               sums_by_account& out, int threads) {
  const dbf::layout& l = promet.fields();
  const int racun = l.find("racun"), datum = l.find("datum");
  auto amounts = posting_amounts::of(l);
  if (racun < 0 || !amounts || (period && datum < 0))
    return status(error_kind::invalid_input,
                  "Tablica promet nema polja računa, datuma i iznosa koja su potrebna za salda.",
                  promet.path());
  out.debit_scale = amounts->debit_scale();
  out.credit_scale = amounts->credit_scale();
  // Dates compare as their stored text (YYYYMMDD); an empty end is open.
  std::string from, to;
  if (period) {
    if (!period->from.empty()) from = period->from.dtos();
    if (!period->to.empty()) to = period->to.dtos();
  }
  // Without a period a missing datum gives index -1, so the layout is not asked for it; the 0 is
  // never read.
  const int o_racun = l[racun].offset, o_datum = period ? l[datum].offset : 0;
  posting_pass<2> pass(*amounts, l[racun].width);
  auto found = pass.run(
      promet, damaged_balance,
      [&](auto& w, const char* rec, uint32_t recno) {
        const posting_amount* a = w.amount(rec, recno);
        if (!a) return false;
        const uint32_t e = w.entry(rec + o_racun);
        w.add(e, 0, *a);
        if (period) {
          std::string_view day(rec + o_datum, 8);
          // Fixed-width digits sort as dates: for 20240101 to 20240131, 20240115 passes and
          // 20240201 fails. A blank date sorts before the digits, so it passes only when the start
          // is open.
          if ((from.empty() || day >= from) && (to.empty() || day <= to)) w.add(e, 1, *a);
        }
        return true;
      },
      threads);
  if (!found) return found.error();
  for (const auto& m : *found) {
    // Adds to an entry already there, so sums left in the map by an earlier call stay in the
    // result.
    account_sums& s = out.by_account[m.code];
    s.all += m.sums[0];
    s.period += m.sums[1];
  }
  return {};
}

}  // namespace data
