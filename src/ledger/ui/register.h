// The ledger's windows that the main menu opens.
#pragma once

#include "ledger/trazi.h"

namespace ledger::ui {

// The last search by number or date (`trazi03`, `trazi04`) for the whole
// run: the voucher list's search and both invoice books' searches open
// with what any of them searched last.
pretraga& zadnja_pretraga();

// Registers "tem", the voucher list, and the card prints: "kontokarticecl"
// (account cards), "kontokartice" (by positions and units) and "k1gax"
// (the turnover of the marked partners).
void register_ledger_windows();

// Everything of the ledger the program registers at start: the voucher
// list, the posting grid (register_posting_grid) and the plain grid with
// the windows around it (register_ledger3_windows).
void register_windows();

}  // namespace ledger::ui
