// The financial-management report "izvzafinupr.html" of the statements
// window: for every ticked unit and, within it, every ticked budget position
// the balance of account classes 3 to 8 over the whole of last year's
// postings, this period's credits ("prihodi") and debits ("rashodi"), this
// period's balance and both together; a subtotal per unit (unless its
// prior balance, debits and credits add up to zero) and the grand total.
// The closing vouchers "klase 3-8" and "zaključak" count in neither year.
//
// Each year's postings are read once and totalled by position, account and
// unit; every row is then taken from those totals.
#pragma once

#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "reports/postings.h"

namespace app {
class workspace;
}

namespace reports {

struct finupr_row {
  std::string oj, naziv_oj, mt, naziv_mt;  // UTF-8; the "***" rows have no names
  platform::decimal lani;                  // last year's debit minus credit
  platform::decimal prihodi, rashodi;      // this period's credits and debits

  platform::decimal saldo() const { return rashodi - prihodi; }
  platform::decimal ukupno() const { return lani + saldo(); }
};

struct finupr_unit {
  std::string oj;
  std::vector<finupr_row> retci;  // one per ticked position, in the selection's order
  finupr_row zbroj;               // the unit's sums (no codes)
  // The subtotal row is printed: prior balance + debits + credits is not 0.
  bool pisi_zbroj() const;
};

struct finupr_report {
  platform::date datodp, datdop;
  std::vector<finupr_unit> jedinice;  // the ticked units, in the selection's order
  finupr_row ukupno;
  // The selected postings without a date, of this period's year and of
  // last year: in no row.
  figures bez_datuma, bez_datuma_lani;
  // Last year's file exists but cannot be read: the message naming it.
  std::string warning;
};

// The report over the statement period `ws.period` and the selections
// `ws.iis` and `ws.iis1`; last year's postings (`korputlane`, left trimmed
// and ending in a separator) only unless `kornelani`. Errors: those of the
// pass over this year's postings and of the registers.
platform::result<finupr_report> izvzafinupr_compute(app::workspace& ws);

// Computes the report and writes "izvzafinupr.html" in the program folder,
// replaced only when complete, in the table rules `korcrte`; returns its
// full path. `warning` gets the message about an unreadable last year.
platform::result<std::string> izvzafinupr(app::workspace& ws, std::string* warning = nullptr);

}  // namespace reports
