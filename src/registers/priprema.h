// What the main menu prepares before it opens a register window: the pick
// lists the window opens with and the report period its prints start from.
#pragma once

#include "app/windows.h"
#include "app/workspace.h"

namespace registers {

// "kom" and "oje": the partners, units and accounts lists.
void pripremi_kom(app::workspace& ws, app::preparing& p);
// "kpl": the same lists; then the postings without an account are marked
// deleted and the period becomes the first and last posting date.
void pripremi_kpl(app::workspace& ws, app::preparing& p);
// "poz": the period ends on the last date of a posting with a position.
void pripremi_poz(app::workspace& ws, app::preparing& p);

}  // namespace registers
