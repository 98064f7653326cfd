// The budget programmes of the page "proračun": the table `programi` of
// codes and names by which the budgets are divided.
//
// A new programme takes the highest numeric value of the codes plus one;
// a code counts by its leading digits, and as 0 when it does not begin
// with one. Rows left without a code are removed by the next "novi". Every
// step leaves its line in the day's activity log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/status.h"

namespace settings {

// The live programmes in stored order, as the grid shows them.
platform::result<std::vector<uint32_t>> programi_redovi(const app::workspace& ws);

// "novi": removes the programmes without a code, appends one under the
// next code with an empty name and logs it ("KNJ.PRORAČUN", the code where
// the user's name stands, "novi program"). Returns its record.
platform::result<uint32_t> novi_program(const app::workspace& ws);

// A cell of the grid left with `text`: the code (`sifra` true) or the name
// of programme `recno`. Writes it and, when it differs from what the cell
// held, logs "KNJ.PROGRAMI" with "promjena " (or "promjena naziva "), the
// old text, " *-* " and the new one, all trimmed. invalid_input for a text
// the field cannot hold.
platform::status promjena_programa(const app::workspace& ws, uint32_t recno, bool sifra,
                                   std::string_view text);

// The question of "briši" for programme `recno`.
platform::result<std::string> pitanje_brisanja_programa(const app::workspace& ws, uint32_t recno);
// "briši" after Yes: logs "PRORAČUN" "pobrisan program " and the name, and
// marks the programme deleted. Budgets that use it are not looked at.
platform::status brisi_program(const app::workspace& ws, uint32_t recno);

}  // namespace settings
