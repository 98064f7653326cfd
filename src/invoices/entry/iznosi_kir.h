// How the money fields of an outgoing invoice follow from one another while
// the user types them in the new and edit windows: the VAT from the total,
// the eight posting lines filled and corrected so that they carry the total,
// the rerad percentage that divides the total over lines 2 and 3, the
// taxable flags by the VAT category, and the check of the line sum.
//
// All of it works on the window's working copy (a `kir`) and writes no
// table. Line numbers are 1 to 8. Zero counts as an empty amount. A share
// by the percentage is rounded to the cent, halves away from zero; sums and
// differences are exact.
#pragma once

#include <cstdint>
#include <string_view>

#include "invoices/books/kir.h"
#include "platform/decimal.h"

namespace invoices {

// The note the window shows while the line amounts do not fit the total.
inline constexpr std::string_view kir_poruka_zbroja =
    "Zbroj kontiranih iznosa ne odgovara iznosu fakture";

// What the line-sum check does with the window's note box.
enum class kir_napomena {
  ostaje,   // left as it is (a total of zero with all lines zero)
  prikazi,  // shows kir_poruka_zbroja
  sakrij,   // emptied and hidden
};

// The VAT content of a VAT-inclusive total by the category: 3 (25 %)
// T − T / 1.25, 2 (13 %) T − T / 1.13, anything else 0. The quotient is not
// reduced to cents (the save stores the field's two decimals, halves away
// from zero): 1.250,00 at 13 % gives 143,8053….
platform::decimal kir_pdv_iz_svote(const platform::decimal& svota, int64_t kategorija);

// The check of the line sum S against the total T, in whole cents: S a
// whole multiple of T (zero included) hides the note; otherwise, or when
// T + S is zero with T not zero, it shows it; T and S both zero leave it.
kir_napomena kir_provjera_zbroja(const kir& k);

// Leaving the total box; `prije` is the total on entering it. A changed
// total recomputes the VAT (replacing one typed by hand); with line 1 empty
// the lines are filled down from it; a sum that differs from the total is
// corrected on the last line in use (no floor at zero); then the check.
kir_napomena kir_napusten_iznos(kir& k, const platform::decimal& prije);

// Choosing the VAT category `nova` with `prije` chosen on entering the
// group: a change to 1 clears the eight taxable flags, to 2 or 3 sets them;
// the VAT is recomputed from the total every time. The lines stay.
void kir_odabrana_kategorija(kir& k, int64_t prije, int64_t nova);

// Leaving the amount box of line `n` (1 to 8); `prije` is its amount on
// entering. Lines 1 to 7 fill the empty lines below and correct the last
// line in use below so that the working amounts carry the total, where a
// line on an account beginning with "0" or "9" counts as zero and a filled
// or corrected amount below zero becomes zero; the percentage rules lines 2
// and 3. The line left and those above it never change. The check runs only
// when the amount changed (ostaje otherwise).
kir_napomena kir_napustena_linija(kir& k, int n, const platform::decimal& prije);

// Leaving the percentage box with a value other than `prije`: line 1 = T,
// line 2 = the share, line 3 = T − the share (or both 0 without a
// percentage). Nothing when the percentage is unchanged (false).
bool kir_promijenjen_postotak(kir& k, int64_t prije);

}  // namespace invoices
