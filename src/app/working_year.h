// The working year: the year the setting `korgodina` names, whose
// vouchers and invoices the user is typing. A date of another year is let
// through, with a warning, when the setting `kork1` asks for one.
#pragma once

#include <string>

#include "platform/date.h"
#include "settings_record/record.h"

namespace app {

// The warning for a typed date of a voucher header or an invoice: "godina
// nije 2019"; empty when none is due (the setting `kork1` off, no working
// year, an empty date, a date of the working year).
std::string upozorenje_godine(const settings::record& s, platform::date datum);

}  // namespace app
