// What the agreement test over the demo data needs from the account cards'
// print, whose card type cannot share a file with the card window.
#pragma once

#include <string>
#include <vector>

#include "app/selections.h"
#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace slaganje {

struct kartica_ispisa {
  std::string racun;
  platform::decimal duguje, potrazuje;
  int64_t stavki = 0;
};

struct ispis_kartica {
  std::vector<kartica_ispisa> kartice;
  platform::decimal duguje, potrazuje;
};

// The units of the cards: the range of the account cards, the ticks of
// the cards by positions and units (null: none).
struct jedinice_kartica {
  std::string od, do_;
  const app::selection* odabrane = nullptr;
};

// The account cards of every account over the period, as the print makes
// them; with `nezakljucene` without the closing vouchers "klase 3-8" and
// "zaključak".
platform::result<ispis_kartica> kartice_ispisa(app::workspace& ws, platform::date od,
                                               platform::date do_, bool nezakljucene = false,
                                               const jedinice_kartica& j = {});

}  // namespace slaganje
