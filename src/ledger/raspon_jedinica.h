// The unit range of the account cards window, in a header of its own so
// that the window holds it without the cards' types (kartice.h).
#pragma once

#include <string>

namespace ledger::kontokarticecl {

// The unit range of the account cards (`sojeod`, `sojedo`), unit codes as
// typed; empty at start, an empty end is open. The window's declaration
// keeps it until the program ends.
struct raspon_jedinica {
  std::string sojeod, sojedo;
};

}  // namespace ledger::kontokarticecl
