/*
 * Moves outgoing invoices between the rows of their table and `kir` values. One field description,
 * built from kir.def, drives both full reading and writing, so the two cover the same fields;
 * redak bypasses it and picks a short list of fields by hand.
 */
#include "invoices/books/kir.h"

#include <algorithm>
#include <string_view>

#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

using polja = opis_zapisa<kir, kir_linija>;

std::string line_field(const char* family, size_t line) {
  return polje_na_liniji(family, line, sufiksi_kir[line]);
}

polja opisano() {
  using namespace spremanje_polja;
  polja p;
// The included file is steered by these three macros, so they must be defined before it and
// removed after it.
#define REC_DESCRIPTION "data/records/kir.def"
#define REC_RECORD kir
#define REC_LINE kir_linija
#include "invoices/books/record_description.inc"
#undef REC_DESCRIPTION
#undef REC_RECORD
#undef REC_LINE
  // `printaj` is declared in `kir` by hand, outside the described members, and is attached by hand
  // here too.
  p.printaj = &kir::printaj;
  p.line_field = &line_field;
  return p;
}

}  // namespace

const opis_zapisa<kir, kir_linija>& opis_kir() {
  // Built on the first call and shared from then on; C++ makes this initialisation happen once
  // even with several threads.
  static const polja p = opisano();
  return p;
}

// The positions hold only for the layout given here, so records of a differently built table need
// their own object.
kir_polja::kir_polja(const dbf::layout& l)
    : codekir(l.find("codekir")),
      vrstakir(l.find("vrstakir")),
      brojkir(l.find("brojkir")),
      brojifa(l.find("brojifa")),
      datumkir(l.find("datumkir")),
      datumifa(l.find("datumifa")),
      valuta(l.find("valuta")),
      skom(l.find("skom")),
      komitent(l.find("komitent")),
      svrha2(l.find("svrha2")),
      svotaifa(l.find("svotaifa")),
      placeno(l.find("placeno")),
      placdok(l.find("placdok")),
      placdat(l.find("placdat")),
      placeno1(l.find("placeno1")),
      predujam(l.find("predujam")),
      aldo(l.find("aldo")),
      plado(l.find("plado")),
      codeugo(l.find("codeugo")),
      selekt(l.find("selekt")),
      all_(opis_kir(), l) {}

kir kir_polja::procitaj(const dbf::record_view& r) const { return all_.procitaj(r); }

// Posting lines and notes stay empty in the result. It must not be handed to upisi_kir, which sets
// every field and would blank the ones not read here.
kir kir_polja::redak(const dbf::record_view& r) const {
  kir k;
  k.recno = r.recno();
  k.deleted = r.deleted();
  auto text = [&](int f) { return f < 0 ? std::string() : r.text(f); };
  auto number = [&](int f) { return f < 0 ? platform::decimal() : r.number(f); };
  auto day = [&](int f) { return f < 0 ? platform::date() : r.day(f); };
  auto flag = [&](int f) { return f >= 0 && r.flag(f); };
  k.codekir = text(codekir);
  // Only a missing column becomes book 1; a stored value is passed on as it stands.
  k.vrstakir = vrstakir < 0 ? 1 : r.whole(vrstakir);
  k.brojkir = brojkir < 0 ? 0 : r.whole(brojkir);
  k.brojifa = text(brojifa);
  k.datumkir = day(datumkir);
  k.datumifa = day(datumifa);
  k.valuta = day(valuta);
  k.skom = text(skom);
  k.komitent = text(komitent);
  k.svrha2 = text(svrha2);
  k.svotaifa = number(svotaifa);
  k.placeno = number(placeno);
  k.placdok = text(placdok);
  k.placdat = day(placdat);
  k.placeno1 = flag(placeno1);
  k.predujam = flag(predujam);
  k.aldo = number(aldo);
  k.plado = day(plado);
  k.codeugo = text(codeugo);
  k.selekt = flag(selekt);
  return k;
}

result<kir> procitaj_kir(dbf::table& t, uint32_t recno) {
  return procitaj_kir(t, kir_polja(t.fields()), recno);
}

// `f` must have been made from the fields of this same `t`.
result<kir> procitaj_kir(dbf::table& t, const kir_polja& f, uint32_t recno) {
  return f.all_.procitaj(t, recno);
}

status upisi_kir(const kir& k, dbf::record& r) {
  return upisi_polja<kir, kir_linija, sufiksi_kir.size()>(opis_kir(), k, r);
}

// Each control character becomes its own blank, so a CR LF pair inside the note leaves two. The
// outer trim removes the joining blank when either note is empty.
std::string napomene_kir(const kir& k) {
  std::string a = k.napomena;
  std::replace_if(a.begin(), a.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; },
                  ' ');
  return std::string(platform::trim(std::string(platform::trim(a)) + " " +
                                    std::string(platform::trim(k.napomena1))));
}

}  // namespace invoices
