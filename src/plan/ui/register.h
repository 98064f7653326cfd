// The windows of the financial plans.
#pragma once

#include "app/windows.h"

namespace plan::ui {

// Declares the main menu's "financijski planovi", the plan list `fpl`.
void declare_windows(app::window_registry& windows);

}  // namespace plan::ui
