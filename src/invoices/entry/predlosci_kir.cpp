#include "invoices/entry/predlosci_kir.h"

#include "invoices/entry/predlozak.h"

namespace invoices {

namespace {

// The partner's field of a line: the invoice's, with "kir" after it but
// for the revenue accounts.
std::string field(const char* family, size_t line) {
  std::string f = polje_na_liniji(family, line, sufiksi_kir[line]);
  return std::string_view(family) == "prihod" ? f : f + "kir";
}

const opis_zapisa<predlozak_kir, predlozak_kir_linije>& opis() {
  static const opis_zapisa<predlozak_kir, predlozak_kir_linije> o = {
      .wholes = {{"postotak", &predlozak_kir::postotak}},
      .line_texts = {{"soje", &predlozak_kir_linije::soje},
                     {"racund", &predlozak_kir_linije::racund},
                     {"racunp", &predlozak_kir_linije::racunp},
                     {"prihod", &predlozak_kir_linije::prihod},
                     {"poz", &predlozak_kir_linije::poz}},
      .line_field = &field,
  };
  return o;
}

}  // namespace

platform::result<std::optional<predlozak_kir>> predlozak_kupca(const app::workspace& ws,
                                                               std::string_view skom) {
  return predlozak_komitenta(ws, opis(), skom);
}

predlozak_kir predlozak_racuna(const kir& k) {
  predlozak_kir p;
  for (size_t i = 0; i < p.linije.size(); ++i) {
    const kir_linija& l = k.linije[i];
    p.linije[i] = {l.soje, l.racund, l.racunp, l.prihod, l.poz};
  }
  p.postotak = k.postotak;
  return p;
}

void primijeni(const predlozak_kir& p, kir& k) {
  for (size_t i = 0; i < p.linije.size(); ++i) {
    kir_linija& l = k.linije[i];
    const predlozak_kir_linije& t = p.linije[i];
    l.soje = t.soje;
    l.racund = t.racund;
    l.racunp = t.racunp;
    l.prihod = t.prihod;
    l.poz = t.poz;
  }
  k.postotak = p.postotak;
}

platform::result<bool> upisi_predlozak(app::workspace& ws, std::string_view skom,
                                       const predlozak_kir& p) {
  return upisi_predlozak_komitenta(ws, opis(), skom, p);
}

}  // namespace invoices
