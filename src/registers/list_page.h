// The page of a register's list in the program folder.
#pragma once

#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/html.h"
#include "platform/status.h"

namespace registers {

// A heading element of `level` (2: <H2>, 3: <H3>) around an escaped text.
void heading_element(platform::html_page& page, int level, std::string_view text);

// The page of a register's list, `name` in the program folder, begun in
// the frame titled `title` with the table rules `korcrte` picks; the folder's
// errors come back before anything is computed.
platform::result<platform::html_page> begin_list(const app::workspace& ws, std::string_view name,
                                                 std::string_view title, int korcrte);

// Closes the list's table and puts the page in place; the list then is the
// one the spreadsheet button opens (`korexcel` = `name`). Returns the path.
platform::result<std::string> finish_list(app::workspace& ws, platform::html_page& page,
                                          std::string_view name);

}  // namespace registers
