// The settings password `korfina`.
//
// It only guards the password change of the settings window, so the program
// never needs it back: the record and the file hold a salted hash of it. The
// old password is compared without regard to letter case and to blanks at
// either end, so the hash is made of the trimmed, upper-cased text; an empty
// password stays empty and is matched by an empty box.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "settings_record/record.h"

namespace settings {

// `typed` trimmed of blanks and upper-cased (Croatian letters included), the
// form in which the settings password is compared and hashed.
std::string korfina_form(std::string_view typed);

// True when `typed` is the settings password of `r`. Besides the hash form
// this accepts a `korfina` still in the clear (one that could not be hashed
// when it was read), compared the same way.
bool korfina_matches(const record& r, std::string_view typed);

// Makes `plain` the settings password of `r`: its hash, or empty when it is
// empty after trimming. io when the random source fails; `r` is unchanged
// then.
platform::status set_korfina(record& r, std::string_view plain);

}  // namespace settings
