// What of the header data the tax authority's schema of a form refuses:
// the taxpayer's name, OIB and address, who compiled the form, the tax
// office's number (the VAT return), the representative (when one is
// named), the activity's area and code (the book of received invoices), and
// for OPZ-STAT-1 the head of accounting's name, telephone and fax and the
// e-mail address when they are given.
// The forms are written all the same, as the data stand; the user is told
// what to mend in the settings before the file is sent.
#pragma once

#include <string>
#include <vector>

#include "settings_record/record.h"
#include "tax/eobrazac.h"

namespace tax {

// One Croatian sentence for each value the form `f` would be refused for,
// in the order of the form's header; none when the header is sound.
std::vector<std::string> nedostaci_zaglavlja(const settings::record& k, eobrazac f);

// The heading of the message that lists them.
inline constexpr const char* nedostaci_naslov = "Porezna uprava neće primiti ovu datoteku:";

}  // namespace tax
