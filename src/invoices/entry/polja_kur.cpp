#include "invoices/entry/polja_kur.h"

namespace invoices {

namespace {

// How many kinds belong to the header.
constexpr size_t polja_zaglavlja = 0
#define REC_DESCRIPTION "data/records/kur.def"
#define REC_BOX(n, ...) +1
#define REC_LINE_BOX(n, ...)
#include "invoices/entry/entry_boxes.inc"
#undef REC_DESCRIPTION
#undef REC_BOX
#undef REC_LINE_BOX
    ;

}  // namespace

const polja_knjige<kur, kur_linija, polje_kur>& polja_knjige_od(polje_kur) {
  static const opis_polja<kur, kur_linija> table[] = {
#define REC_DESCRIPTION "data/records/kur.def"
#define REC_RECORD kur
#define REC_LINE kur_linija
#define REC_BOX(n, ...) __VA_ARGS__,
#define REC_LINE_BOX(n, ...) __VA_ARGS__,
#include "invoices/entry/entry_boxes.inc"
#undef REC_DESCRIPTION
#undef REC_RECORD
#undef REC_LINE
#undef REC_BOX
#undef REC_LINE_BOX
  };
  static const polja_knjige<kur, kur_linija, polje_kur> p{
      "kur", table, static_cast<polje_kur>(polja_zaglavlja), sufiksi};
  return p;
}

}  // namespace invoices
