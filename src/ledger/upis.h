// What the user types into the voucher windows: whole numbers, dates and
// amounts as text, read into the values the logic takes, and amounts shown
// back in the form they are typed in.
//
// Amounts are read the Croatian way first: with a comma in the text the
// comma marks the decimals and points only group the thousands
// ("1.000,00"); without a comma a single point marks the decimals, as the
// numeric keypad types it ("1000.5"), and several points group thousands
// ("1.000.000"). A text that is none of these is refused, never guessed at.
// Blank text is zero for numbers and amounts and the empty date for dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// A whole number with an optional sign ("12", "-3", " 7 "); invalid_input
// ("Upisani broj nije ispravan.") for anything else, decimals included.
platform::result<int64_t> broj_upisa(std::string_view text);
// A date as typed ("1.3.2019", "01.03.19"); invalid_input ("Upisani datum
// nije ispravan.") for a day that does not exist.
platform::result<platform::date> datum_upisa(std::string_view text);
// An amount with at most `decimals` decimals (a rate or a share has three,
// an exchange rate five); invalid_input ("Upisani iznos nije ispravan.")
// otherwise.
platform::result<platform::decimal> iznos_upisa(std::string_view text, int decimals = 2);
// The amount as the dialogs show it ("1.000,00"); empty for zero.
std::string tekst_iznosa(const platform::decimal& v);

}  // namespace ledger
