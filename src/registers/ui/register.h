// The register windows that the main menu opens, and the new-record dialogs
// of the registers that the universal picker opens.
#pragma once

#include <memory>

#include "registers/ui/support.h"

namespace registers::ui {

// Registers the register windows with the main menu ("kpl", "kom", "oje",
// "poz"), their new-record dialogs with the universal picker, and the
// picker itself ("trazi2uni") for the windows that open it by name. `zadnji` holds
// the last search terms for the whole run; give the other registers'
// windows the same, so that every register's search opens with the last
// terms of any.
void register_registers_windows(std::shared_ptr<pojmovi> zadnji);
// The same with search terms of the chart's own.
void register_registers_windows();

// Everything of the registers the program registers at start: the windows
// above, the picker and the new-account and new-unit dialogs that the
// ledger's plain posting grid opens, and that grid as the postings window of
// the registers' lists ("promet11").
void register_windows();

}  // namespace registers::ui
