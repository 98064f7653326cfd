// The windows of the trial balances and the statements that the main menu
// opens.
#pragma once

namespace reports::ui {

// Registers "bilanca", the trial-balance window, "bilancapoz", the
// balance by budget positions, "obv", the liabilities, and "ras", the
// statements window.
void register_reports_windows();

// Everything of the reports the program registers at start.
void register_windows();

}  // namespace reports::ui
