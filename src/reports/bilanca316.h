// The balance sheet of a budget user: the row table aopbilanca316 over the
// postings of the ticked units and positions, for the statement period
// (column 2) and the same days a year earlier from last year's postings
// (column 1), written into the fifth sheet of the statement workbook.
//
// Of the year-end vouchers only "zaključak" is left out; every value is
// debit minus credit made absolute. Column D receives the prior year unless
// `kornelani` is set, column E the current period, each rounded to cents.
#pragma once

#include <string>

#include "platform/date.h"
#include "platform/status.h"
#include "platform/xlsx.h"
#include "reports/postings.h"
#include "reports/statement.h"

namespace app {
class workspace;
}

namespace reports {

struct bilanca316_input {
  platform::date datodp, datdop;
  // The ticked rows of the unit and position selections (`iis`, `iis1`).
  choice jedinice, pozicije;
  int threads = 0;
};

struct bilanca316_result {
  statement_values values;  // columns 1 and 2 by AOP
  platform::date datodplane, datdoplane;
  // Last year's postings were read (otherwise column 1 is 0 throughout).
  bool lani = false;
  // Last year's file exists but cannot be read: the message naming it.
  std::string warning;
};

// The row table of the balance sheet.
const row_table& aopbilanca316();

// Computes both columns. Sets `korputlane` to its trimmed form ending in a
// separator. Errors: the current postings cannot be read (a damaged amount
// names its record); last year's trouble is a warning, never an error.
platform::result<bilanca316_result> izracunaj_bilancu316(app::workspace& ws,
                                                         const bilanca316_input& in);

// Writes the computed rows and the zero rows into sheet 5: column D (unless
// `kornelani`), then column E. Refuses a workbook without a fifth sheet
// before writing anything.
platform::status upisi_bilancu316(platform::xlsx::workbook& wb, const bilanca316_result& r,
                                  bool kornelani);

}  // namespace reports
