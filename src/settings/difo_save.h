// What the settings window does with the settings record as a whole.
//
// The window edits the record in place; closing it writes the settings file
// "KORISNIK.MEM", but only while the organisation has a name: a file
// without one counts as damaged at the next start, which then takes the
// safety copy instead.
#pragma once

#include "app/windows.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace settings {

// Whether a save of the settings window writes the file: `korime1` is not
// empty (blanks aside).
bool difo_saves(const settings::record& r);

// The save of closing the window and of a changed settings password: writes
// "KORISNIK.MEM" when difo_saves; success without writing otherwise. The
// store's error (the file stays as it was) when the write fails.
platform::status save_difo(const app::workspace& ws);

// What the main menu prepares before it opens the window: the unit,
// position and account lists; the password boxes start empty.
void pripremi_difo(app::workspace& ws, app::preparing& p);

// The activity-log line of leaving the page "ustanova".
platform::status log_ustanova(const app::workspace& ws);

}  // namespace settings
