// The working copy of an outgoing invoice from its opening to its save
// (spremanje.h holds what both books' saves do): the values a new invoice
// starts with (`novi`), the save of a new invoice (`oknovikir`) and of an
// edited one (`okeditkir`).
//
// What the outgoing book's saves do of their own: each writes its line to
// the activity log with the record; a new invoice stores its booking date,
// rerad percentage and bill run, an edit its payment purpose; both write
// the customer's template (predlosci_kir.h) with the window's percentage.
// An edit whose invoice is gone closes without a word.
#pragma once

#include <cstdint>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/books/knjiga.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* naslov_knjige_kir = "knjiga izlaznih računa";

// What a new invoice of book `knjiga` starts with, the list in order
// `poredak`: the next number of the book, today's booking date, a new code
// of eight characters, the texts `kornatemelju`, `kornacinpl`, `kornepdv`,
// every line taxable for a VAT payer, and with `kornapnovaifa` the note of
// the first invoice of the list. The delivery text, the service period,
// the payment reference and the rerad percentage come from `prethodni`,
// the working copy of the invoice typed before; everything else is empty.
platform::result<kir> pripremi_novi_kir(app::workspace& ws, int64_t knjiga, int64_t poredak,
                                        const kir& prethodni);

// `oknovikir` into book `knjiga` (the book shown). A number of 0 does
// nothing; a number that an invoice of the book not deleted has is refused
// with "Broj knjige već postoji.". Logs "KIR.NOVI", stores the fields the
// window types, the percentage included, and none of those other work
// fills; then the customer's template.
platform::result<ishod_spremanja> oknovikir(app::workspace& ws, const kir& m, int64_t knjiga);

// `okeditkir`: rewrites the invoice coded `m.codekir` of book `knjiga` (the
// book shown), its book from `m.vrstakir` (0 as 1). The code, the number,
// the booking date, the stored percentage, the bill run, the item-line
// texts, the print data, the links (`codedok` among them), the marks and
// the open amount stay. An invoice no longer in the book closes the window
// with nothing written; a move to a book where another invoice has the
// number is refused with "Broj knjige već postoji.". Logs "KIR.PROMJENI";
// then the customer's template, with the window's percentage.
platform::result<ishod_spremanja> okeditkir(app::workspace& ws, const kir& m, int64_t knjiga);

}  // namespace invoices
