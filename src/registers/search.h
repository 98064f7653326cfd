// The search of the registers by a part of the code and of the name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/status.h"

namespace registers {

// The message of a search without hits (the windows show it with an empty
// title, or the organisation's name, and keep the search dialog open).
inline constexpr const char* nema_pronadjenih = "Nema pronađenih.";

// A hit of a register search: the code padded to its 10 characters directly
// followed by the name, and the code to move the register to.
struct search_hit {
  std::string tekst;
  std::string sifra;
};

// The search of the registers (`trazi1`): trims both terms and puts them in
// capitals (they stay so for the next search of any register), then
// returns the non-deleted records of `alias` in the order `order` whose
// `code_field` contains `trazi01` and whose `name_field` contains `trazi02`,
// both compared trimmed and in capitals, an empty term asking nothing; with
// both terms empty, none.
platform::result<std::vector<search_hit>> search_register(
    const app::workspace& ws, std::string_view alias, std::string_view code_field,
    std::string_view name_field, std::string_view order, std::string& trazi01,
    std::string& trazi02);

}  // namespace registers
