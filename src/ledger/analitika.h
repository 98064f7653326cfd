// The account totals of a voucher ("zbroj po računima"): for every account
// the voucher posts to, the voucher's debit, credit and balance on it beside
// the debit, credit and balance of all postings on that account in the
// posting table (any voucher, any date), and their print "analitika.html",
// titled "analitički nalog".
//
// All the figures come from one pass over the posting table.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

struct racun_temeljnice {
  std::string racun;                                  // as stored, trailing blanks removed
  platform::decimal duguje, potrazuje;                // the voucher's
  platform::decimal ukupno_duguje, ukupno_potrazuje;  // all postings on the account
  platform::decimal saldo() const { return duguje - potrazuje; }
  platform::decimal ukupno_saldo() const { return ukupno_duguje - ukupno_potrazuje; }
};

// The accounts of voucher `codedok` in ascending order; empty when it has
// no postings.
platform::result<std::vector<racun_temeljnice>> racuni_temeljnice(const app::workspace& ws,
                                                                  const std::string& codedok);

// The list the window `zbrojracuni` shows (`arsaldo`): the account padded to
// the field's width (10), then the six amounts right-aligned in 12
// characters with two decimals after "," and no thousands separators; the
// account as the code.
std::vector<app::pick_row> arsaldo(const std::vector<racun_temeljnice>& racuni);

// The posting grid's button "zbroj po računima": logs
// "TEMELJNICA.zbroj po računima" and gives `arsaldo` of the voucher.
platform::result<std::vector<app::pick_row>> zbroj_po_racunima(const app::workspace& ws,
                                                               const std::string& codedok);

inline constexpr const char* ime_ispisa_analitike = "analitika.html";

// "piši": writes "analitika.html" into the program folder with the title
// `imedok` and the voucher's name `imetem` over its three columns, sets
// `korexcel` and returns the path; the window opens it with
// `korpr_zbrojracuni`.
platform::result<std::string> ispis_analitike(app::workspace& ws, const std::string& codedok,
                                              const std::string& imedok, const std::string& imetem);

}  // namespace ledger
