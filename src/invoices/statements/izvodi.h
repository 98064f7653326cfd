// The partner list of the statements of open items and the reminders:
// the suppliers' window `kopodob` (the incoming book's "IOS"), the
// customers' `kopokup` (the outgoing book's "IOS") and the reminders' `kopo`
// (its "opomene") show the rows of `iis` (ios.h, iis.h) with a tick and an
// amount; what the three share of that list lives here.
//
// The list opens with the amounts its calling book worked out. When the
// user changes the statement date, every amount is worked out again (see
// preracunaj): the statements' by the rule they opened with, the
// reminders' by their own; a new threshold only ticks again on the amounts
// shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/workspace.h"
#include "invoices/statements/ios.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

enum class vrsta_izvoda { dobavljaci, kupci, opomene };

// Clears every tick and ticks the rows whose amount is at least `prag`;
// returns the first ticked row (0 when none is).
size_t oznaci_po_pragu(std::vector<iis_redak>& redovi, const platform::decimal& prag);

// The statement date of the settings, an empty one made 31.12.9999 there.
platform::date datum_izvoda(app::workspace& ws);

// The amounts of every row on a changed statement date `kordatdo` (an
// empty one made 31.12.9999 first):
//
// suppliers and customers: the balances of their letters at that date
//   (salda_izvoda.h), as the list had them when it opened;
// reminders: first the due dates of the book shown are mended (popravi_
//   valute); then each outgoing invoice of the customer in the book shown
//   (`korvrstakir`) due by then: with `korsaldokir` 1 each ticked neither
//   paid nor advance adds its gross less what paid it, of any date, in the
//   book shown (the one rule of data/placa_racun.h); with 2 its gross less
//   `placeno`; plus debits less credits of the customer's postings naming
//   no invoice on the accounts its invoices are paid on, dated by then.
//   Any other value of the setting leaves out the invoices.
// A posting without a date counts as dated before any day. The rows are
// then ticked by `koropominiz`; returns the row to stand on. Errors: the
// tables and the engine; a damaged amount names its posting.
platform::result<size_t> preracunaj(app::workspace& ws, vrsta_izvoda v,
                                    std::vector<iis_redak>& redovi);

// The reminders' repair of due dates: each outgoing invoice of book
// `knjiga` whose due date `valuta` is before its invoice date (an empty
// due date too) gets the invoice date, written through the book's one
// write path (the shared book too in network mode). Returns how many
// changed; a second run changes none.
platform::result<size_t> popravi_valute(app::workspace& ws, int64_t knjiga);

}  // namespace invoices
