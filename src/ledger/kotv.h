// The print of the open items the window "otvorene stavke" shows: one row
// per item shown, in the order shown, marked or not, with the debit and
// credit totals, written as "otvorene_stavke" followed by a new unique
// code of ten characters and ".html" in the program folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace ledger {

// Writes the print of rows `redovi` of the work table `radna` and leaves
// its file name in `korexcel`; the heading names the class of `korfilterotv`
// (none for every class). Returns the file's path. Errors: the folder or
// the table cannot be written or read.
platform::result<std::string> ispis_otvorenih(app::workspace& ws, platform::dbf::table& radna,
                                              const std::vector<uint32_t>& redovi);

}  // namespace ledger
