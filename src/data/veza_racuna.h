// The link of a posting to an invoice of the working year or of one of the
// two years before it.
//
// A posting names its invoice by book and book number (`ufaifa` for an
// incoming invoice, `ifaufa` for an outgoing one). Numbers start again
// every year, so when the opening balance carries an unpaid invoice into
// the new year its number is coded with the year it came from: in working
// year Y, last year's invoice n is linked as (Y - 2001) * 10000 + n. A link
// of 100000 or more is an item already carried from an earlier year and is
// carried again unchanged, so in the year after it names an invoice of the
// year before last.
//
// Reading a link back goes by the last two digits of the working year: with
// B = those digits * 10000 (190000 for 2019), a link from B - 20000 to
// B - 10000 names invoice L - (B - 20000) of the year before last, a link
// above B - 10000 invoice L - (B - 10000) of last year, any other link the
// working year's invoice L. Every part of the program that looks up the
// invoice of a link (open items, the closing of open items, the VAT return
// on payments) reads it through racun_veze, the one reading of that rule.
#pragma once

#include <cstdint>

namespace data {

// The link written in working year `korgodina` for last year's invoice
// `broj`: year-coded below 100000, `broj` itself from 100000 on (and for 0,
// no invoice).
int64_t prenesena_veza(int korgodina, int64_t broj);

// Which year's book a link names.
enum class godina_racuna { ova, lani, predlani };

struct racun_po_vezi {
  godina_racuna godina = godina_racuna::ova;
  int64_t broj = 0;  // the invoice's number in that year's book
  bool operator==(const racun_po_vezi&) const = default;
};

// The invoice a link made in working year `korgodina` names. A link of 0
// or below names no earlier year: it is read as the working year's, number
// as it is (0 is no invoice).
racun_po_vezi racun_veze(int korgodina, int64_t veza);

}  // namespace data
