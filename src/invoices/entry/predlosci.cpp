/*
 * Binds the incoming invoice to the shared template code: a single description pairs each template
 * member with a partner field and an invoice member, and the public functions delegate to it.
 */
#include "invoices/entry/predlosci.h"

#include "invoices/entry/predlozak.h"

namespace invoices {

namespace {

// The partner's field of a line: the invoice's, with "kur" after it.
std::string field(const char* family, size_t line) {
  // The book's ending follows the line suffix: "soje2" becomes "soje2kur".
  return polje_na_liniji(family, line, sufiksi[line]) + "kur";
}

// Built on the first call and then shared by reading, writing and both copies.
const predlozak_knjige<kur, predlosci>& opis() {
  using t = predlosci;
  using tl = predlozak_linije;
  // Each entry gives the partner field, the template member and the invoice member, in that order;
  // a template member not listed here is neither stored nor copied.
  static const predlozak_knjige<kur, predlosci> o({
      .memos = {{"napomenaku", &t::napomenaku, &kur::napomena}},
      .line_texts = {{"soje", &tl::soje, &kur_linija::soje},
                     {"racund", &tl::racund, &kur_linija::racund},
                     {"racunp", &tl::racunp, &kur_linija::racunp},
                     {"poz", &tl::poz, &kur_linija::poz}},
      .line_numbers = {{"pdv", &tl::pdv, &kur_linija::postopdv}},
      .line_field = &field,
  });
  return o;
}

}  // namespace

platform::result<std::optional<predlosci>> predlosci_komitenta(const app::workspace& ws,
                                                               std::string_view skom) {
  return opis().procitaj(ws, skom);
}

predlosci predlozak_racuna(const kur& m) { return opis().iz_racuna(m); }

void primijeni(const predlosci& p, kur& m) { opis().primijeni(p, m); }

platform::result<bool> upisi_predlozak(const app::workspace& ws, std::string_view skom,
                                       const predlosci& p) {
  return opis().upisi(ws, skom, p);
}

}  // namespace invoices
