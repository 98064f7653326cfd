// What the chart-of-accounts window asks of the registers besides the
// maintenance of the chart: the names shown under its grid for the current
// account's default unit and budget position, and where a class begins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/status.h"

namespace registers::kpl {

// The name of the non-deleted unit whose code equals `soje` (trailing
// blanks ignored), right-trimmed; empty when the code is empty, names no
// live unit or the units are not open. The label under the chart shows it
// as it stands; the unit register's own lookup will take its place.
std::string naziv_jedinice(const app::workspace& ws, std::string_view soje);

// The same for a budget position `pozicija` (its name `imepoz`).
std::string naziv_pozicije(const app::workspace& ws, std::string_view pozicija);

// Gives the live account of record `recno`, whose number is empty, the
// number `novi` (blanks around it removed). Nothing else is rewritten: no
// posting or invoice can name an account without a number. The record is
// named by its number in the table rather than by its (empty) number, for
// several accounts may lack one. Refusals: invalid_input when the record is
// not a live account without a number; duplicate_key "Račun ... već
// postoji." when a live account has the new number. An empty `novi`
// changes nothing.
platform::status broj_praznom(const app::workspace& ws, uint32_t recno, std::string_view novi);

// The record number of the first non-deleted account, in number order,
// whose number begins with the digit `klasa`; 0 when the class has none.
platform::result<uint32_t> prvi_u_klasi(const app::workspace& ws, char klasa);

}  // namespace registers::kpl
