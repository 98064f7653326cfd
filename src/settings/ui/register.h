// The windows of the settings.
#pragma once

#include "app/windows.h"

namespace settings::ui {

// Declares "difo", the settings window of the main menu (it asks for the
// settings password first when one is set), and "azp", the backup to the
// backup server that the main menu offers when it closes.
void declare_windows(app::window_registry& windows);

}  // namespace settings::ui
