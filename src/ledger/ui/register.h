// The ledger's windows.
#pragma once

#include "app/windows.h"
#include "ledger/trazi.h"

namespace ledger::ui {

// The last search by number or date (`trazi03`, `trazi04`) for the whole
// run: the voucher list's search and both invoice books' searches open
// with what any of them searched last.
pretraga& zadnja_pretraga();

// Declares the main menu's "tem", the voucher list, "dnevnik", the journal,
// and the card prints "kontokarticecl" (account cards), "kontokartice" (by
// positions and units) and "karticedobavljaca" (the partner cards); "k1gax"
// (the turnover of the marked partners), which the partners window opens;
// the posting windows of an opened voucher, "promet" (the posting grid)
// and "promet2" (the plain grid of a firm without partners), each also by
// name for the single-voucher start; and the windows a posting window
// opens over its postings by name: "kpromet" (the voucher print),
// "kpromet1" (the card-style print), "trazipromet" (the search),
// "povratak" (the restore window), "zbrojracuni" (the account totals) and
// "traziotv" (the open items, closed from the voucher).
void declare_windows(app::window_registry& windows);

}  // namespace ledger::ui
