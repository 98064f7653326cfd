// The budget positions printed against their plans ("pozicije.html") and
// searched.
//
// The list shows per position the planned, realised and remaining revenues
// and expenses with the share realised, for the positions of one leading
// digit or for all, and their totals. It is an HTML page in the common
// report frame, written into the program folder; the window hands it to
// the viewer (`app::hitivanka` with `korpr_kpoz`).
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/status.h"
#include "registers/search.h"

namespace registers::poz {

// The options of the print dialog `kpoz`.
struct ispis_opcije {
  int korcrte = 2;          // table rules, 1 to 5
  int korispklasepoz = 11;  // 1 to 10: the codes beginning "0" to "9"; 11 all; other: none
  platform::date datdo;     // realised amounts up to this day; empty: all dates
};

ispis_opcije opcije_ispisa(const app::workspace& ws);

inline constexpr const char* ime_ispisa = "pozicije.html";

// The share cell of realised `r` against planned `p`: "-" when the plan is
// zero, "100%" when they are equal, else r × 100 / p as an amount text.
std::string postotak(const platform::decimal& r, const platform::decimal& p);

// Writes the list into the program folder in the register's order
// (`kororderpozicija`), replacing the previous one only when the whole page
// is written, and puts its name into `korexcel`. The totals are the sums of
// the rows written. Returns the page's full path.
platform::result<std::string> ispis(app::workspace& ws, const ispis_opcije& o);

// `trazi1` of the positions: the live positions in the register's numeric
// order whose code contains `trazi01` and whose name contains `trazi02`
// (registers::search_register).
platform::result<std::vector<registers::search_hit>> trazi1(const app::workspace& ws,
                                                            std::string& trazi01,
                                                            std::string& trazi02);

}  // namespace registers::poz
