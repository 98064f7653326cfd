// The VAT return by payments received: the lines the payments of the
// period give, when the firm is taxed on what it is paid (and pays).
//
// The postings dated in the period that pay an invoice count, those of
// opening-balance vouchers aside, summed in one pass over the postings by
// the invoice they name: its link and its book (0 read as 1).
// - An incoming invoice is paid by the debits on the suppliers' account
//   (`korkontodobavljaci`, a prefix; an empty setting means the accounts of
//   class 2, so that the invoice's own expense and VAT lines never count as
//   its payment). Its deductible base and VAT by rate
//   (invoices/books/zbrojipdvkur.h) are scaled to the part paid, each figure
//   rounded to the cent (an invoice with a gross of 0 gives no figures),
//   and go to III.5 to III.7 for book 2, to III.1 to III.3 for the others.
// - An outgoing invoice is paid by the credits on the customers' account
//   (`korkontokupci`, a prefix; empty means class 1). By its VAT category:
//   without VAT the amount paid goes to I.8; at 13 % or 25 % its VAT share,
//   the invoice's VAT × paid ÷ gross rounded to the cent, goes to the tax
//   of II.2 or II.3 and the rest of the amount paid to the base, when the
//   share is not 0.
// Each invoice is looked up in the book of the year its link names
// (data/veza_racuna.h), under the book its payments carry; one that is not
// found adds nothing. I.1, I.3, II.1 and II.5 to II.7 are left as they were,
// and nothing is checked.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/status.h"
#include "tax/knjige_godina.h"
#include "tax/obrazac_pdv.h"
#include "tax/po_izdanim.h"

namespace tax {

// Adds to I.8, II.2, II.3, III.1 to III.3 and III.5 to III.7 of `o`, and
// appends the lines of the trace: "PDV.obveznikponaplati.ufe.start." in
// quotes, then for each incoming invoice paid its link and its six
// figures (base and VAT at 5, 13 and 25 %), for each outgoing invoice paid
// its link, its book and its VAT share, numbers as the program shows them.
platform::status po_naplati(const app::workspace& ws, obrazac_pdv& o, const razdoblje& r,
                            knjige_godina& knjige, std::vector<std::string>& trag);

}  // namespace tax
