/*
 * Holds the table that links the VAT return's line numbers to the record's fields, with the
 * lookups, sums and names derived from it. The fields are pointers to members, so the table itself
 * holds no amounts and serves whichever record it is applied to.
 */
#include "tax/retci_pdv.h"

#include <algorithm>
#include <cstdio>

namespace tax {

// The initialisers are positional: value, tax, property count. A null keeps a place free, as for
// 315, which has only a tax, and 831 to 833, which have no tax. The list is static and constant,
// so pointers to its lines stay valid after the call.
const std::vector<redak_pdv>& retci_pdv() {
  using r = obrazac_pdv;
  // clang-format off
  static const std::vector<redak_pdv> retci = {
      {0, &r::podatak000},
      {100, &r::podatak100},
      {101, &r::podatak101},
      {102, &r::podatak102},
      {103, &r::podatak103},
      {104, &r::podatak104},
      {105, &r::podatak105},
      {106, &r::podatak106},
      {107, &r::podatak107},
      {108, &r::podatak108},
      {109, &r::podatak109},
      {110, &r::podatak110},
      {200, &r::podatak200v, &r::podatak200p},
      {201, &r::podatak201v, &r::podatak201p},
      {202, &r::podatak202v, &r::podatak202p},
      {203, &r::podatak203v, &r::podatak203p},
      {204, &r::podatak204v, &r::podatak204p},
      {205, &r::podatak205v, &r::podatak205p},
      {206, &r::podatak206v, &r::podatak206p},
      {207, &r::podatak207v, &r::podatak207p},
      {208, &r::podatak208v, &r::podatak208p},
      {209, &r::podatak209v, &r::podatak209p},
      {210, &r::podatak210v, &r::podatak210p},
      {211, &r::podatak211v, &r::podatak211p},
      {212, &r::podatak212v, &r::podatak212p},
      {213, &r::podatak213v, &r::podatak213p},
      {214, &r::podatak214v, &r::podatak214p},
      {215, &r::podatak215v, &r::podatak215p},
      {300, &r::podatak300v, &r::podatak300p},
      {301, &r::podatak301v, &r::podatak301p},
      {302, &r::podatak302v, &r::podatak302p},
      {303, &r::podatak303v, &r::podatak303p},
      {304, &r::podatak304v, &r::podatak304p},
      {305, &r::podatak305v, &r::podatak305p},
      {306, &r::podatak306v, &r::podatak306p},
      {307, &r::podatak307v, &r::podatak307p},
      {308, &r::podatak308v, &r::podatak308p},
      {309, &r::podatak309v, &r::podatak309p},
      {310, &r::podatak310v, &r::podatak310p},
      {311, &r::podatak311v, &r::podatak311p},
      {312, &r::podatak312v, &r::podatak312p},
      {313, &r::podatak313v, &r::podatak313p},
      {314, &r::podatak314v, &r::podatak314p},
      {315, nullptr, &r::podatak315},
      {400, &r::podatak400},
      {500, &r::podatak500},
      {600, &r::podatak600},
      {700, &r::podatak700},
      {810, &r::podatak810},
      {811, &r::podatak811},
      {812, &r::podatak812},
      {813, &r::podatak813},
      {814, &r::podatak814},
      {815, &r::podatak815},
      {820, &r::podatak820},
      {830, &r::podatak830},
      {831, &r::podatak831v, nullptr, &r::podatak831b},
      {832, &r::podatak832v, nullptr, &r::podatak832b},
      {833, &r::podatak833v, nullptr, &r::podatak833b},
      {840, &r::podatak840},
      {850, &r::podatak850},
      {860, &r::podatak860},
  };
  // clang-format on
  return retci;
}

const redak_pdv* redak_pdv_broj(int broj) {
  const auto& r = retci_pdv();
  auto it = std::find_if(r.begin(), r.end(), [&](const redak_pdv& x) { return x.broj == broj; });
  return it == r.end() ? nullptr : &*it;
}

// Both ends are included. Section totals are lines of the table too, so II is summed from 201 to
// 215; starting at 200 would add its total to its own parts.
platform::decimal zbroj(const obrazac_pdv& o, int od, int do_, polje_pdv redak_pdv::*stupac) {
  platform::decimal s;
  for (const redak_pdv& r : retci_pdv()) {
    const polje_pdv p = r.*stupac;
    if (r.broj >= od && r.broj <= do_ && p) s += o.*p;
  }
  return s;
}

std::string ime_polja(const redak_pdv& r, polje_pdv polje) {
  char broj[4];
  std::snprintf(broj, sizeof broj, "%03d", r.broj);
  std::string ime = "podatak" + std::string(broj);
  // A letter is added only where the line has two fields: 203 gives "podatak203v" and
  // "podatak203p", 831 gives "podatak831v" and "podatak831b". The field passed in must belong to
  // this line, since whatever is neither its value nor its tax is named "b".
  if ((r.v ? 1 : 0) + (r.p ? 1 : 0) + (r.b ? 1 : 0) < 2) return ime;
  return ime + (polje == r.v ? "v" : polje == r.p ? "p" : "b");
}

}  // namespace tax
