// Numbers as keys of a sort over bytes.
#pragma once

#include <string>

#include "platform/decimal.h"

namespace ledger {

// A number as bytes that sort as the number does (to 12 decimals).
std::string number_key(const platform::decimal& v);

}  // namespace ledger
