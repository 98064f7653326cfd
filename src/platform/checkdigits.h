// Check digits of the Croatian identifiers the program stores and sends.
//
// The OIB (personal identification number) ends in an ISO 7064 MOD 11,10
// check digit; a Croatian IBAN is "HR", two ISO 7064 MOD 97-10 check digits
// and the 17 digits of the domestic account (seven of bank code, ten of
// account). The partner dialogs refuse mistyped numbers with these, start-up
// completes the organisation's IBAN, and the payment files name the bank by
// its BIC. Nothing here keeps state.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// The check digit (0..9) of the first ten digits of `oib`, the text as typed
// (trailing blanks allowed). It does not look at the eleventh digit: callers
// compare it with the result. invalid_input with the message the user reads,
// "OIB mora imati 11 brojki: " or "OIB mora sadržavati isključivo brojke: "
// followed by the text as passed, when the trimmed text is not 11 characters
// or one of the first eleven characters is not a digit (so a leading blank
// fails as a non-digit).
platform::result<int> kboib(std::string_view oib);

// True when `oib` is eleven digits (trailing blanks aside) whose last is the
// check digit of the first ten.
bool oib_valid(std::string_view oib);

// The two IBAN check digits of a domestic account given as bank code and
// account with or without a hyphen ("1234567-1234567890" gives "35"); always
// two characters ("07"). Blanks around the account are ignored and a
// non-digit counts as 0. A text that, trimmed, already begins with "HR" is
// taken as a finished IBAN and comes back trimmed and unchanged.
std::string zriban(std::string_view account);

// The IBAN of a domestic account: "HR", its check digits and its digits
// without hyphens. A text that already begins with "HR" comes back trimmed.
std::string hr_iban(std::string_view account);

// True when `iban` (blanks around it aside) is a well-formed IBAN whose check
// digits hold (ISO 13616: country letters, two digits, 11 to 30 letters or
// digits, the whole giving remainder 1 modulo 97). A Croatian one must also
// be exactly "HR" and 19 digits.
bool iban_valid(std::string_view iban);

// The BIC of a Croatian bank by its seven-digit bank code (blanks around it
// aside), or the empty text for a code the table does not hold.
std::string sbanktobic(std::string_view bank_code);

}  // namespace platform
