// The payment state of an incoming invoice.
//
// The setting `korsaldokur` decides where it comes from: 1 from the general
// ledger (the book shows the open balance `aldo` and the last payment date
// `plado` that the main menu recomputes when it opens the book), 2 (the
// default, and any other value) from the paid amount kept on the record
// (`placeno`, `placdat`), typed in the entry windows and raised by payments
// chosen from a voucher.
//
// What pays an incoming invoice is the one rule of data/placa_racun.h: a
// debit on a supplier account (beginning 21 to 28) of a posting that
// carries the invoice's number in `ufaifa` and its book (book 1 with book
// 0). The open amount and the paid amount that the prints, checks and
// payment orders ask for (`stanjeufa`, `placenoufa`), the recompute of
// `aldo` and its recompute when the edit window closes all count those
// postings alone. The paid tick `placeno1` and the advance mark `predujam`
// settle an invoice whatever the postings say, and an invoice numbered 0
// has no postings.
#pragma once

#include <optional>

#include "app/texts.h"
#include "invoices/books/kur.h"
#include "invoices/books/placanja.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "settings_record/record.h"

namespace invoices {

// The payments of incoming invoices (kind 0): the debits on the supplier
// accounts.
const pravilo_placanja& placanja_ulaznih();

// The open amount of `k` in the book shown `knjiga`: 0 for a paid tick, an
// advance or number 0, else the gross less what the postings paid.
platform::decimal stanjeufa(const placanja& p, const kur& k, int64_t knjiga);
// The paid amount of `k` in the book shown `knjiga`: the gross for a paid
// tick or an advance, 0 for number 0, else what the postings paid.
platform::decimal placenoufa(const placanja& p, const kur& k, int64_t knjiga);

// The balance the main menu's recompute stores in `aldo` and `plado`, and
// the edit window when it closes: `stanjeufa` in the invoice's own book,
// with the date of the latest payment (none for a settled invoice).
saldo_racuna preracunaj_saldo(const placanja& p, const kur& k);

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
