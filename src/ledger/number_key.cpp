/*
 * Turns a decimal into sixteen bytes, highest first, whose byte order is its numeric order.
 */
#include "ledger/number_key.h"

namespace ledger {

std::string number_key(const platform::decimal& v) {
  auto units = v.rounded(12).units();
  // Flipping the sign bit sorts negatives below zero.
  unsigned __int128 u =
      static_cast<unsigned __int128>(units) ^ (static_cast<unsigned __int128>(1) << 127);
  std::string out(16, '\0');
  for (int i = 15; i >= 0; --i, u >>= 8) out[static_cast<size_t>(i)] = static_cast<char>(u & 0xFF);
  return out;
}

}  // namespace ledger
