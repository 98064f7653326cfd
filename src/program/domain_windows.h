// The windows of every domain the program is built with.
//
// Each domain that has windows declares them itself (its ui/register.h);
// the build lists those domains, so the program's start needs no line of
// its own for a new one.
#pragma once

#include "app/windows.h"

namespace program {

// Declares into `windows` the main menu's windows still to come
// (app/ui/register.h) and every domain's windows.
void declare_domain_windows(app::window_registry& windows);

}  // namespace program
