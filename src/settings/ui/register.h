// The windows of the settings that the main menu opens.
#pragma once

namespace settings::ui {

// Registers "difo", the settings window; opening it asks for the settings
// password first when one is set.
void register_settings_windows();

// Everything of the settings the program registers at start.
void register_windows();

}  // namespace settings::ui
