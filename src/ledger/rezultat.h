// The financial result of the year, over this year's postings.
//
// Budget users (kind 5, and unit by unit kind 12) carry the totals of
// classes 3 to 8 to the result accounts of class 9 (92111 for classes 3 and
// 6, 92121 for 4 and 7, 92131 for 5 and 8) through the closing accounts
// 39111 to 89111, and then move the balance of each result account to its
// surplus (92221 to 92223) or deficit (92211 to 92213) account. Non-profit
// organisations (kind 15) carry classes 3 and 4 through 3911 and 4911 to
// 5221 and 5222 and work out the result on 5211 and 5111.
//
// The totals are written with their sign (a negative class total gives
// negative amounts on the same sides), and a balance taken after rows were
// made includes them, as reading the postings again after writing those
// rows would.
#pragma once

#include <vector>

#include "ledger/imena_registara.h"
#include "ledger/novitemps.h"
#include "platform/dbf/table.h"

namespace ledger {

// The rows of kind `pstip` (5, 12 or 15) over the postings `promet`.
// Kind 12 gives the rows of each unit that has postings of classes 3 to 8
// (in ascending order of unit, the empty unit included), each row with the
// unit and its name; without such postings, the rows of the empty unit.
//
// Kind 15 with a credit balance left on 5211 at the end debits 5211 and
// credits 5221 by it, the mirror of a debit balance, which goes to 5221 as
// a credit of 5211 and a debit of 5221.
platform::result<std::vector<redak_izrade>> rezultat(platform::dbf::table& promet, int pstip,
                                                     imena_registara& imena);

}  // namespace ledger
