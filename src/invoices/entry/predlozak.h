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
#include <vector>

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
platform::result<bool> upisi_predlozak_komitenta(const app::workspace& ws,
                                                 const opis_zapisa<P, PL>& o, std::string_view skom,
                                                 const P& p) {
  auto partner = komitent_za_predlozak(ws, skom);
  if (!partner) return partner.error();
  if (!*partner) return false;
  if (auto st = upisi_polja<P, PL, N>(o, p, (*partner)->r); !st.ok()) return st;
  if (auto st = (*partner)->t->write((*partner)->r); !st.ok()) return st;
  return true;
}

// A book's template over its invoice `Z`: each member of the template `P`
// (and of its lines `PL`) with the partner's field it is kept in (the
// family of a line's field, which `line_field` names on each line) and the
// member of the invoice (and of its lines) it is taken from and copied
// into. The one list serves the partner's record both ways and the copies
// both ways, so none of them can leave a member out.
template <class Z, class P>
class predlozak_knjige {
 public:
  using ZL = typename decltype(Z::linije)::value_type;
  using PL = typename decltype(P::linije)::value_type;
  template <class T>
  using clan = std::tuple<const char*, T P::*, T Z::*>;
  template <class T>
  using clan_linije = std::tuple<const char*, T PL::*, T ZL::*>;

  struct opis {
    std::vector<clan<std::string>> memos;
    std::vector<clan<int64_t>> wholes;
    std::vector<clan_linije<std::string>> line_texts;
    std::vector<clan_linije<platform::decimal>> line_numbers;
    std::string (*line_field)(const char* family, size_t line) = nullptr;
  };

  explicit predlozak_knjige(opis o) : o_(std::move(o)) {
    auto fields = [](const auto& from, auto& into) {
      for (const auto& [name, own, of_invoice] : from) into.push_back({name, own});
    };
    fields(o_.memos, zapis_.memos);
    fields(o_.wholes, zapis_.wholes);
    fields(o_.line_texts, zapis_.line_texts);
    fields(o_.line_numbers, zapis_.line_numbers);
    zapis_.line_field = o_.line_field;
  }

  // The template of invoice `z`.
  P iz_racuna(const Z& z) const {
    P p;
    copy(z, p, [](auto& from, auto& to, auto own, auto of_invoice) { to.*own = from.*of_invoice; });
    return p;
  }

  // Copies the template into the invoice; what the template does not hold
  // (amounts, flags) stays as it is.
  void primijeni(const P& p, Z& z) const {
    copy(p, z, [](auto& from, auto& to, auto own, auto of_invoice) { to.*of_invoice = from.*own; });
  }

  // The template of the partner coded `skom` (predlozak_komitenta), and
  // the template written onto it (upisi_predlozak_komitenta).
  platform::result<std::optional<P>> procitaj(const app::workspace& ws,
                                              std::string_view skom) const {
    return predlozak_komitenta(ws, zapis_, skom);
  }
  platform::result<bool> upisi(const app::workspace& ws, std::string_view skom, const P& p) const {
    return upisi_predlozak_komitenta(ws, zapis_, skom, p);
  }

 private:
  // `set(from, to, template member, invoice member)` over every member,
  // from `a` to `b` (one the invoice, the other the template).
  template <class A, class B, class F>
  void copy(A& a, B& b, F set) const {
    auto each = [&](auto& from, auto& to, const auto& list) {
      for (const auto& [name, own, of_invoice] : list) set(from, to, own, of_invoice);
    };
    each(a, b, o_.memos);
    each(a, b, o_.wholes);
    for (size_t i = 0; i < a.linije.size(); ++i) {
      each(a.linije[i], b.linije[i], o_.line_texts);
      each(a.linije[i], b.linije[i], o_.line_numbers);
    }
  }

  opis o_;
  opis_zapisa<P, PL> zapis_;
};

}  // namespace invoices
