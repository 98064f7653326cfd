// The customers the statements of open items ("IOS") and the reminders
// ("opomene") of the outgoing book are printed for: one row per partner
// with the balance of its customer accounts and a tick.
//
// A customer account is one on which outgoing invoices are paid
// (data/placa_racun.h: class 1 other than "129", "192" and the input-VAT
// account `korracpretporez`), as for the customers' debts. A partner gets
// a row when the partner register holds it and it has at
// least one posting on such an account; its balance is what its letter
// shows: the open items of the one engine on those accounts up to the
// statement date `kordatdo` (salda_izvoda.h), debit less credit. The rows
// whose balance is at least `koropominiz` start ticked.
//
// Like every report selection the rows are this program's own, kept in
// memory: two accountants printing statements at once do not change each
// other's ticks. The balance is an exact amount of any size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/statements/ios.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// The rows are those of `iis` as the suppliers' balances have them (ios.h).
struct iis_kupaca {
  // By the numeric value of the code, equal values by the code.
  std::vector<iis_redak> redovi;
  // The row to stand on: the first ticked, else the first (0 when empty).
  size_t tekuci = 0;
};

// Builds the rows. An empty `kordatdo` becomes 31.12.9999 first, and the
// settings keep it. not_found when the postings or the partners are not
// open; a damaged amount stops the pass with its record named.
platform::result<iis_kupaca> iis_za_kupce(app::workspace& ws);

}  // namespace invoices
