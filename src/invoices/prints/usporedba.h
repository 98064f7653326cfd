// "usporedi sa prošlom godinom": for every customer, what the book shown
// invoiced this year beside what last year's book invoiced up to the same
// day of last year, with the index of the one over the other,
// "usporedba.html".
//
// This year counts the invoices of the book shown, of any date; last year
// every book of last year's `kir.dbf` in the folder `korputlane` (the file
// found whatever the case of its name), the invoices dated on or before
// the cut-off: today's day and month a year ago (29 February gives 28
// February). A missing or unreadable last year's book counts as zero.
//
// The rows: customers invoiced only this year first, then those of both
// years from the highest index down, then those invoiced only last year;
// equal indexes by code. A customer of neither year is not listed. The
// index is 100 × this year ÷ last year to three decimals, shown only where
// both years have an amount, and only those rows enter the two totals.
// Totals and indexes are exact, however large.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_usporedbe = "usporedba.html";

// Where last year's book is looked for, and whether it is there.
struct lanjska_knjiga_kir {
  std::string path;
  bool postoji = false;
};
lanjska_knjiga_kir lanjska_knjiga(const app::workspace& ws);

// What the message before the comparison says: the path, and when the file
// is not there that last year counts as zero.
std::string poruka_lanjske_knjige(const lanjska_knjiga_kir& l);

// One customer's row.
struct usporedba_kupca {
  std::string skom, naziv;
  platform::decimal ove, lani;
  enum class vrsta { samo_ove, obje, samo_lani } v = vrsta::obje;
  platform::decimal indeks;  // with both years only
};

// The rows in the order of the report. `napredak` (may be empty) is told
// each customer's code and name as it is summed. Errors of this year's
// tables as they come.
platform::result<std::vector<usporedba_kupca>> usporedi_kupce(
    const app::workspace& ws, platform::date danas,
    const std::function<void(const std::string&)>& napredak = {});

// Writes the page in the program folder and names it in `korexcel`; its
// path.
platform::result<std::string> usporedba(app::workspace& ws, platform::date danas,
                                        const std::function<void(const std::string&)>& napredak = {});

}  // namespace invoices
