#include "invoices/entry/predlosci.h"

#include "invoices/entry/predlozak.h"

namespace invoices {

namespace {

// The partner's field of a line: the invoice's, with "kur" after it.
std::string field(const char* family, size_t line) {
  return polje_na_liniji(family, line, sufiksi[line]) + "kur";
}

const opis_zapisa<predlosci, predlozak_linije>& opis() {
  static const opis_zapisa<predlosci, predlozak_linije> o = {
      .memos = {{"napomenaku", &predlosci::napomenaku}},
      .line_texts = {{"soje", &predlozak_linije::soje},
                     {"racund", &predlozak_linije::racund},
                     {"racunp", &predlozak_linije::racunp},
                     {"poz", &predlozak_linije::poz}},
      .line_numbers = {{"pdv", &predlozak_linije::pdv}},
      .line_field = &field,
  };
  return o;
}

}  // namespace

platform::result<std::optional<predlosci>> predlosci_komitenta(const app::workspace& ws,
                                                               std::string_view skom) {
  return predlozak_komitenta(ws, opis(), skom);
}

predlosci predlosci_racuna(const kur& m) {
  predlosci p;
  for (size_t i = 0; i < p.linije.size(); ++i) {
    const kur_linija& l = m.linije[i];
    p.linije[i] = {l.soje, l.racund, l.racunp, l.poz, l.postopdv};
  }
  p.napomenaku = m.napomena;
  return p;
}

void primijeni(const predlosci& p, kur& m) {
  for (size_t i = 0; i < p.linije.size(); ++i) {
    kur_linija& l = m.linije[i];
    const predlozak_linije& t = p.linije[i];
    l.soje = t.soje;
    l.racund = t.racund;
    l.racunp = t.racunp;
    l.poz = t.poz;
    l.postopdv = t.pdv;
  }
  m.napomena = p.napomenaku;
}

platform::result<bool> upisi_predloske(app::workspace& ws, std::string_view skom,
                                       const predlosci& p) {
  return upisi_predlozak_komitenta(ws, opis(), skom, p);
}

}  // namespace invoices
