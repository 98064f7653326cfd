// The print of an OPZ-STAT-1 report, "opzstat1.html" in the program
// folder: the organisation, the report's dates and quarter, and every row
// of the report, ticked or not, in the order of the rows, numbered from 1,
// with the sums of the five amount columns.
#pragma once

#include <string>

#include "app/workspace.h"
#include "platform/status.h"
#include "tax/opzstat.h"

namespace tax {

// Writes the page (the table rules of `korcrte`), leaves its name in
// `korexcel` and gives its path.
platform::result<std::string> ispis_opz(app::workspace& ws, const izvjesce_opz& o);

}  // namespace tax
