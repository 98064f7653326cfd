/*
 * Sums the open items of a single engine run into one balance per partner, choosing accounts with
 * `na_izvodu`, the test the statement letters apply to their items too.
 */
#include "invoices/statements/salda_izvoda.h"

#include "data/placa_racun.h"
#include "ledger/otv.h"
#include "platform/text.h"

namespace invoices {

using platform::decimal;

bool na_izvodu(strana_izvoda s, std::string_view racun, std::string_view korracpretporez) {
  racun = platform::trim(racun);
  if (s == strana_izvoda::dobavljaci) return racun.starts_with('2');
  return data::naplacuje_izlazni(racun, korracpretporez);
}

platform::result<std::unordered_map<std::string, decimal>> salda_izvoda(app::workspace& ws,
                                                                        strana_izvoda s,
                                                                        platform::date do_) {
  ledger::otv_ulaz u;
  u.kordatdo = do_;
  auto run = ledger::otv(ws, u);
  if (!run) return run.error();
  std::unordered_map<std::string, decimal> out;
  for (const ledger::otvorena_stavka& x : run->stavke) {
    if (!na_izvodu(s, x.racun, ws.settings.korracpretporez)) continue;
    const std::string kod = platform::trimmed(x.skom);
    if (kod.empty()) continue;
    // The sign follows the side, so what is owed comes out positive: a debit of 30 and a credit of
    // 100 give 70 for a supplier and -70 for a customer.
    out[kod] += s == strana_izvoda::dobavljaci ? x.pototv - x.dugotv : x.dugotv - x.pototv;
  }
  return out;
}

}  // namespace invoices
