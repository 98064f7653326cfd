// The windows of every domain the program is built with.
//
// Each domain that has windows registers them itself (its ui/register.h);
// the build lists those domains, so the program's start needs no line of
// its own for a new one.
#pragma once

namespace app::ui {

// Registers every domain's windows with the main menu's registry
// (windows.h) and wires the windows one domain lends another.
void register_domain_windows();

}  // namespace app::ui
