// The book of received invoices of the VAT return's period as the tax
// authority's e-form `ObrazacURA` 1.0 (the frame: tax/eobrazac.h): "URA_"
// + the year of `kordatdo` + the month and day of `kordatpdv` + ".xml".
//
// One row `R` per invoice, with its bases, its gross less the non-taxable
// part and its VAT by rate split into the deductible and non-deductible
// parts (invoices/books/zbrojipdvkur.h), and the column totals `U8` to `U18`.
// An invoice whose gross less its non-taxable part is 0 is not listed.
// The header has no tax representative: the authority's schema of this
// form has no place for one.
// - By invoices issued: every invoice of the four books booked
//   (`datumkur`) in the period, in book order; one whose supplier has no
//   OIB is left out without a word.
// - By payments received: the invoices the postings of the period pay,
//   books 2 aside, each once by its link and book (a posting with a debit,
//   of a voucher other than an opening one, names it; the debits on the
//   suppliers' account `korkontodobavljaci` are its payment, the accounts
//   of class 2 when the setting is empty, and an invoice paid nothing is
//   not listed). The one link decoder places it in this year's book or in
//   last year's or the year before last's (data/veza_racuna.h), and the
//   row's `R1` is the link. A paid invoice not found, or whose supplier has
//   no OIB, is told and left out.
// A listed supplier whose OIB fails its check digits is named once in a
// warning (neispravan_oib) after the other messages; its rows stay.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace tax {

std::string ime_datoteke_ura(platform::date kordatdo, platform::date kordatpdv);

// What the user is told while the rows are gathered; `prolazna` closes
// by itself.
struct poruka_ura {
  std::string tekst;
  bool prolazna = false;
};
inline std::string nema_fakture(int64_t veza) {
  return "Ne mogu pronaći fakturu " + std::to_string(veza);
}
inline std::string nema_oiba(int64_t veza) {
  return "Greška: UFA " + std::to_string(veza) + " - dobavljač nema upisan OIB";
}

// A supplier of the listed invoices whose OIB fails its check digits (or
// is not eleven digits), named once by code, name and OIB.
inline std::string neispravan_oib(const std::string& skom, const std::string& naziv,
                                  const std::string& oib) {
  return "Upozorenje: dobavljač " + skom + " " + naziv + " ima neispravan OIB " + oib +
         " (kontrolna znamenka ne odgovara).";
}

struct ishod_ura {
  std::string put;  // the file in the program folder
  std::vector<poruka_ura> poruke;
};

// Writes the form into the program folder. invalid_input when the period's
// end or the report date is empty (they name the file); a table that
// cannot be read fails the whole, and nothing is written.
platform::result<ishod_ura> pisi_datoteku_ura(app::workspace& ws);

}  // namespace tax
