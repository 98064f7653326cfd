// The customer's debt (negative: overpayment) at an invoice date, as the
// invoices print and store it in `kir.iznosdug`: debit less credit of the
// customer's postings on the accounts on which outgoing invoices are paid
// (data/placa_racun.h: class 1 but "129", "192" and the input-VAT account),
// so that a customer's debt is what its invoices still have open.
//
// Two rules count postings:
// - `dospjeli`: dated on or before the date and not yet waiting on a due
//   date: a posting linked (`ifaufa`) to an invoice of the book shown counts
//   only when that invoice falls due on or before the date. The appended
//   invoices and the lines window's "piši" use it.
// - `prije_datuma`: every posting dated before the date, due dates aside;
//   the prints over a range of invoices use it.
//
// The due dates come from the book at the moment of the computation and
// are held in memory, so what another workstation wrote into the postings'
// due-date copies meanwhile never changes the result.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

enum class vrsta_duga { dospjeli, prije_datuma };

// A posting of the customer as the debt reads it; `valuta` is the due date
// of the invoice of the shown book that the posting belongs to (empty when
// none does).
struct kir_stavka_duga {
  std::string_view konto;
  platform::date datum, valuta;
  platform::decimal duguje, potrazuje;
};

// Whether the debt counts the account (`korracpretporez` the setting).
bool kir_konto_duga(std::string_view konto, std::string_view korracpretporez);

// The debt on `datum` of the postings `stavke` by rule `vrsta`.
platform::decimal kir_dospjeli_dug(std::span<const kir_stavka_duga> stavke,
                                   const platform::date& datum, std::string_view korracpretporez,
                                   vrsta_duga vrsta = vrsta_duga::dospjeli);

// An invoice the book does not hold yet (the one being appended): its book
// number and due date.
struct novi_racun_duga {
  int64_t brojkir = 0;
  platform::date valuta;
};

// The debt of the partner `skom` (trailing blanks aside) on `datum` by rule
// `vrsta`, over the postings reached through the partner order of `promet`
// (no pass over the other postings); the due dates of the invoices of book
// `knjiga` read through the book's number order. The due-date copies of the
// postings on debt accounts (`promet.valuta`) are set where they differ,
// for the prints that read them; the result never reads them. An empty
// partner code has no debt.
platform::result<platform::decimal> dug_kupca(const app::workspace& ws, std::string_view skom,
                                              const platform::date& datum, int64_t knjiga,
                                              vrsta_duga vrsta = vrsta_duga::dospjeli,
                                              std::optional<novi_racun_duga> novi = {});

}  // namespace invoices
