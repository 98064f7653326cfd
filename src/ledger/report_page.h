// The page of a ledger report in the program folder.
#pragma once

#include <string>

#include "app/workspace.h"
#include "platform/html.h"
#include "platform/status.h"

namespace ledger {

// The report page `name` in the program folder, titled `title`, with the
// table rules the user chose (`korcrte`); with `generator` the GENERATOR
// and CREATED tags.
platform::result<platform::html_page> begin_report(const app::workspace& ws,
                                                   const std::string& name,
                                                   const std::string& title, bool generator = true);

}  // namespace ledger
