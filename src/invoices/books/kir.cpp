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

const polja& opis() {
  static const polja p = {
      .texts = {{"codekir", &kir::codekir},
                {"brojifa", &kir::brojifa},
                {"skom", &kir::skom},
                {"komitent", &kir::komitent},
                {"napomena1", &kir::napomena1},
                {"datispo", &kir::datispo},
                {"svrha2", &kir::svrha2},
                {"pnbmodel", &kir::pnbmodel},
                {"pnb", &kir::pnb},
                {"natemelju", &kir::natemelju},
                {"nacinpl", &kir::nacinpl},
                {"napopdv", &kir::napopdv},
                {"placdok", &kir::placdok},
                {"rbpred", &kir::rbpred},
                {"codedok", &kir::codedok},
                {"codeugo", &kir::codeugo},
                {"ugovor", &kir::ugovor},
                {"codesuc", &kir::codesuc},
                {"sifracov", &kir::sifracov},
                {"razred", &kir::razred},
                {"vrifi", &kir::vrifi},
                {"soper", &kir::soper},
                {"alink", &kir::alink}},
      .memos = {{"napomena", &kir::napomena}, {"datafield", &kir::datafield}},
      .numbers = {{"svotaifa", &kir::svotaifa},
                  {"porez23", &kir::porez23},
                  {"bezporifa", &kir::bezporifa},
                  {"pretporifa", &kir::pretporifa},
                  {"placeno", &kir::placeno},
                  {"aldo", &kir::aldo},
                  {"saldo", &kir::saldo},
                  {"iznosdug", &kir::iznosdug},
                  {"placenoifa", &kir::placenoifa}},
      .wholes = {{"vrstakir", &kir::vrstakir},
                 {"brojkir", &kir::brojkir},
                 {"pdv", &kir::pdv},
                 {"postotak", &kir::postotak},
                 {"mjesec", &kir::mjesec},
                 {"godina", &kir::godina}},
      .dates = {{"datumkir", &kir::datumkir},
                {"datumifa", &kir::datumifa},
                {"valuta", &kir::valuta},
                {"razdod", &kir::razdod},
                {"razddo", &kir::razddo},
                {"placdat", &kir::placdat},
                {"plado", &kir::plado},
                {"datfi", &kir::datfi}},
      .flags = {{"podatak103", &kir::podatak103},
                {"placeno1", &kir::placeno1},
                {"predujam", &kir::predujam},
                {"selekt", &kir::selekt},
                {"zatvor", &kir::zatvor}},
      .printaj = &kir::printaj,
      .line_texts = {{"soje", &kir_linija::soje},
                     {"racund", &kir_linija::racund},
                     {"racunp", &kir_linija::racunp},
                     {"prihod", &kir_linija::prihod},
                     {"poz", &kir_linija::poz}},
      .line_numbers = {{"iznos", &kir_linija::iznos}},
      .line_flags = {{"pdv", &kir_linija::pdv}},
      .line_field = &line_field,
  };
  return p;
}

}  // namespace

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
      all_(opis(), l) {}

kir kir_polja::procitaj(const dbf::record_view& r) const { return all_.procitaj(r); }

kir kir_polja::redak(const dbf::record_view& r) const {
  kir k;
  k.recno = r.recno();
  k.deleted = r.deleted();
  auto text = [&](int f) { return f < 0 ? std::string() : r.text(f); };
  auto number = [&](int f) { return f < 0 ? platform::decimal() : r.number(f); };
  auto day = [&](int f) { return f < 0 ? platform::date() : r.day(f); };
  auto flag = [&](int f) { return f >= 0 && r.flag(f); };
  k.codekir = text(codekir);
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

result<kir> procitaj_kir(dbf::table& t, const kir_polja& f, uint32_t recno) {
  return f.all_.procitaj(t, recno);
}

status upisi_kir(const kir& k, dbf::record& r) {
  return upisi_polja<kir, kir_linija, 8>(opis(), k, r);
}

std::string napomene_kir(const kir& k) {
  std::string a = k.napomena;
  std::replace_if(a.begin(), a.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; },
                  ' ');
  return std::string(platform::trim(std::string(platform::trim(a)) + " " +
                                    std::string(platform::trim(k.napomena1))));
}

}  // namespace invoices
