// "ispis knjige": the statutory book of incoming invoices,
// "knjiga_ulaznih_racuna.html".
//
// One row per invoice the print dialog's choices select (ispis.h; "DATUMI"
// bounds the booking date), in the book's order, under four heading rows:
// the number in the book, the supplier's invoice number, its date and the
// booking date, the supplier's name and tax number, the bases at 0, 5, 13
// and 25 %, the gross, the VAT of all rates, and for each of the three
// rates the deductible base, the deductible VAT, their index and the
// non-deductible VAT (zbrojipdvkur.h), and the notes. A zero amount leaves
// its cell blank; the totals row sums every amount column.
#pragma once

#include <string>

#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_knjige_kur = "knjiga_ulaznih_racuna.html";

// Writes the page in the program folder and names it in `korexcel`; its
// path. Nothing of the book is written. Errors of the tables and of the
// page's folder as they come; the earlier page then stays.
platform::result<std::string> ispis_knjige(app::workspace& ws, const izbor_ispisa& iz);

}  // namespace invoices
