/*
 * Switches on the whole part of `korminnivo` to pick the shortest account length, and words the
 * Croatian message stating a given minimum.
 */
#include "ledger/account_level.h"

#include "platform/decimal.h"

namespace ledger {

size_t minimum_account_length(const settings::record& r) {
  switch (platform::whole_part(r.korminnivo)) {
    case 1:
      return 4;
    case 2:
      return 5;
    default:
      return 0;
  }
}

std::string minimum_account_message(size_t minimum) {
  return "minimalna razina knjiženja je postavljena na " + std::to_string(minimum);
}

}  // namespace ledger
