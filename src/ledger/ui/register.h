// The ledger's windows that the main menu opens.
#pragma once

namespace ledger::ui {

// Registers "tem", the voucher list.
void register_ledger_windows();

}  // namespace ledger::ui
