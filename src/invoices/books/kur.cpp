#include "invoices/books/kur.h"

#include <vector>

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

using polja = opis_zapisa<kur, kur_linija>;

std::string line_field(const char* family, size_t line) {
  return polje_na_liniji(family, line, sufiksi[line]);
}

const polja& opis() {
  static const polja p = {
      .texts = {{"codekur", &kur::codekur},
                {"skom", &kur::skom},
                {"komitent", &kur::komitent},
                {"brojufa", &kur::brojufa},
                {"placdok", &kur::placdok},
                {"model", &kur::model},
                {"pnb", &kur::pnb},
                {"napomena1", &kur::napomena1},
                {"napomena2", &kur::napomena2},
                {"valuta_", &kur::valuta_},
                {"napotec", &kur::napotec},
                {"codedok", &kur::codedok},
                {"codeugo", &kur::codeugo},
                {"ugovor", &kur::ugovor},
                {"eid", &kur::eid}},
      .memos = {{"napomena", &kur::napomena}, {"napomenam", &kur::napomenam}},
      .numbers = {{"svotaufa", &kur::svotaufa},
                  {"bezporufa", &kur::bezporufa},
                  {"pretporufa", &kur::pretporufa},
                  {"odbiufa", &kur::odbiufa},
                  {"neodbiufa", &kur::neodbiufa},
                  {"placeno", &kur::placeno},
                  {"aldo", &kur::aldo},
                  {"svotaeur", &kur::svotaeur},
                  {"tecaj", &kur::tecaj},
                  {"saldo", &kur::saldo},
                  {"porez23", &kur::porez23},
                  {"porez10", &kur::porez10}},
      .wholes = {{"brojkur", &kur::brojkur}, {"vrstakur", &kur::vrstakur}},
      .dates = {{"datumufa", &kur::datumufa},
                {"datumkur", &kur::datumkur},
                {"valuta", &kur::valuta},
                {"placdat", &kur::placdat},
                {"plado", &kur::plado}},
      .flags = {{"placeno1", &kur::placeno1},
                {"predujam", &kur::predujam},
                {"selekt", &kur::selekt},
                {"zatvor", &kur::zatvor}},
      .printaj = &kur::printaj,
      .line_texts = {{"soje", &kur_linija::soje},
                     {"racund", &kur_linija::racund},
                     {"racunp", &kur_linija::racunp},
                     {"poz", &kur_linija::poz}},
      .line_numbers = {{"iznos", &kur_linija::iznos},
                       {"postopdv", &kur_linija::postopdv},
                       {"iznospdv", &kur_linija::iznospdv},
                       {"postoodbi", &kur_linija::postoodbi},
                       {"odbi", &kur_linija::odbi},
                       {"neodbi", &kur_linija::neodbi},
                       {"sapdv", &kur_linija::sapdv}},
      .line_field = &line_field,
  };
  return p;
}

}  // namespace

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
      all_(opis(), l) {}

kur kur_polja::procitaj(const dbf::record_view& r) const { return all_.procitaj(r); }

result<kur> procitaj_kur(dbf::table& t, uint32_t recno) {
  return procitaj_kur(t, kur_polja(t.fields()), recno);
}

result<kur> procitaj_kur(dbf::table& t, const kur_polja& f, uint32_t recno) {
  return f.all_.procitaj(t, recno);
}

status upisi_kur(const kur& k, dbf::record& r) {
  return upisi_polja<kur, kur_linija, 12>(opis(), k, r);
}

}  // namespace invoices
