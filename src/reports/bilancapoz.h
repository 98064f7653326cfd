// The balance by budget positions: a trial balance printed once for every
// ticked budget position, each with its heading, its table of account rows
// and its total, all on one page "bilancapoz.html" in the program folder.
// It covers the chosen period, classes and units; every voucher counts, the
// year-end closing vouchers included, and there is no voucher-kind choice.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/status.h"
#include "reports/levels.h"
#include "reports/postings.h"

namespace app {
class workspace;
}

namespace reports::bilancapoz {

// What the window `bilancapoz` gathers; names are the settings' own.
struct options {
  platform::date datod, datdo;  // empty: open
  // `korispklase0poz`..`korispklase9poz`.
  std::array<bool, 10> klase{true, true, true, true, true, true, true, true, true, true};
  choice jedinice = choice::all();   // the units selection `iis`
  choice pozicije;                   // the positions selection `iis1`: a table per ticked row
  int kornivopoz = 6;                // "NIVO:" 1 to 10
  int kornivozbrojpoz = 1;           // "NIVO ZBROJA:" stored 1 to 4; sum level = this + 4
  int korminnivo = 2;                // minimum posting level of the settings
  bool korbilojpoz = true;           // "bilanca po jedinicama"
  bool korbilkomipoz = true;         // "bilanca po komitentima"
  bool korbilbrojstavkipoz = false;  // "broj stavki"
  int korcrte = 2;
  std::string korime1, korime2;

  // The sum level, 5 to 8.
  int sum_level() const;
};

// The options from the settings, the report period and the selections
// `ws.iis` (units) and `ws.iis1` (positions).
options options_from(app::workspace& ws);

// The table of one position. Row levels are the row printers: 1 class
// rows, 2 two-character rows, 3 plain rows, 4 detailed rows with their unit
// and partner rows.
struct position_table {
  std::string pozicija;  // the code, "***" for the postings without one
  std::string ime;       // the selection row's label: the table's heading
  std::vector<code_row> retci;
  figures ukupno;
  sub_labels labels;  // the codes and names of the unit and partner rows
};

// The tables of the ticked positions, in the selection's order. Codes of
// four characters are detailed rows with the minimum posting level 1,
// plain rows with 2 and no rows otherwise; longer codes are detailed rows.
// One pass over the postings for all positions.
platform::result<std::vector<position_table>> compute(app::workspace& ws, const options& o);
// The same; `bez_datuma` gets the selected postings without a date, which
// no period holds and no table shows.
platform::result<std::vector<position_table>> compute_with_undated(const app::workspace& ws,
                                                                   const options& o,
                                                                   figures& bez_datuma);
// Writes "bilancapoz.html" in the program folder.
platform::status write(const app::workspace& ws, const options& o,
                       const std::vector<position_table>& tables, const figures& bez_datuma = {});
// Both, `korexcel` set; returns the file's name.
platform::result<std::string> ispis(app::workspace& ws, const options& o);
// "piši" of the window: prepares the period as the trial balances do,
// takes the options from the settings and selections and runs `ispis`.
platform::result<std::string> pisi(app::workspace& ws);

}  // namespace reports::bilancapoz
