// What the bulk invoicing from the pupils' ledger computes for each invoice
// it appends: the item lines of the charge and its subsidy, and the overdue
// debt of the customer that the invoice prints beside its own amount.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/dug_kupca.h"
#include "invoices/books/kir.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// One item line of the appended invoice (no VAT rate).
struct kir_stavka_upisa {
  int rb = 0;
  std::string naziv, jmj;
  platform::decimal kol, cijenabp, cijena, zanaplatu;
};

// The charge `iznosmje` (subsidy included) of `kol` pieces, named
// `napomena1`: line 1 charges the charge less the subsidy, at that amount
// divided by the quantity to the cent (halves away from zero); with a
// subsidy that is not zero, line 2 carries it once under `imesub` (or
// "subvencija"). invalid_input for a quantity of 0.
platform::result<std::vector<kir_stavka_upisa>> kir_stavke_upisa(const platform::decimal& iznosmje,
                                                                 const platform::decimal& iznossub,
                                                                 const std::string& imesub,
                                                                 const std::string& napomena1,
                                                                 const platform::decimal& kol);

// What the bulk invoicing sets before it appends an invoice.
struct upis_kir {
  std::string codekir;  // the last eight characters of a fresh code
  // The number in the book; 0: one above the highest, drawn under the
  // book's lock as the invoice is written.
  int64_t brojkir = 0;
  std::string brojifa;
  // When set, the printed number made of the number the invoice gets.
  std::function<std::string(int64_t)> brojifa_od_broja;
  platform::date datumifa, datumkir, valuta;
  std::string skom, komitent, napomena, napomena1;
  platform::decimal iznosmje;  // the charge, subsidy included: the total and line 1
  platform::decimal iznossub;  // the subsidy, 0 for none
  std::string imesub;
  platform::decimal kol;  // the quantity of the first item line, not 0
  // Line 1: debit, credit and revenue account, unit, position.
  std::string racund1, racunp1, racun, soje, pozicija;
  std::string codesuc;  // the pupils' ledger's bill run
  std::string sifracov, razred, ugovor, svrha2;
  int64_t mjesec = 0, godina = 0;
};

// The invoice `u` describes in book `knjiga`, before its number: the
// header (the total the charge), line 1 with the charge and its accounts,
// and the links to the pupils' ledger; `codekir` and `brojifa` as `u`
// asks for them.
kir kir_iz_upisa(const upis_kir& u, int64_t knjiga);

// What upisikir wrote: the invoice's record and number.
struct upisani_kir {
  uint32_t recno = 0;
  int64_t brojkir = 0;
  // The invoice's code: `codekir` asked for, or a fresh one when another
  // workstation took that meanwhile.
  std::string codekir;
};

// `upisikir`: appends one invoice to the book shown (`korvrstakir`) with
// its item lines, and returns its record. The invoice is whole or not
// there: when a line cannot be written, the lines written before it and
// the invoice are deleted again (mirrored) and the failure comes back.
// The number is drawn and the invoice appended under the book's append
// lock (knjiga.h), so that no other workstation takes the number
// meanwhile. Logs "KIR.NOVIKIRSUC" first; the
// invoice takes `vrifi` (the time now), `soper` (`korsoper`), `natemelju`
// and `nacinpl` from the settings, and `iznosdug`, the customer's overdue
// debt on the invoice date (dug_kupca, rule `dospjeli`, the new invoice's
// own due date for postings that name its number). In network mode the invoice reaches the
// shared book too ("Greška 5." when its file is missing). The item lines
// (kir_stavke_upisa) go into `fakture`. invalid_input for a quantity of 0,
// with nothing written.
platform::result<upisani_kir> upisikir(app::workspace& ws, const upis_kir& u);

}  // namespace invoices
