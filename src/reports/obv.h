// The liabilities report ("obveze"): for the accounts whose numbers begin
// with 23, 24, 25 or 26, the balance (credit minus debit) at the start and
// at the end of a period and how much each group grew or shrank between,
// by the two-, three- and four-character prefixes of the account numbers,
// with a total from the two-character rows, written as "obveze.html" in
// the program folder.
//
// The start balance counts every posting dated up to and including the
// start date, the end balance every posting up to and including the end
// date; every voucher counts, the closing vouchers included; units,
// positions and partners play no part. The postings come from the one pass
// of the trial balances (postings.h): nothing is marked in the postings
// table. Postings without a date are in neither balance; the page names
// how many there are and their sums under the table.
#pragma once

#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "reports/postings.h"

namespace app {
class workspace;
}

namespace reports::obv {

inline constexpr const char* ime_ispisa = "obveze.html";

struct redak {
  std::string racun;  // the prefix, UTF-8
  std::string naziv;  // the chart's account of exactly that number, empty when none
  platform::decimal d0, p0;  // debit and credit up to the start date
  platform::decimal d1, p1;  // up to the end date
  platform::decimal s0() const { return p0 - d0; }
  platform::decimal s1() const { return p1 - d1; }
};

struct obveze {
  platform::date od, do_;      // the period as the report writes it
  std::vector<redak> redovi;   // prefixes in ascending order, padded to 4
  // Over the two-character rows: the sums, and the decreases and increases
  // of the rows whose balance fell or grew.
  platform::decimal d0, p0, d1, p1, smanjenja, povecanja;
  // The postings of class 2 without a date: in neither balance, named
  // under the table.
  figures bez_datuma;
};

// The rows for the period `od` to `do_` (open ends given their far dates).
// Errors: tables not open, a read error, a damaged amount.
platform::result<obveze> izracunaj(const app::workspace& ws, platform::date od, platform::date do_);

// Writes "obveze.html" with the firm's lines from the settings. Errors: the
// page cannot be written.
platform::status napisi(const app::workspace& ws, const obveze& o);

// "piši": copies the period into `kordatod` and `kordatdo`, saves every
// setting, gives an empty start 1 January 1001 and an empty end 31 December
// 9009 (the period keeps them), works the report out and writes it. Sets
// `korexcel` and returns the file's name; the window opens it with
// `korpr_obv`. Errors: the settings file or the page cannot be written, and
// those of izracunaj.
platform::result<std::string> pisi(app::workspace& ws);

}  // namespace reports::obv
