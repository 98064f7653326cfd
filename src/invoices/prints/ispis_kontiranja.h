// "ispis kontiranja": how the chosen incoming invoices are assigned to the
// ledger, "knjiga_ulaznih_racunaoje.html".
//
// The invoices are those of the print dialog's choices (ispis.h; "DATUMI"
// bounds the invoice date). Each gets one row with, line under line in its
// cells, the units, debit and credit accounts, budget positions and
// amounts of its cost lines; a unit whose row of the unit selection is
// ticked is bold, and the amounts of the lines on those units make the
// second total. From the lines with an amount, each debit and each credit
// account makes an entry; on request two recapitulations follow: by unit
// and account with a subtotal per account class, and by budget position
// and account. Units and positions go in the order of the numeric value
// of their codes, accounts in the order of their text.
#pragma once

#include <string>

#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_kontiranja_kur = "knjiga_ulaznih_racunaoje.html";

// The choices of the window "ispis kontiranja": the settings
// `korrekpojed` and `korrekpopoz`.
struct rekapitulacije {
  bool po_jedinicama = true;
  bool po_pozicijama = true;
};

// Writes the page in the program folder and names it in `korexcel`; its
// path. Errors of the tables and the page's folder as they come.
platform::result<std::string> ispis_kontiranja(app::workspace& ws, const izbor_ispisa& iz,
                                               const rekapitulacije& r);

}  // namespace invoices
