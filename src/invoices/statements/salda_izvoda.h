// The balances the statements of open items give their partners: one run
// of the open-items engine (ledger/otv.h) over every partner up to the
// statement date, its open items summed by partner on the accounts a
// statement covers. The partner lists of the statements (ios.h, iis.h,
// izvodi.h) show these amounts and the letters (opomene.h) list exactly
// these items, so that a list's amount and its letter's balance are one
// figure at any date: a payment booked after the date does not lower it, a
// paid tick or a paid amount typed on an invoice does not either (the
// ledger still holds the debt).
//
// - Suppliers: the accounts of class 2; the balance is credit less debit
//   (what the firm owes).
// - Customers: the accounts outgoing invoices are paid on
//   (data/placa_racun.h); the balance is debit less credit.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

enum class strana_izvoda { dobavljaci, kupci };

// Whether an item on `racun` belongs on a statement of that side.
bool na_izvodu(strana_izvoda s, std::string_view racun, std::string_view korracpretporez);

// By partner code (UTF-8, without blanks at the ends): the balance of its
// open items on the side's accounts dated up to `do_` (empty: every date).
// Partners whose items sum to zero may be missing. Errors: the engine's.
platform::result<std::unordered_map<std::string, platform::decimal>> salda_izvoda(
    app::workspace& ws, strana_izvoda s, platform::date do_);

}  // namespace invoices
