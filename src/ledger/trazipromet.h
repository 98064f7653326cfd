// The search of the posting windows (F3, the window `trazipromet`): an
// account text ("račun:") and a name text ("naziv:"), looked for in the
// postings the calling window shows.
//
// "OK" goes to the next shown posting after the current one (from the top
// again after the last) whose account contains the account text and whose
// document or note contains the name text, compared in capitals; an empty
// text asks nothing, and with both empty nothing is searched. The window
// keeps the two texts for the next search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/status.h"

namespace ledger {

struct trazenje_prometa {
  std::string trazi01;  // "račun:"
  std::string trazi02;  // "naziv:"
};

inline constexpr const char* nema_pronadjenih_stavki = "Nema pronađenih.";

// `trazi1`: both texts trimmed and in capitals.
void pripremi_trazenje(trazenje_prometa& t);

// The shown posting (`redovi`, the window's rows in its order) the search
// goes to after `tekuci`; 0 when none matches. The texts are prepared first.
platform::result<uint32_t> trazi_promet(const app::workspace& ws,
                                        const std::vector<uint32_t>& redovi, uint32_t tekuci,
                                        trazenje_prometa& t);

}  // namespace ledger
