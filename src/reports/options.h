// What the trial-balance window gathers before a print: the postings the
// run covers and how the page looks, and which report of the family runs.
//
// The window's boxes are bound to the settings record and to the report
// period, so `options_from` reads them from there when "piši" is pressed;
// tests and the benchmark fill the struct themselves. Member names are the
// settings' own.
#pragma once

#include <array>
#include <string>

#include "platform/status.h"
#include "reports/postings.h"

namespace app {
class workspace;
}

namespace settings {
struct record;
}

namespace reports {

// The colour and markup of one row level.
struct level_style {
  std::string boja = "#FFFFFF";  // "#RRGGBB"
  bool bold = false;
  bool italic = false;
};

struct options {
  // The postings: period, classes, units, voucher kind, closing vouchers.
  selection odabir;

  // "NIVO:" 1 to 10: the longest code that gets a row.
  int kornivo = 6;
  // "NIVO ZBROJA:" stored 1 to 5; the sum level is this plus 3.
  int kornivozbroj = 1;
  // The minimum posting level of the settings (1 four characters, 2 five,
  // 3 none): decides the rows of four-character codes.
  int korminnivo = 2;
  bool korbilpromet = true;       // "ispis prometa": head lines and main table
  bool korskrbilanca = false;     // "skraćena bilanca"
  bool korbiloj = true;           // "bilanca po jedinicama"
  bool korbilkomi = true;         // "bilanca po komitentima"
  bool korbilbrojstavki = false;  // "broj stavki"
  bool korbilrekap = true;        // "ispis rekapitulacije"
  bool korbilanca1red = false;    // "ispis u jedan red" (gross trial balance)
  int korcrte = 2;                // table rules 1 to 5
  std::array<level_style, 4> nivo{{{"#FFCC99", true, false},
                                   {"#FFFFFF", true, false},
                                   {"#CDFAFF", false, false},
                                   {"#FFFFFF", false, false}}};
  std::string korime1, korime2;
  // `kortt01`..`kortt20`: the long names of the voucher kinds.
  std::array<std::string, 20> kortt;

  // Which report "piši" runs: with `korbrutobilanca` the gross trial
  // balance, in class order when `korbilancatovrek` is on too.
  bool korbrutobilanca = false;
  bool korbilancatovrek = false;

  // The sum level, 4 to 8.
  int sum_level() const;
};

// The options as the window's settings and the report period hold them,
// with the units selection `ws.iis`. The level colours are made from
// `korbilnivo1boja`..`korbilnivo4boja` now (`nivo1boja`..`nivo4boja` of the
// settings record are brought up to date), as a run takes the colours its
// window shows.
options options_from(app::workspace& ws);

// The captions of the voucher kinds 1 to 20 in the window: their short
// names (`kortt01skr`..`kortt20skr`) as the settings hold them now,
// without the blanks at either end.
std::array<std::string, 20> kind_captions(const settings::record& k);

// The first steps of every print of the family: the report period is
// copied into `kordatod` and `kordatdo` as it is, then an empty start
// becomes 1 January 1001 and an empty end 31 December 9009 in the period
// itself, which keeps them after the run.
void prepare_period(app::workspace& ws);

// "piši" of the trial-balance window: prepares the period, takes the
// options from the settings and runs the report the ticks choose,
// `bilanca`, `brutobilanca` or `brutobilancatovrek`. Returns the file
// written ("bilanca.html", ...), which `korexcel` also holds; the window
// then opens it with `hitivanka` and `korpr_bilanca`.
platform::result<std::string> pisi(app::workspace& ws);

}  // namespace reports
