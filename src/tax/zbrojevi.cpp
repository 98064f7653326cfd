#include "tax/zbrojevi.h"

#include "tax/retci_pdv.h"

namespace tax {

using platform::decimal;

void zbrojevi(obrazac_pdv& o, settings::record& s) {
  o.podatak100 = zbroj(o, 101, 110, &redak_pdv::v);
  o.podatak200v = zbroj(o, 201, 215, &redak_pdv::v);
  o.podatak200p = zbroj(o, 201, 215, &redak_pdv::p);
  o.podatak300v = zbroj(o, 301, 314, &redak_pdv::v);
  o.podatak300p = zbroj(o, 301, 315, &redak_pdv::p);
  if (s.korpostoodbi.is_zero())
    s.korpostoodbi = decimal(100);
  else
    o.podatak300p = (o.podatak300p * s.korpostoodbi * decimal::from_units(1, 2)).rounded(2);
  o.podatak000 = o.podatak100 + o.podatak200v;
  o.podatak810 = zbroj(o, 811, 815, &redak_pdv::v);
  o.podatak500 = s.korporkr;
  o.podatak400 = o.podatak200p - o.podatak300p;
  o.podatak600 = o.podatak400 + o.podatak500;
}

}  // namespace tax
