#include "invoices/entry/polja_kir.h"

namespace invoices {

namespace {

// How many kinds belong to the header.
constexpr size_t polja_zaglavlja = 0
#define REC_DESCRIPTION "data/records/kir.def"
#define REC_BOX(n, ...) +1
#define REC_LINE_BOX(n, ...)
#include "invoices/entry/entry_boxes.inc"
#undef REC_DESCRIPTION
#undef REC_BOX
#undef REC_LINE_BOX
    ;

}  // namespace

const polja_knjige<kir, kir_linija, vrsta_kir>& polja_knjige_od(vrsta_kir) {
  static const opis_polja<kir, kir_linija> table[] = {
#define REC_DESCRIPTION "data/records/kir.def"
#define REC_RECORD kir
#define REC_LINE kir_linija
#define REC_BOX(n, ...) __VA_ARGS__,
#define REC_LINE_BOX(n, ...) __VA_ARGS__,
#include "invoices/entry/entry_boxes.inc"
#undef REC_DESCRIPTION
#undef REC_RECORD
#undef REC_LINE
#undef REC_BOX
#undef REC_LINE_BOX
  };
  static const polja_knjige<kir, kir_linija, vrsta_kir> p{
      "kir", table, static_cast<vrsta_kir>(polja_zaglavlja), sufiksi_kir};
  return p;
}

}  // namespace invoices
