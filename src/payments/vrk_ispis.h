// The batch list printed: "virmani.html", every batch newest first with
// its date, value date and description.
#pragma once

#include <string>

#include "app/workspace.h"
#include "platform/status.h"

namespace payments {

inline constexpr const char* ime_ispisa_serija = "virmani.html";

// `ispis`: writes the list into the program folder with the table rules
// `korcrte` (replacing the previous one only when the page is whole) and
// puts its name into `korexcel`. Returns the page's full path. An empty
// table gives the header row alone.
platform::result<std::string> ispis_serija(app::workspace& ws, int korcrte);

}  // namespace payments
