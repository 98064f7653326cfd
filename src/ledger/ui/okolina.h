// What the posting grids open that the registers lend (lent_windows.h):
// the universal picker and the new-record dialogs of accounts, partners and
// units, as they are declared in the workspace's windows. One that is not
// declared stays empty, and the grid does without it.
#pragma once

#include "app/workspace.h"
#include "ledger/ui/promet1.h"
#include "ledger/ui/promet2.h"

namespace ledger::ui {

okolina_promet2 okolina_promet2_prozora(const app::workspace& ws);
okolina_kartice okolina_kartice_prozora(const app::workspace& ws);

}  // namespace ledger::ui
