// The windows of the registers.
#pragma once

#include "app/windows.h"

namespace registers::ui {

// Declares the register windows of the main menu ("kpl", "kom", "oje",
// "poz"), sharing the last search terms for the whole run, so that every
// register's search opens with the last terms of any; the universal picker
// ("trazi2uni") and the registers' new-record dialogs, which the picker
// and other domains' windows open; and the postings windows the registers
// hand their postings to (the ledger's card grids).
void declare_windows(app::window_registry& windows);

}  // namespace registers::ui
