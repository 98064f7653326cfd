// The trial balance: for the selected postings, the debit, the credit, the
// balance and optionally the number of postings of every code at several
// levels (classes, groups, synthetic and detailed accounts), unit and
// partner rows under the detailed rows, a grand total and a recap by
// classes and by units, written as "bilanca.html" in the program folder.
//
// The closing vouchers "klase 3-8" and "zaključak" count unless the window
// leaves them out ("nezaključena bilanca"); "rezultat" always counts.
//
// The computation and the page are apart: `compute` gives the rows and
// sums, `write` puts them on the page, `ispis` does both as the print
// button wants it; what the family shares is in family.h.
#pragma once

#include <string>

#include "platform/status.h"
#include "reports/levels.h"
#include "reports/options.h"

namespace app {
class workspace;
}

namespace reports::bilanca {

// The rows of the trial balance: the main table when `korbilpromet` is on,
// the recap by classes and units when `korbilrekap` is on and `kornivo` is
// more than 1 (units only with `korbiloj`). One pass over the postings;
// sets the breadcrumb of each step. Errors: tables not open, a read error,
// a damaged amount.
platform::result<balance> compute(app::workspace& ws, const options& o);

// Writes `b` as "bilanca.html" in the program folder, replacing the page
// only when it is complete. Errors: the folder or file cannot be written.
platform::status write(app::workspace& ws, const options& o, const balance& b);

// Computes and writes the trial balance, sets `korexcel` to the file's
// name and returns it.
platform::result<std::string> ispis(app::workspace& ws, const options& o);

}  // namespace reports::bilanca
