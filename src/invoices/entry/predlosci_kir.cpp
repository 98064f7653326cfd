/*
 * Binds the outgoing invoice to the shared template code: a single description says where each
 * template member lives on the partner and on the invoice, and the public functions pass their
 * work to it.
 */
#include "invoices/entry/predlosci_kir.h"

#include "invoices/entry/predlozak.h"

namespace invoices {

namespace {

// The partner's field of a line: the invoice's, with "kir" after it but
// for the revenue accounts.
std::string field(const char* family, size_t line) {
  std::string f = polje_na_liniji(family, line, sufiksi_kir[line]);
  // The view makes this a comparison of characters; two plain pointers would compare addresses. So
  // "prihod1" stays as it is, while "poz1" becomes "poz1kir".
  return std::string_view(family) == "prihod" ? f : f + "kir";
}

const predlozak_knjige<kir, predlozak_kir>& opis() {
  using t = predlozak_kir;
  using tl = predlozak_kir_linije;
  // The lists not named here, memos and line_numbers, stay empty, and the loops over them do
  // nothing. A new template member needs an entry here to be read, written and copied.
  static const predlozak_knjige<kir, predlozak_kir> o({
      .wholes = {{"postotak", &t::postotak, &kir::postotak}},
      .line_texts = {{"soje", &tl::soje, &kir_linija::soje},
                     {"racund", &tl::racund, &kir_linija::racund},
                     {"racunp", &tl::racunp, &kir_linija::racunp},
                     {"prihod", &tl::prihod, &kir_linija::prihod},
                     {"poz", &tl::poz, &kir_linija::poz}},
      .line_field = &field,
  });
  return o;
}

}  // namespace

platform::result<std::optional<predlozak_kir>> predlozak_kupca(const app::workspace& ws,
                                                               std::string_view skom) {
  return opis().procitaj(ws, skom);
}

predlozak_kir predlozak_racuna(const kir& k) { return opis().iz_racuna(k); }

void primijeni(const predlozak_kir& p, kir& k) { opis().primijeni(p, k); }

platform::result<bool> upisi_predlozak(const app::workspace& ws, std::string_view skom,
                                       const predlozak_kir& p) {
  return opis().upisi(ws, skom, p);
}

}  // namespace invoices
