// The windows of the trial balances and the statements.
#pragma once

#include "app/windows.h"

namespace reports::ui {

// Declares the main menu's "bilanca", the trial-balance window,
// "bilancapoz", the balance by budget positions, "obv", the liabilities,
// and "ras", the statements window; and the two PR-RAS buttons, which the
// menu never shows, with no window yet.
void declare_windows(app::window_registry& windows);

}  // namespace reports::ui
