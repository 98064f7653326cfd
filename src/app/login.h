// The login of the main menu window: a user of the login list and the
// password typed for them.
//
// Passwords are kept as salted hashes (`vod.pwdhash`). A password that an
// older version stored scrambled in `vod.pwd` through the password
// translation table is accepted once and then replaced by its hash. The
// typed text is compared and dropped; it is never logged or stored.
#pragma once

#include <string>
#include <string_view>

#include "app/workspace.h"

namespace app {

// The default password translation table: 140 positions, character code c
// (1..140) becoming the table's character at position c; codes above 140
// stay as they are. An installation may bring its own table as the
// variable `ha` of "nsl2mjv.mem".
const std::string& default_ha();
// A password in the scrambled form older versions stored (bytes of
// windows-1250 in, bytes out).
std::string scramble(std::string_view cp1250, std::string_view ha);

enum class login_outcome {
  good,     // let in
  wrong,    // a wrong password was typed: "pogrešna lozinka"
  nothing,  // nothing typed, or no such user: no message, no login
};

struct login_attempt {
  size_t row = 0;         // 1-based row of the login list (`inn`)
  std::string typed;      // the password box (`fina1`)
  bool by_enter = false;  // the box was left with the Enter key
};

// The password check of the login panel: the chosen user becomes the
// working user and `korime_`; the settings are saved first when the
// organisation has a name; a wrong non-empty password logs "pogrešna
// lozinka" (long form), a good one logs "ulazim u program".
login_outcome check_login(workspace& ws, const login_attempt& attempt);

// Automatic entry (`korpokretnelog`): whether the user of `row` has no
// password and may come in without typing.
bool enters_without_password(const workspace& ws, size_t row);

// The text the "pogrešna lozinka" message shows.
inline constexpr const char* wrong_password = "pogrešna lozinka";

}  // namespace app
