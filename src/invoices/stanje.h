// The payment state of an incoming invoice.
//
// The setting `korsaldokur` decides where it comes from: 1 from the general
// ledger (the book shows the open balance `aldo` and the last payment date
// `plado` that the main menu recomputes when it opens the book), 2 (the
// default, and any other value) from the paid amount kept on the record
// (`placeno`, `placdat`), typed in the entry windows and raised by payments
// chosen from a voucher.
//
// A payment of an incoming invoice is a debit on a supplier account (one
// beginning 21 to 28) in a posting that carries the invoice's number in
// `ufaifa`. The open and paid amounts that the prints, checks and payment
// orders ask for (`stanjeufa`, `placenoufa`) also count debits on accounts
// beginning "12912"; the recompute of `aldo` does not. The paid tick
// `placeno1` and the advance mark `predujam` settle an invoice whatever the
// postings say, and an invoice numbered 0 has no postings.
//
// The three rules read the postings' book differently:
// - `aldo` counts the postings of the invoice's own book, book 1 with those
//   whose book is 0;
// - `stanjeufa` counts those of the book shown, book 1 with book 0;
// - `placenoufa` counts those whose book is exactly the book shown (in book
//   1 the postings of book 0 do not count).
#pragma once

#include <optional>

#include "app/texts.h"
#include "invoices/kur.h"
#include "invoices/placanja.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "settings_record/record.h"

namespace invoices {

// The payments of incoming invoices: kind 0 the supplier accounts 21 to 28,
// kind 1 the accounts beginning "12912".
const pravilo_placanja& placanja_ulaznih();

// The open amount of `k` in the book shown `knjiga`.
platform::decimal stanjeufa(const placanja& p, const kur& k, int64_t knjiga);
// The paid amount of `k` in the book shown `knjiga`.
platform::decimal placenoufa(const placanja& p, const kur& k, int64_t knjiga);

// The balance the main menu's recompute stores in `aldo` and `plado`.
saldo_racuna preracunaj_saldo(const placanja& p, const kur& k);

// The balance the edit window stores when it closes, by its own rule: a
// paid tick gives the paid amount `placeno` and its date `placdat`; an
// advance or a number 0 gives 0 and no date; otherwise the gross less the
// debits, in the invoice's own book (book 1 with book 0), on accounts
// beginning 21 to 28 or "129", with the latest date of a debit. `p` from
// `placanja_zatvaranja`.
const pravilo_placanja& placanja_zatvaranja();
saldo_racuna saldo_zatvaranja(const placanja& p, const kur& k);

// What the book shows of an invoice's payment state.
struct prikaz_stanja {
  // The column "saldo": empty when the balances were not computed.
  std::optional<platform::decimal> saldo;
  platform::date datum;  // the column "datum plać."
};

// `izracunata`: whether the balances of mode 1 were computed when the book
// opened (see salda_izracunata). A balance that was not computed shows
// blank, never as an amount.
prikaz_stanja stanje_za_prikaz(const kur& k, const settings::record& s, bool izracunata);
// The state colour (`dynbc` 3): grey for a settled invoice, else white;
// white on every row whose balance was not computed.
app::rgb boja_stanja(const kur& k, const settings::record& s, bool izracunata);

// The open amount a payment order pays (mode 1 `aldo`, else `svotaufa`
// less `placeno`); when the balances of mode 1 were not computed,
// `stanjeufa` of the book shown worked out from `p`.
platform::decimal iznos_za_placanje(const kur& k, const settings::record& s, bool izracunata,
                                    const placanja& p);

// Whether the main menu's recompute fills `aldo` and `plado`. The setting
// `kormreza` leaves them out for a program run from another drive than C:;
// this program has no drives (the registers keep that rule for the chart,
// registers::salda_iskljucena), so they are always computed.
bool salda_izracunata(const app::workspace& ws);

}  // namespace invoices
