// The units printed ("jedinice.html") and searched.
//
// The list holds every live unit in code order with the names of its
// funding source and consolidation group; a unit whose source or group was
// never chosen is given the first entry "- - -" in the table as the list is
// written. The search looks for units whose code and name contain the
// typed parts, compared in capitals.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/html.h"
#include "platform/status.h"
#include "registers/search.h"

namespace registers::oje {

// The file name of the list.
inline constexpr const char* ime_ispisa = "jedinice.html";

// `ispis`: writes the list into the program folder with the table rules
// `korcrte`, replacing the previous one only when the whole page is
// written, and puts its name into `korexcel`. Returns the page's full path.
// Errors: the folder cannot be written, a table cannot be read or written
// (the previous list then stays).
platform::result<std::string> ispis(app::workspace& ws, int korcrte);

// `trazi1` of the units: the live units in code order whose code contains
// `trazi01` and whose name contains `trazi02` (registers::search_register).
platform::result<std::vector<registers::search_hit>> trazi1(const app::workspace& ws,
                                                            std::string& trazi01,
                                                            std::string& trazi02);

}  // namespace registers::oje
