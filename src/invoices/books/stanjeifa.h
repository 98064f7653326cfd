// The payment state of an outgoing invoice.
//
// The setting `korsaldokir` decides where it comes from for the whole book:
// 1 from the general ledger, 2 (the default, and any other value) from the
// paid amount kept on the record (`placeno`, with the document `placdok`
// and the date `placdat` of the last payment), typed by hand in the book
// and raised by the payments chosen from a voucher.
//
// What pays an outgoing invoice is the one rule of data/placa_racun.h: a
// credit on an account of class 1 other than those beginning "129" or
// "192" and the input-VAT account `korracpretporez`, in a posting that
// carries the invoice's number in `ifaufa` and its book (book 1 with book
// 0). The paid tick `placeno1` and the advance mark `predujam` settle an
// invoice whatever the postings say, and an invoice numbered 0 has no
// postings.
//
// The open amount `stanjeifa` and the paid amount `placenoifa` count the
// postings of the book shown; the main menu's recompute of `aldo` and
// `plado` (preracun.h) those of the invoice's own book, which is the book
// shown whenever the book window lists it.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/texts.h"
#include "invoices/books/kir.h"
#include "invoices/books/placanja.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "settings_record/record.h"

namespace invoices {

// The payments of outgoing invoices: one kind (0), the credits that pay;
// `korracpretporez` the setting.
pravilo_placanja placanja_izlaznih(std::string_view korracpretporez);

// The open amount of `k` in the book shown `knjiga`: 0 for a paid tick, an
// advance or number 0, else the total less what the postings paid (more
// credits than the total give a negative amount).
platform::decimal stanjeifa(const placanja& p, const kir& k, int64_t knjiga);
// The paid amount of `k` in the book shown: the total for a paid tick or an
// advance, 0 for number 0, else what the postings paid.
platform::decimal placenoifa(const placanja& p, const kir& k, int64_t knjiga);

// What the main menu's recompute stores from the payments `p`: `aldo` the
// open amount in the invoice's own book (`stanjeifa`: 0 for a paid tick,
// an advance or number 0), `plado` the date of the latest payment counted
// (none for a settled invoice).
saldo_racuna preracunaj_saldo(const placanja& p, const kir& k);

// Where the book's columns "plaćeno", "saldo" and "dat.plać." take their
// values from, settled once when the window opens.
enum class izvor_stanja {
  knjizenja,   // `korsaldokir` 1: placenoifa, stanjeifa, `plado`
  pohranjeno,  // `korsaldokir` 1 without the recompute: `placeno`, total less it, `plado`
  rucno,       // `korsaldokir` 2: `placeno` (typed in the grid), total less it, `placdat`
};
// `izracunata`: whether the main menu recomputed the balances (stanje.h,
// salda_izracunata).
izvor_stanja izvor_stanja_kir(const settings::record& s, bool izracunata);

struct prikaz_stanja_kir {
  platform::decimal placeno;  // "plaćeno"
  platform::decimal saldo;    // "saldo"
  platform::date datum;       // "dat.plać."
};
prikaz_stanja_kir stanje_za_prikaz(const kir& k, izvor_stanja izvor, const placanja& p,
                                   int64_t knjiga);

// The state colour of the paid column (`dynbc` 5): grey for a settled
// invoice, white otherwise. Settled with `korsaldokir` 1 is a `stanjeifa`
// of 0 in whole cents (whichever columns are shown), otherwise a total
// equal to `placeno`.
app::rgb boja_stanja(const kir& k, const settings::record& s, const placanja& p, int64_t knjiga);

}  // namespace invoices
