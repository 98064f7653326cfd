// The orderly end of the program, when the main menu window closes.
#pragma once

#include <vector>

#include "app/workspace.h"

namespace app {

// Saves the settings and closes the tables when the organisation name is
// set, and logs "izlazim iz programa". Returns the messages of what failed
// (the error log has them too); the program ends in any case.
std::vector<shown_message> stop_program(workspace& ws);

}  // namespace app
