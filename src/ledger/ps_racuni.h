// The opening balance with last year's open invoices (kind 9, the button
// "početno stanje").
//
// Last year's balance-sheet accounts (classes 0, 1, 2 and 9) are carried per
// account, unit and position, except the accounts of customers (12, 16, 17,
// 96, 97) and of suppliers (22, 23, 24 without 239 and 249), which are
// carried invoice by invoice: every invoice of last year that is not
// settled on its account, per partner, unit, position and book, becomes one
// row linked to that invoice by the year-coded link (data/veza_racuna.h),
// so that the new year's payments, open items and balances by invoice go on
// settling it. Postings on those accounts without a link give one row per
// partner, unit and position. Last year's tables are only read.
#pragma once

#include <vector>

#include "app/lanjska_baza.h"
#include "ledger/imena_registara.h"
#include "ledger/novitemps.h"

namespace ledger {

// The rows, list by list (accounts beginning with 0; 10, 11, 13 to 15; 12,
// 16, 17; 18 to 21; 22 to 24; 239 and 249; 25 to 29; 90 to 95; 96, 97; 98,
// 99), each list in ascending order of account. `korgodina` codes the
// links. The order keys `erbe` are not set here (see oknovitemps).
//
// Each posting counts in the group of its own codes, so every balance is
// carried: an account of a plain list (239 and 92 among them) sums all its
// postings of the unit and position, whatever their partner, book or link,
// and a posting without a link counts in book 1 whatever its `vrstakur`.
// An invoice row's `brfakture` is the printed number of last year's invoice
// of that number in the row's book, or in another book when that one has
// none: the first invoice of that number in the book's record order, or
// the first in any book. `threads` > 0 asks for that many workers for each
// pass over last year's tables, for the tests.
platform::result<std::vector<redak_izrade>> ps_po_racunima(const app::lanjska_baza& lani,
                                                           int korgodina, imena_registara& imena,
                                                           int threads = 0);

// The text of a group on the progress label: account, partner, unit, the
// invoice number right-aligned in ten, position and the book right-aligned
// in ten, side by side.
std::string opis_grupe(const std::string& racun, const std::string& skom, const std::string& soje,
                       int64_t broj, const std::string& pozicija, int64_t knjiga);

}  // namespace ledger
