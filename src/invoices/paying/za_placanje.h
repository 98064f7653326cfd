// The invoices a voucher is offered to pay (incoming) or to receive
// (outgoing): the posting grid's buttons "URA" and "IRA" list them, each
// with the balance still open, in the picker that writes the payment lines.
//
// One rule serves both books, read from each book's own fields and
// settings (`opis_ponude`):
// - balance from the ledger (`korsaldokur` / `korsaldokir` 1): an invoice's
//   open balance is the book's own (stanje.h, stanjeifa.h): its gross less
//   the payments of the postings linked to it by number and book, by the
//   one rule of what pays an invoice (data/placa_racun.h); nothing is open
//   on a paid tick, an advance or a number 0. The first invoice of each
//   number and book gets that balance; a further invoice under the same
//   key keeps the balance stored with it. Invoices whose balance is not
//   zero are offered with it.
// - paid amount typed on the invoice (2): invoices whose gross less
//   `placeno` is not zero, with that difference.
// With `korsvefak` every invoice is offered, with its gross. The incoming
// book leaves out the invoices ticked paid (`placeno1`) in every mode.
//
// The balances are computed for this offer only and kept in memory: the
// invoice book is not written, so two workstations asking at once do not
// change each other's figures. The postings are read in one pass, whatever
// the number of invoices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

enum class knjiga_racuna { ulazna, izlazna };

// One invoice offered: a row of the picker's working table.
struct racun_za_placanje {
  bool dali = false;
  std::string codeg;  // a new unique code of the row
  std::string napomena, skom, komitent;
  std::string brojracuna;  // the partner's own invoice number (`brojufa` / `brojifa`)
  int64_t broj = 0;        // the book number (`brojkur` / `brojkir`)
  platform::decimal saldo;  // offered
  platform::date datum, valuta;  // date in the book (`datumkur` / `datumifa`), due date
  platform::decimal placeno;     // paid now, typed in the picker
  int64_t knjiga = 0;            // the book (`vrstakur` / `vrstakir`)
  std::string code;              // the invoice itself (`codekur` / `codekir`)
};

// The invoices to offer, highest number first (record order among equal
// numbers). Deleted invoices are never offered. Errors: a table cannot be
// read, an amount of a posting is damaged (named).
platform::result<std::vector<racun_za_placanje>> racuni_za_placanje(const app::workspace& ws,
                                                                    knjiga_racuna k);

}  // namespace invoices
