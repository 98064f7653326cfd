// Texts in columns of their own width, as the account lists show them.
#pragma once

#include <cstddef>
#include <string>

#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

// `s` right-aligned in `width` characters (blanks before it); longer text
// as it is.
inline std::string right_aligned(const std::string& s, size_t width) {
  const size_t n = platform::char_count(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

// An amount right-aligned in 12 characters as the user reads amounts (two
// decimals after ",", "." between thousands), as the lists and the grids'
// totals show it; a longer amount is shown whole.
inline std::string amount12(const platform::decimal& d) {
  return right_aligned(d.format(2, ',', '.'), 12);
}

}  // namespace ledger
