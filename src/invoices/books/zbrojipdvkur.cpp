/*
 * Sorts an invoice's cost lines into three VAT groups in one pass, then derives each group's
 * deductible base from the finished sums. The index reads that derived base, so it needs a group
 * that zbrojipdvkur has completed.
 */
#include "invoices/books/zbrojipdvkur.h"

#include "platform/text.h"

namespace invoices {

using platform::decimal;

decimal zbroj_pdv_kur::porez() const { return s10().porez + s23().porez + s25().porez; }

zbroj_pdv_kur zbrojipdvkur(const kur& k) {
  zbroj_pdv_kur out;
  out.svotaufa = k.svotaufa;
  for (const kur_linija& l : k.linije) {
    if (l.postopdv.is_zero()) {
      if (platform::trim(l.racund).starts_with('4')) out.neoporeziv += l.iznos;
      continue;
    }
    for (size_t g = 0; g < stope_skupina.size(); ++g) {
      if (l.postopdv != decimal(stope_skupina[g])) continue;
      skupina_pdv& s = out.skupine[g];
      s.osnov += l.iznos;
      s.porez += l.iznospdv;
      s.porezm += l.odbi;
      s.porezn += l.neodbi;
    }
  }
  // Base 100.00, VAT 25.00 and deductible VAT 10.00 give 100 × 10 / 25 = 40.00; indeks_pdv then
  // gives 10 / 40 = 0.250.
  for (skupina_pdv& s : out.skupine) {
    if (s.osnov.is_zero() || s.porez.is_zero()) continue;
    auto share = decimal::divide(s.osnov * s.porezm, s.porez, 2);
    // Only an overflowed amount fails here; its share stays 0 rather than
    // a made-up figure.
    if (share) s.osnovm = *share;
  }
  return out;
}

std::optional<decimal> indeks_pdv(const skupina_pdv& s) {
  if (s.porezm.is_zero() || s.osnovm.is_zero()) return std::nullopt;
  auto i = decimal::divide(s.porezm, s.osnovm, 3);
  if (!i) return std::nullopt;
  return *i;
}

}  // namespace invoices
