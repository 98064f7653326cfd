// The report selections: which units, budget positions and accounts a
// report covers, one row per choice with a tick, built from the postings
// by the main-menu buttons just before the report window opens.
//
// Two accountants may run reports at once on one data folder, so the
// selections live in this program's memory and never in a shared table;
// the rows are those the selection tables of the family hold.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace app {

class workspace;

struct selection_row {
  std::string code;  // unit, position or account; "***" on the extra row
  std::string ime;   // what the list shows
  bool dali = true;  // the tick
};

struct selection {
  std::vector<selection_row> rows;
  // Ticked rows: a code to report, and whether the "***" row (postings
  // without a unit or position) is ticked.
  bool ticked(const std::string& code) const;
  bool empty_ticked() const;
};

// Units found in the postings, then "*** knjiženja bez upisane jedinice".
platform::result<selection> unit_selection(const workspace& ws);
// Positions found in the postings, then "*** knjiženja bez upisane
// pozicije". For the balance by positions that row starts unticked, and
// without any position in the postings the selection is the one row
// "*** nema upisanih pozicija", unticked.
platform::result<selection> position_selection(const workspace& ws, bool for_balance_by_positions);
// Accounts found in the postings that the chart of accounts holds.
platform::result<selection> account_selection(const workspace& ws);

// The selections of one report window, built in one pass over the postings:
// units and positions as above and, with `with_accounts`, the accounts.
struct report_selections {
  selection units, positions, accounts;
};
platform::result<report_selections> report_selections_of(const workspace& ws,
                                                         bool for_balance_by_positions,
                                                         bool with_accounts);

// The rows of the execution report, "ioi.dbf" in the program folder: made
// once, from the three-character prefixes of the accounts of classes 3, 4
// and 5 (not 39, 49, 59), and then kept as it is.
platform::status ensure_ioi(const workspace& ws);

}  // namespace app
