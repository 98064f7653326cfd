/*
 * Ties the record `kur` to the fields of its table, for reading and for writing. One description,
 * built from data/records/kur.def on first use, serves both directions: `kur_polja` resolves it
 * against an open table's layout, and `upisi_kur` walks it to fill a record.
 */
#include "invoices/books/kur.h"

#include <vector>

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

using polja = opis_zapisa<kur, kur_linija>;

// `line` counts from 0 and must stay below the number of suffixes: 0 gives suffix 1, 9 gives
// suffix 0 and 10 gives a.
std::string line_field(const char* family, size_t line) {
  return polje_na_liniji(family, line, sufiksi[line]);
}

polja opisano() {
  using namespace spremanje_polja;
  polja p;
// The include reads these three macros to fill `p`; they are undefined right after it so that they
// do not reach later code.
#define REC_DESCRIPTION "data/records/kur.def"
#define REC_RECORD kur
#define REC_LINE kur_linija
#include "invoices/books/record_description.inc"
#undef REC_DESCRIPTION
#undef REC_RECORD
#undef REC_LINE
  p.printaj = &kur::printaj;
  p.line_field = &line_field;
  return p;
}

}  // namespace

const opis_zapisa<kur, kur_linija>& opis_kur() {
  static const polja p = opisano();
  return p;
}

kur_polja::kur_polja(const dbf::layout& l)
    : codekur(l.find("codekur")),
      brojkur(l.find("brojkur")),
      vrstakur(l.find("vrstakur")),
      skom(l.find("skom")),
      komitent(l.find("komitent")),
      brojufa(l.find("brojufa")),
      datumufa(l.find("datumufa")),
      datumkur(l.find("datumkur")),
      valuta(l.find("valuta")),
      svotaufa(l.find("svotaufa")),
      placeno(l.find("placeno")),
      placdat(l.find("placdat")),
      aldo(l.find("aldo")),
      plado(l.find("plado")),
      napomena1(l.find("napomena1")),
      napomena2(l.find("napomena2")),
      codeugo(l.find("codeugo")),
      ugovor(l.find("ugovor")),
      placeno1(l.find("placeno1")),
      predujam(l.find("predujam")),
      selekt(l.find("selekt")),
      all_(opis_kur(), l) {}

kur kur_polja::procitaj(const dbf::record_view& r) const { return all_.procitaj(r); }

result<kur> procitaj_kur(dbf::table& t, uint32_t recno) {
  return procitaj_kur(t, kur_polja(t.fields()), recno);
}

// `f` must have been built from the fields of this same `t`, since its positions are used on the
// record as they stand.
result<kur> procitaj_kur(dbf::table& t, const kur_polja& f, uint32_t recno) {
  return f.all_.procitaj(t, recno);
}

status upisi_kur(const kur& k, dbf::record& r) {
  return upisi_polja<kur, kur_linija, sufiksi.size()>(opis_kur(), k, r);
}

}  // namespace invoices
