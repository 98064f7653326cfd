// The working tables of the pickers an open voucher opens (open items,
// invoices to pay): each opening makes a new table under a fresh name in
// this program's working folder and opens it exclusively under the picker's
// alias; the table of the opening before is closed and its file removed.
#pragma once

#include <memory>
#include <string>

#include "app/workspace.h"
#include "platform/dbf/structure.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace ledger {

// This program's own working folder (the start-up makes one per running
// program and removes those of programs that ended); the program folder
// for a workspace without one.
const std::string& radna_mapa(const app::workspace& ws);

// Closes the table open under `alias` and removes its file (a table
// somebody still holds is left for the next opening to remove).
void zatvori_radnu_tablicu(app::workspace& ws, const std::string& alias);

// Creates the table `def` under a fresh name in the working folder and
// opens it exclusively; `fajl` gets its file name. `opis` names the table
// in the refusal when no fresh name could be made ("otvorenih stavki").
platform::result<std::shared_ptr<platform::dbf::table>> nova_radna_tablica(
    const app::workspace& ws, const platform::dbf::table_def& def, std::string& fajl,
    const std::string& opis);

}  // namespace ledger
