// The windows of the trial balances that the main menu opens.
#pragma once

namespace reports::ui {

// Registers "bilanca", the trial-balance window, and "bilancapoz", the
// balance by budget positions.
void register_reports_windows();

// Everything of the trial balances the program registers at start.
void register_windows();

}  // namespace reports::ui
