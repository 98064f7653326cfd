// A partner's posting template for the invoices of one book: what the
// lines of the partner's last saved invoice of that book held (codes, and
// for the incoming book the VAT rates), and a value of the header, kept on
// the partner record `kom` in fields of the book's own (predlosci.h,
// predlosci_kir.h).
//
// Choosing a partner in an entry window copies the template into the
// invoice; both saves write it back whole, empty lines included, so the
// last save of any workstation decides it. A book describes its template
// as a record (polja_zapisa.h) whose fields are the partner's: `P` the
// template with its `N` lines of type `PL`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

#include "app/workspace.h"
#include "invoices/books/polja_zapisa.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace invoices {

// The partner record (not deleted) coded `skom`, trailing blanks aside,
// read afresh with its table; nothing when the code is empty or no partner
// has it.
struct komitent_predloska {
  std::shared_ptr<platform::dbf::table> t;
  platform::dbf::record r;
};
platform::result<std::optional<komitent_predloska>> komitent_za_predlozak(const app::workspace& ws,
                                                                          std::string_view skom);

// The template of the partner coded `skom`; nothing when no partner has the
// code or it is empty. A field the partner table lacks reads empty.
template <class P, class PL, size_t N = std::tuple_size_v<decltype(P::linije)>>
platform::result<std::optional<P>> predlozak_komitenta(const app::workspace& ws,
                                                       const opis_zapisa<P, PL>& o,
                                                       std::string_view skom) {
  auto partner = komitent_za_predlozak(ws, skom);
  if (!partner) return partner.error();
  if (!*partner) return std::optional<P>();
  const polozaji_polja<P, PL, N> fields(o, (*partner)->t->fields());
  P p;
  const platform::dbf::record_view v = (*partner)->r.view();
  fields.procitaj(v, p);
  if (auto st = fields.procitaj_memo(*(*partner)->t, v, p); !st.ok()) return st;
  return std::optional<P>(std::move(p));
}

// Writes the template onto the partner coded `skom` in one write of its
// record; false when no partner has the code or it is empty (nothing
// written). A value the partner's fields cannot hold is refused before
// anything is written.
template <class P, class PL, size_t N = std::tuple_size_v<decltype(P::linije)>>
platform::result<bool> upisi_predlozak_komitenta(app::workspace& ws, const opis_zapisa<P, PL>& o,
                                                 std::string_view skom, const P& p) {
  auto partner = komitent_za_predlozak(ws, skom);
  if (!partner) return partner.error();
  if (!*partner) return false;
  if (auto st = upisi_polja<P, PL, N>(o, p, (*partner)->r); !st.ok()) return st;
  if (auto st = (*partner)->t->write((*partner)->r); !st.ok()) return st;
  return true;
}

}  // namespace invoices
