// The outgoing invoices the posting grid's button "IRA" offers for a receipt:
// each with the balance still open, for the picker of unpaid outgoing
// invoices, which writes the receipt lines into the voucher.
//
// Which invoices and which balance follow two settings:
// - `korsaldokir` 1 (the balance comes from the ledger): an invoice's open
//   balance is its total less the credits of the postings linked to its
//   number (`ifaufa`) on accounts of class 1 other than 129...; the first
//   invoice of each number gets that balance, any further invoice of the
//   same number keeps the balance stored with it. Invoices whose balance is
//   not zero are offered with it.
// - `korsaldokir` 2 (the paid amount is typed on the invoice): invoices whose
//   total less `placeno` is not zero, with that difference.
// With `korsvefak` every invoice is offered, with its total.
//
// The balances are computed for this offer only and kept in memory: the
// invoice book is not written, so two workstations asking at once do not
// change each other's figures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// One row of the picker's working table (`TRAZIIFA1`).
struct ira_redak {
  bool dali = false;
  std::string codeg;  // a new unique code of the row
  std::string napomena, skom, komitent;
  int64_t brojkir = 0;
  platform::decimal saldo;  // offered
  platform::date datumifa, valuta;
  platform::decimal placeno;  // received, typed in the picker
  int64_t vrstakir = 0;
  std::string codekir;  // the invoice itself
};

// The invoices to offer, highest number first (record order among equal
// numbers). Deleted invoices are never offered.
platform::result<std::vector<ira_redak>> ira_popis(app::workspace& ws);

}  // namespace ledger
