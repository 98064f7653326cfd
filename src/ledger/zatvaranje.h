// The closing vouchers of the year over this year's postings: the accounts
// of classes 3 to 8 closed against their class's closing account (kinds 6
// and, unit by unit, 13; for non-profit organisations classes 3 and 4, kind
// 10), and the cards closed (kind 7 every account, kind 8 every account and
// partner).
//
// Every live posting counts, the opening balance and earlier closings
// included. A balance is closed by its absolute value on the side that
// brings it to zero; a zero balance gives no row.
#pragma once

#include <vector>

#include "ledger/imena_registara.h"
#include "ledger/novitemps.h"
#include "platform/dbf/table.h"

namespace ledger {

// The closing accounts of classes 3 to 8: the class digit and "9111".
bool zakljucni_racun(std::string_view racun);

// The rows of kind `pstip` (6, 7, 8, 10 or 13) over the postings `promet`,
// in ascending account order:
// - 6: each account of classes 3 to 8 but the closing accounts, then the
//   closing account of its class by the same amount on the other side;
// - 13: the same for each unit and account, both rows with the unit;
// - 10: as 6 over classes 3 and 4 (counter-rows on 39111 and 49111);
// - 7: one row per account of every class;
// - 8: one row per account and partner, with the partner's code and name;
//   a payroll partner ("plaće...") counts with the postings without one.
platform::result<std::vector<redak_izrade>> zatvaranje(platform::dbf::table& promet, int pstip,
                                                       imena_registara& imena);

}  // namespace ledger
