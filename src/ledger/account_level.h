// The level of the accounts a posting may keep: how short an account the
// settings allow (`korminnivo`), and what the user reads when a typed one
// is shorter.
#pragma once

#include <cstddef>
#include <string>

#include "settings_record/record.h"

namespace ledger {

// The shortest account a posting may keep: `korminnivo` 1 gives 4
// characters, 2 gives 5, anything else no minimum (0).
size_t minimum_account_length(const settings::record& r);

// What the user reads when a typed account is shorter than that.
std::string minimum_account_message(size_t minimum);

}  // namespace ledger
