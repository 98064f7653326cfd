// The link of an opening-balance posting to an invoice of the year before.
//
// A posting names its invoice by book and book number (`ufaifa` for an
// incoming invoice, `ifaufa` for an outgoing one). Numbers start again
// every year, so when the opening balance carries an unpaid invoice into
// the new year its number is coded with the year it came from: in working
// year Y, last year's invoice n is linked as (Y - 2001) * 10000 + n. A link
// of 100000 or more is an item already carried from an earlier year and is
// carried again unchanged. The payment pickers, open items and balances by
// invoice of the new year find last year's invoice through this one rule.
#pragma once

#include <cstdint>
#include <optional>

namespace data {

// The link written in working year `korgodina` for last year's invoice
// `broj`: year-coded below 100000, `broj` itself from 100000 on (and for 0,
// no invoice).
int64_t prenesena_veza(int korgodina, int64_t broj);

// The other way: the number of last year's invoice that a link made in
// working year `korgodina` names; nothing when the link is not such a link
// (this year's own invoice, or one carried from an earlier year).
std::optional<int64_t> lanjski_broj(int korgodina, int64_t veza);

}  // namespace data
