// The input VAT of one incoming invoice by rate, as the book of incoming
// invoices prints it and the VAT return and its e-form of received invoices
// add it up.
//
// The twelve cost lines are walked in line order and sorted by their VAT
// rate `postopdv`: the lines at 5 %, 13 % and 25 % add their net amount,
// VAT, deductible and non-deductible VAT to the group of that rate; a line
// at 0 % adds its net amount to the untaxed base only when its debit
// account begins with "4" (an expense); a line at any other rate adds to
// nothing, though its amounts stay in the gross. The digits of the group
// names are not the rates: group 10 holds the 5 % lines, 23 the 13 % lines,
// 25 the 25 % lines.
//
// Each group's deductible base is the share of its base that matches its
// deductible VAT: base × deductible VAT / VAT, rounded half away from zero
// to the cent; 0 when the base is 0, and 0 when the group's VAT is 0 (the
// deductible VAT beside it is then 0 as well).
#pragma once

#include <array>
#include <optional>

#include "invoices/books/kur.h"
#include "platform/decimal.h"

namespace invoices {

// One rate's sums.
struct skupina_pdv {
  platform::decimal osnov;   // the lines' net amounts
  platform::decimal porez;   // their VAT
  platform::decimal porezm;  // deductible VAT
  platform::decimal porezn;  // non-deductible VAT
  platform::decimal osnovm;  // deductible base
};

struct zbroj_pdv_kur {
  platform::decimal svotaufa;    // the gross, copied
  platform::decimal neoporeziv;  // 0 % lines on accounts beginning "4"
  // The groups 10 (5 %), 23 (13 %) and 25 (25 %), in that order.
  std::array<skupina_pdv, 3> skupine;

  const skupina_pdv& s10() const { return skupine[0]; }  // 5 %
  const skupina_pdv& s23() const { return skupine[1]; }  // 13 %
  const skupina_pdv& s25() const { return skupine[2]; }  // 25 %
  // The VAT of the three groups together.
  platform::decimal porez() const;
};

// The rates of the three groups, in their order: 5, 13, 25.
inline constexpr std::array<int, 3> stope_skupina = {5, 13, 25};

// `zbrojipdvkur`: the sums of invoice `k`. Reads `k` only.
zbroj_pdv_kur zbrojipdvkur(const kur& k);

// The index the book prints beside a group: deductible VAT / deductible
// base, rounded to three decimals; nothing (a blank cell) when the
// deductible VAT or the deductible base is 0.
std::optional<platform::decimal> indeks_pdv(const skupina_pdv& s);

}  // namespace invoices
