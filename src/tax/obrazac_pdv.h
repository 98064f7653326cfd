// The VAT return record: one amount for each line of the statutory VAT
// return of one period, the working values that the VAT return window
// edits, its computation fills and totals (tax/pdv.h, tax/zbrojevi.h), and
// its workbook and e-form write out. Nothing stores it: the VAT return
// window holds it while it is open and clears it each time it opens.
//
// A field is `podatak` and the line's three-digit number; a line with a
// base and a tax has `v` (base, or value) and `p` (tax); the real-estate
// lines VIII.3.1 to VIII.3.3 have `v` (value) and `b` (number of
// properties). The order of the lines, what each one is and where it goes
// are the table of tax/retci_pdv.h.
#pragma once

#include "platform/decimal.h"

namespace tax {

struct obrazac_pdv {
  using d = platform::decimal;

  d podatak000;  // I + II
  d podatak100, podatak101, podatak102, podatak103, podatak104, podatak105, podatak106, podatak107,
      podatak108, podatak109, podatak110;
  d podatak200v, podatak201v, podatak202v, podatak203v, podatak204v, podatak205v, podatak206v,
      podatak207v, podatak208v, podatak209v, podatak210v, podatak211v, podatak212v, podatak213v,
      podatak214v, podatak215v;
  d podatak200p, podatak201p, podatak202p, podatak203p, podatak204p, podatak205p, podatak206p,
      podatak207p, podatak208p, podatak209p, podatak210p, podatak211p, podatak212p, podatak213p,
      podatak214p, podatak215p;
  d podatak300v, podatak301v, podatak302v, podatak303v, podatak304v, podatak305v, podatak306v,
      podatak307v, podatak308v, podatak309v, podatak310v, podatak311v, podatak312v, podatak313v,
      podatak314v;
  d podatak300p, podatak301p, podatak302p, podatak303p, podatak304p, podatak305p, podatak306p,
      podatak307p, podatak308p, podatak309p, podatak310p, podatak311p, podatak312p, podatak313p,
      podatak314p;
  d podatak315;  // III.15: a tax without a base
  d podatak400, podatak500, podatak600, podatak700;
  d podatak810, podatak811, podatak812, podatak813, podatak814, podatak815;
  d podatak820, podatak830;
  d podatak831v, podatak832v, podatak833v;
  d podatak831b, podatak832b, podatak833b;  // whole numbers
  d podatak840, podatak850, podatak860;

  friend bool operator==(const obrazac_pdv&, const obrazac_pdv&) = default;
};

}  // namespace tax
