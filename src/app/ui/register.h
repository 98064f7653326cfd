// The main menu's windows whose parts are not built yet: offers, contracts
// and orders, OPZ-STAT-1, the financial plans, the
// budget and its execution report. Each is declared with its caption, log
// name and preparation but without an opener, so that its button shows
// disabled; the part that builds a window declares it in its own
// ui/register.cpp instead.
#pragma once

#include "app/windows.h"

namespace app::ui {

void declare_windows(app::window_registry& windows);

}  // namespace app::ui
