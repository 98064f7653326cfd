// "upiši sve": the rows of an OPZ-STAT-1 report filled from the open items
// of the ledger and the outgoing invoice book.
//
// The open-items engine (ledger/otv.h) runs over all partners with the
// report's `d4` as its cut-off; the settings keep what it ran with:
// `korsamojedanskom` empty and `kordatdo` the report's `d4` (which is also
// the VAT return's period end). The report's rows are then replaced, with
// no question, by one row per invoice (its link and book) that an open
// item of a customer account names: an item on an account of class 1 but
// not "129", with an open debit above zero, whose link names an invoice of
// the working year's book (the one link decoder, data/veza_racuna.h: an
// invoice carried over from an earlier year gives no row, nor does an item
// without a link) that is there and not ticked paid. An invoice open on
// several posting lines gives one row.
//
// The row: the item's customer, numbered after that customer's rows so far
// (from 1), the link as digits, the invoice's date, its due date (the date
// plus 15 days when it has none), its amount less VAT and its VAT, and as
// paid what that customer's postings of that link and book paid (the one
// rule of data/placa_racun.h) up to the report's `d2`. An invoice with
// nothing left to pay gives no row; an overpaid one a row with a negative
// unpaid amount.
#pragma once

#include <cstddef>
#include <string>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"
#include "tax/opzstat.h"

namespace tax {

// What the window tells once the fill has moved the VAT return's period
// end `kordatdo` from `bio` to the report's `d4`.
inline std::string pomaknut_kordatdo(platform::date bio, platform::date d4) {
  return "Kraj razdoblja obračuna PDV-a (do:) promijenjen je " +
         (bio.empty() ? std::string("s praznog") : "s " + bio.to_string()) + " na " +
         d4.to_string() + ", datum izvješća OPZ-STAT-1.";
}

// Fills report `o`; gives the number of rows written. The engine's or a
// table's failure leaves the rows as they were when the engine fails, and
// the rows already replaced when writing fails halfway (the error names
// the table).
platform::result<size_t> upisi_sve_opz(app::workspace& ws, const izvjesce_opz& o);

}  // namespace tax
