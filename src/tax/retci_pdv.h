// The lines of the VAT return: each line's number and the fields of the
// record (tax/obrazac_pdv.h) that hold it, in the order of the form, so
// that the totals, the window, the workbook and the e-form walk one list.
//
// The order is that of the tax authority's e-form: 000 (I + II), section I
// (100 to 110), II (200 to 215), III (300 to 314, then 315), lines IV to
// VII (400, 500, 600, 700) and section VIII (810 to 815, 820, 830, 831 to
// 833, 840, 850, 860). A line holds one amount (`v`), a base and a tax (`v`
// and `p`), a tax alone (`p`: III.15) or a value and a number of
// properties (`v` and `b`: VIII.3.1 to VIII.3.3).
#pragma once

#include <string>
#include <vector>

#include "platform/decimal.h"
#include "tax/obrazac_pdv.h"

namespace tax {

using polje_pdv = platform::decimal obrazac_pdv::*;

struct redak_pdv {
  int broj = 0;           // 203 for II.3
  polje_pdv v = nullptr;  // the amount, base or value
  polje_pdv p = nullptr;  // the tax
  polje_pdv b = nullptr;  // the number of properties
};

// Every line, in the form's order: 96 fields in all.
const std::vector<redak_pdv>& retci_pdv();

// The line numbered `broj`; nullptr when the return has none.
const redak_pdv* redak_pdv_broj(int broj);

// The sum of column `stupac` (&redak_pdv::v, ::p or ::b) over the lines
// numbered `od` to `do_`, lines without that column adding nothing.
platform::decimal zbroj(const obrazac_pdv& o, int od, int do_, polje_pdv redak_pdv::*stupac);

// The field's name as the record's members are named ("podatak203v",
// "podatak315"): the line's number in three digits, and the column's
// letter on a line with two fields.
std::string ime_polja(const redak_pdv& r, polje_pdv polje);

}  // namespace tax
