// Two short prints of the book shown, from the print dialog's choices
// (ispis.h): the list of invoices `ispis1` and the supplier balances
// `ispissalda`.
//
// - `ispis1`, "knjiga_ulaznih_racuna1.html": per invoice the supplier's
//   invoice number, the supplier, the gross, the due date, the budget
//   positions of its lines and the notes. It is bounded by book numbers or
//   by the invoice date ("VALUTA" lists nothing), by the paid state (an
//   invoice ticked closed counts as paid by its balance) and the supplier;
//   the units are not asked.
// - `ispissalda`, "salda_dobavljaca.html": per supplier code (in the order
//   of its numeric value) the invoiced and the paid total (`placeno`,
//   whatever `korsaldokur` holds) of the book's invoices and the balance;
//   a supplier whose two totals add up to zero has no row. With a supplier
//   chosen the balances keep to that supplier, as the heading names it.
//   Invoices without a supplier code have a row of their own.
#pragma once

#include <string>

#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_popisa_kur = "knjiga_ulaznih_racuna1.html";
inline constexpr const char* ime_salda_dobavljaca = "salda_dobavljaca.html";

// Each writes its page in the program folder and names it in `korexcel`;
// the page's path. Errors of the tables and the page's folder as they come.
platform::result<std::string> ispis1(app::workspace& ws, const izbor_ispisa& iz);
platform::result<std::string> ispissalda(app::workspace& ws, const izbor_ispisa& iz);

}  // namespace invoices
