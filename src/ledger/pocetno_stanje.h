// The opening balance by account (kinds 1, 2, 3, 4 and 11): one row for each
// balance of last year's postings on the balance-sheet classes, grouped by
// account and, as the kind says, by partner, unit and position.
//
// Classes 0, 1, 2 and 9 are carried (for non-profit organisations, kind 11,
// 0, 1, 2 and 5). The postings of the card closing ("zaključak") are left
// out, so an account that closing brought to zero opens with its balance
// before it; postings of a payroll partner ("plaće...") count with those
// without a partner.
#pragma once

#include <vector>

#include "ledger/imena_registara.h"
#include "ledger/novitemps.h"
#include "platform/dbf/table.h"

namespace ledger {

// The rows of kind `pstip` (1, 2, 3, 4 or 11) from last year's postings
// `promet`, in ascending order of account (then partner, unit, position):
// the balance as debit or credit, no row for a zero balance; partner, unit
// and position with their names as the kind carries them.
platform::result<std::vector<redak_izrade>> pocetno_stanje(platform::dbf::table& promet, int pstip,
                                                           imena_registara& imena);

}  // namespace ledger
