// How the amounts of an incoming invoice's cost lines follow from one
// another while the user types them, and how the amount in a foreign
// currency and its exchange rate follow from the invoice amount.
//
// A line holds its net amount `iznos`, VAT rate `postopdv`, VAT `iznospdv`,
// deductible share `postoodbi`, deductible VAT `odbi`, non-deductible VAT
// `neodbi` and gross amount `sapdv`. A derived amount (VAT from a rate, a
// deductible part from a share) is rounded to the cent, halves away from
// zero, from the exact product or quotient; sums and differences of such
// amounts are exact. The two directions are not inverse to each other: a
// gross of 1.02 at 25 % gives a net of 0.82, and a net of 0.82 a gross of
// 1.03.
//
// The steps leave the amounts related as the last derivation made them; the
// user may type any field afterwards, and a stored line need not satisfy
// net + VAT = gross.
//
// Rates and shares are never below 0 here: the fields refuse a negative
// one (a rate of -100 would leave no divisor for the VAT within a gross).
#pragma once

#include <cstddef>

#include "invoices/books/kur.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// From the net amount: VAT = net × rate / 100, deductible = VAT × share /
// 100, non-deductible = VAT − deductible, gross = net + VAT. A rate of 0
// gives no VAT and a gross equal to the net.
platform::status iz_neta(kur_linija& l);
// From the gross amount: VAT = gross × rate / (100 + rate), net = gross −
// VAT, and the VAT split by the share. A rate of 0 gives no VAT and a net
// equal to the gross.
platform::status iz_bruta(kur_linija& l);
// The VAT split by the share: deductible = VAT × share / 100, non-
// deductible the rest. Net, gross and rate stay.
platform::status razdvoji_pdv(kur_linija& l);

// The net amount proposed when the net amount of line `n` (index 1 to 11,
// lines 2 to 12) is entered while it is 0: the invoice amount less the net
// amounts of the lines before it. Nothing when the line's net is not 0
// (false); a remainder below 0 sets the net to 0 and nothing else (false);
// otherwise, 0 included, the net becomes the remainder and the line is
// derived from it (true: the sum check follows).
platform::result<bool> prijedlog_neta(kur& m, size_t n);

// The gross amount of a line left with a value other than `g0`, the value
// on entering: a change of 0.03 or less changes nothing else, nor does any
// change while `zamrznuto` (book 2 kept for acquisitions with
// `korura2stjecanje`); otherwise the line is derived from the gross (true:
// the sum check follows).
platform::result<bool> pravilo_bruta(kur_linija& l, const platform::decimal& g0, bool zamrznuto);

// The invoice amount left with a new value: line 1's gross becomes it and
// line 1 is derived from it, with neither the 0.03 limit nor book 2's
// exception. Lines 2 to 12 stay.
platform::status iznos_u_liniju_1(kur& m);

// The foreign-currency page. Rate = invoice amount / amount in currency at
// five decimals; amount in currency = invoice amount / rate at two. Each
// only when the typed value is not 0 (false otherwise: nothing changes).
platform::result<bool> tecaj_iz_iznosa(kur& m);
platform::result<bool> iznos_iz_tecaja(kur& m);

}  // namespace invoices
