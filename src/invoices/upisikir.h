// What the bulk invoicing from the pupils' ledger computes for each invoice
// it appends: the item lines of the charge and its subsidy, and the overdue
// debt of the customer that the invoice prints beside its own amount.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// A posting of the customer as the debt reads it; `valuta` is the due date
// of the invoice of the shown book that the posting belongs to (empty when
// none does).
struct kir_stavka_duga {
  std::string_view konto;
  platform::date datum, valuta;
  platform::decimal duguje, potrazuje;
};

// Whether the debt counts the account: it begins with "1" but not "129".
bool kir_konto_duga(std::string_view konto);

// The overdue debt on the invoice date `datum`: debit less credit of the
// postings on the debt's accounts dated on or before it whose due date is
// empty or on or before it.
platform::decimal kir_dospjeli_dug(std::span<const kir_stavka_duga> stavke,
                                   const platform::date& datum);

}  // namespace invoices
