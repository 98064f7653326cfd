// The gross trial balance: for every code of the selected postings, the
// opening balance, the turnover of the period, their total and the
// balance, each in debit and credit, optionally the number of postings,
// with unit and partner rows under the detailed rows, then a recap page by
// class and by unit. A posting belongs to the opening balance when its
// voucher header is marked as one (`ps`); every other selected posting is
// turnover, the year-end vouchers included when the selection keeps them.
//
// Two orders of the same figures: `brutobilanca` in account order, written
// as "brutobilanca.html", and `brutobilancatovrek` in class order (classes
// 6, 7, 8, 9, 3, 4, 5, 0, 1, 2, every sum row after the last account it
// adds up, the class row closing its class), written as
// "brutobilancatovrek.html".
#pragma once

#include <string>

#include "platform/status.h"
#include "reports/levels.h"
#include "reports/options.h"

namespace app {
class workspace;
}

namespace reports::brutobilanca {

// The rows in account order. Codes of one to three characters are level
// rows (none in the abbreviated balance), codes of four characters and
// more detailed rows whose count is the number of postings on exactly
// their own account; in the abbreviated balance a detailed code is kept
// only when it has postings of its own or its length is `kornivo` or the
// sum level. The recap is made when `kornivo` is more than 1.
platform::result<balance> compute(app::workspace& ws, const options& o);
// Writes "brutobilanca.html" in the program folder.
platform::status write(app::workspace& ws, const options& o, const balance& b);
// Both, `korexcel` set; returns the file's name.
platform::result<std::string> ispis(app::workspace& ws, const options& o);

}  // namespace reports::brutobilanca

namespace reports::brutobilancatovrek {

// The rows in class order, with the row levels of the trial balance, the
// names of the chart accounts of exactly each code and the count of every
// posting under a detailed row. An account is taken into the order when a
// selected posting on exactly that account has a debit or credit that is
// not zero.
platform::result<balance> compute(app::workspace& ws, const options& o);
// Writes "brutobilancatovrek.html" in the program folder.
platform::status write(app::workspace& ws, const options& o, const balance& b);
// Both, `korexcel` set; returns the file's name.
platform::result<std::string> ispis(app::workspace& ws, const options& o);

}  // namespace reports::brutobilancatovrek
