// The windows of the VAT return and the tax e-forms.
#pragma once

#include "app/windows.h"

namespace tax::ui {

// Declares the main menu's "PDV", the VAT return window `pdv`.
void declare_windows(app::window_registry& windows);

}  // namespace tax::ui
