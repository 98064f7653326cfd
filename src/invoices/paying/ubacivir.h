// Payment orders from incoming invoices: the firm pays a supplier the open
// amount of an invoice by bank transfer.
//
// A batch of payment orders made from the book window (its key ends "ur")
// turns every marked invoice of the book shown that still has an open
// amount into one order of the table `virman` (in the program folder),
// each by `ubacivir`.
//
// The order's payer is the firm (the settings' name, address, place,
// account and IBAN), its payee the supplier (the name on the invoice, the
// address, place and IBAN from the partner register, blank when the
// register lacks the code). Its purpose is "Plaćanje računa", or the
// batch's description and the invoice's note. The payer's reference is the
// model "00" with the number built from the supplier code, the invoice
// year, the book number and the credit account of line 1 (`poziv_platitelja`);
// the payee's reference is the supplier's model and number from the
// invoice, or the supplier's invoice number when the invoice has none and
// `korubacibrojufa` is on.
//
// The table's texts are narrower than some of their sources (a supplier's
// name holds 80 characters, a payee line 60): each text is cut to its
// field, so that the order is always written.
//
// From the book of outgoing invoices the orders go the other way: the
// customer pays the firm the whole amount of an invoice, and the batch
// (key ending "ir", "izlazni računi") is sent with the invoices. The payer
// is the customer from the partner register, or the payer the register
// names for it (a payer OIB is set); the payee the firm; the payee's
// reference is the scheme `korpnbo` of poziv_na_broj.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "invoices/books/placanja.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// The batch the orders belong to (`m.datum`, `m.datumv`, `m.opis`, `m.tip`).
struct serija_virmana {
  platform::date datum;   // "datum:"
  platform::date datumv;  // "valuta:"
  std::string opis;       // "opis:"
  std::string tip;        // the batch key, ending "ur"
};

// The payer's reference number: the supplier code read as a number (a code
// that does not begin with digits gives 0), "0", the last digit of the
// invoice's year, "-" and the book number, and "-" and the credit account of
// line 1 when it has one; cut to 22 characters. Supplier 007, an invoice of
// 2019, number 312 and account 2311 give "709-312-2311".
std::string poziv_platitelja(const kur& k);

// The purpose: "Plaćanje računa" when the description and the note are both
// empty, else the description without surrounding blanks, a blank and the
// note.
std::string svrha_placanja(const std::string& opis, const std::string& napomena);

// Writes the payment order of invoice `k` (read with its memos) for
// `iznos`, its open amount; nothing when that is 0. Returns whether an
// order was written. not_found when `virman` is not open; the engine's
// error when it cannot be written. Neither the invoice nor the batches
// change.
platform::result<bool> ubacivir(const app::workspace& ws, const kur& k,
                                const platform::decimal& iznos, const serija_virmana& s);

// The orders of a batch made from the book window: one for each invoice of
// the book shown (`korvrstakur`), in the order shown (`korporkur`), that is
// marked and has an open amount (stanje.h, iznos_za_placanje). The open
// amounts come from one pass over the postings. Returns the number of
// orders written; a failure stops at that invoice (the orders before stay).
platform::result<size_t> virmani_oznacenih(const app::workspace& ws, const serija_virmana& s);

// A new batch: today's date, no value date, the description `opis`, the key
// eight characters of a new unique name and `kraj` ("ir"), appended to
// `vrk`. not_found when `vrk` is not open.
platform::result<serija_virmana> nova_serija(const app::workspace& ws, std::string_view opis,
                                             std::string_view kraj);

// Writes the order of outgoing invoice `k` into batch `s`: its whole amount
// `svotaifa` (also when part of it is paid), nothing when that is 0.
// Returns whether an order was written. The payer's model is the invoice's
// `pnbmodel` ("00" when empty) and reference its `pnb` (else `brojifa`); an
// empty reference makes the model "99". The payer's account `nalrac` stays
// empty. not_found when `virman` is not open.
platform::result<bool> ubacivir(const app::workspace& ws, const kir& k, const serija_virmana& s);

// The orders of the outgoing book shown (`korvrstakir`, order `korporkir`):
// one for each marked invoice with an open balance, by `korsaldokir` 1 from
// the postings (stanjeifa.h: a paid tick or an advance has none), by any
// other value the total less `placeno`. Returns the number written; a
// failure stops at that invoice (the orders before stay).
platform::result<size_t> virmani_oznacenih_kir(const app::workspace& ws, const serija_virmana& s);

// What `virmani` made: the new batch ("izlazni računi") and its orders.
struct virmani_kir_ishod {
  serija_virmana serija;
  size_t virmana = 0;
};
// `virmani` of the outgoing book: a new batch and the orders of the marked
// open invoices. The marks stay as they are.
platform::result<virmani_kir_ishod> virmani_kir(const app::workspace& ws);

}  // namespace invoices
