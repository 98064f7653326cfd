// The fields of an invoice book's record by name, for both books and the
// offers: one list of which struct member each field of the table fills,
// from which the record is read and written, so the two directions can
// never disagree on a field, and what the saves of the entry windows copy.
// The lists are made from the record descriptions (data/records/*.def) by
// record_description.inc, the structs by record_members.inc and
// line_members.inc.
//
// A book record `Z` has a header of texts, memos, amounts, whole numbers,
// dates and flags, the work marks `printaj1` to `printaj6` (a book may lack
// some of them) and `N` posting lines of type `L` in its member `linije`,
// whose fields end in the line's suffix (`line_field` names them). A field
// the table lacks is skipped: it reads blank and is not written.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/as_read.h"
#include "platform/date.h"
#include "platform/dbf/record.h"
#include "platform/dbf/structure.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// What the saves of the entry windows do with a field of a record
// description, as flags (`saves` of data/records/kir.def).
namespace spremanje_polja {
// Both saves store it from the working copy.
inline constexpr unsigned unos = 1;
// Only the save of a new record stores it.
inline constexpr unsigned novi = 2;
// Only the save of an edit stores it.
inline constexpr unsigned izmjena = 4;
// A new record starts with the value of the record typed before it.
inline constexpr unsigned prethodni = 8;
}  // namespace spremanje_polja

// The suffixes of a book's lines from the description's text of them, one
// character per line.
template <size_t N>
constexpr std::array<std::string_view, N - 1> sufiksi_linija(const char (&s)[N]) {
  std::array<std::string_view, N - 1> out{};
  for (size_t i = 0; i + 1 < N; ++i) out[i] = std::string_view(s + i, 1);
  return out;
}

// One field of a record or of each of its lines: its name (a line's
// without the suffix), the member that holds it and its flags of
// spremanje_polja.
template <class Z, class T>
struct polje_opisa {
  const char* ime;
  T Z::*clan;
  unsigned zastavice = 0;
};

template <class Z, class L>
struct opis_zapisa {
  template <class T>
  using lista = std::vector<polje_opisa<Z, T>>;
  template <class T>
  using lista_linije = std::vector<polje_opisa<L, T>>;

  lista<std::string> texts, memos;
  lista<platform::decimal> numbers;
  lista<int64_t> wholes;
  lista<platform::date> dates;
  lista<bool> flags;
  std::array<bool, 6> Z::*printaj = nullptr;
  lista_linije<std::string> line_texts;
  lista_linije<platform::decimal> line_numbers;
  lista_linije<bool> line_flags;
  // The field of `family` on line `line` (0 the first).
  std::string (*line_field)(const char* family, size_t line) = nullptr;
};

inline std::string printaj_polje(size_t i) { return "printaj" + std::to_string(i + 1); }

// The field of `family` on line `line` (0 the first) of a book whose line
// has the suffix `sufiks`: line 1's unit is `soje` without one.
inline std::string polje_na_liniji(std::string_view family, size_t line, std::string_view sufiks) {
  if (line == 0 && family == "soje") return "soje";
  return std::string(family) + std::string(sufiks);
}

// The positions of every field of `o` in an open table, found once for
// loops over many records.
template <class Z, class L, size_t N>
class polozaji_polja {
 public:
  polozaji_polja(const opis_zapisa<Z, L>& o, const platform::dbf::layout& l) : o_(&o) {
    auto find_all = [&](const auto& list, std::vector<int>& out) {
      for (const auto& entry : list) out.push_back(l.find(entry.ime));
    };
    find_all(o.texts, texts_);
    find_all(o.memos, memos_);
    find_all(o.numbers, numbers_);
    find_all(o.wholes, wholes_);
    find_all(o.dates, dates_);
    find_all(o.flags, flags_);
    for (size_t i = 0; i < N; ++i) {
      for (const auto& entry : o.line_texts)
        line_texts_[i].push_back(l.find(o.line_field(entry.ime, i)));
      for (const auto& entry : o.line_numbers)
        line_numbers_[i].push_back(l.find(o.line_field(entry.ime, i)));
      for (const auto& entry : o.line_flags)
        line_flags_[i].push_back(l.find(o.line_field(entry.ime, i)));
    }
    for (size_t i = 0; i < printaj_.size(); ++i) printaj_[i] = l.find(printaj_polje(i));
  }

  // The record `r` without its memos.
  Z procitaj(const platform::dbf::record_view& r) const {
    Z z;
    z.recno = r.recno();
    z.deleted = r.deleted();
    procitaj(r, z);
    return z;
  }

  // The record `recno` of `t` with its memos. not_found past the end.
  platform::result<Z> procitaj(platform::dbf::table& t, uint32_t recno) const {
    auto r = t.read(recno);
    if (!r) return r.error();
    Z z = procitaj(r->view());
    if (auto st = procitaj_memo(t, r->view(), z); !st.ok()) return st;
    if constexpr (requires { z.procitan; }) {
      auto as_read = data::read_of(t, *r);
      if (!as_read) return as_read.error();
      z.procitan = std::move(*as_read);
    }
    return z;
  }

  // Every field but the memos into `z`.
  void procitaj(const platform::dbf::record_view& r, Z& z) const {
    const opis_zapisa<Z, L>& o = *o_;
    auto each = [&](auto& into, const auto& list, const std::vector<int>& at, auto read) {
      for (size_t i = 0; i < list.size(); ++i)
        if (at[i] >= 0) into.*(list[i].clan) = read(at[i]);
    };
    auto text = [&](int f) { return r.text(f); };
    auto number = [&](int f) { return r.number(f); };
    auto flag = [&](int f) { return r.flag(f); };
    each(z, o.texts, texts_, text);
    each(z, o.numbers, numbers_, number);
    each(z, o.wholes, wholes_, [&](int f) { return r.whole(f); });
    each(z, o.dates, dates_, [&](int f) { return r.day(f); });
    each(z, o.flags, flags_, flag);
    if constexpr (N > 0)
      for (size_t i = 0; i < N; ++i) {
        L& line = z.linije[i];
        each(line, o.line_texts, line_texts_[i], text);
        each(line, o.line_numbers, line_numbers_[i], number);
        each(line, o.line_flags, line_flags_[i], flag);
      }
    if (o.printaj)
      for (size_t i = 0; i < printaj_.size(); ++i)
        if (printaj_[i] >= 0) (z.*(o.printaj))[i] = r.flag(printaj_[i]);
  }

  // The memos of `r` (a record of `t`) into `z`.
  platform::status procitaj_memo(platform::dbf::table& t, const platform::dbf::record_view& r,
                                 Z& z) const {
    for (size_t i = 0; i < o_->memos.size(); ++i) {
      if (memos_[i] < 0) continue;
      auto text = t.text_memo(r, o_->memos[i].ime);
      if (!text) return text.error();
      z.*(o_->memos[i].clan) = std::move(*text);
    }
    return {};
  }

 private:
  const opis_zapisa<Z, L>* o_;
  std::vector<int> texts_, memos_, numbers_, wholes_, dates_, flags_;
  std::array<std::vector<int>, N> line_texts_, line_numbers_, line_flags_;
  std::array<int, 6> printaj_{};
};

// Sets every field of `r` from `z`, memos included. invalid_input naming
// the field when a value does not fit it.
template <class Z, class L, size_t N>
platform::status upisi_polja(const opis_zapisa<Z, L>& o, const Z& z, platform::dbf::record& r) {
  // Each list of `from`, its field names given by `name_of`.
  auto each = [&](const auto& from, const auto& list, auto name_of, auto set) -> platform::status {
    for (const auto& entry : list)
      if (std::string f = name_of(entry.ime); r.has(f))
        if (auto st = set(f, from.*(entry.clan)); !st.ok()) return st;
    return {};
  };
  auto as_is = [](const char* name) { return std::string(name); };
  auto text = [&](const std::string& f, const std::string& v) { return r.set_text(f, v); };
  auto number = [&](const std::string& f, const platform::decimal& v) {
    return r.set_number(f, v);
  };
  auto whole = [&](const std::string& f, int64_t v) {
    return r.set_number(f, platform::decimal(v));
  };
  auto day = [&](const std::string& f, const platform::date& v) { return r.set_date(f, v); };
  auto flag = [&](const std::string& f, bool v) { return r.set_flag(f, v); };
  if (auto st = each(z, o.texts, as_is, text); !st.ok()) return st;
  if (auto st = each(z, o.memos, as_is, text); !st.ok()) return st;
  if (auto st = each(z, o.numbers, as_is, number); !st.ok()) return st;
  if (auto st = each(z, o.wholes, as_is, whole); !st.ok()) return st;
  if (auto st = each(z, o.dates, as_is, day); !st.ok()) return st;
  if (auto st = each(z, o.flags, as_is, flag); !st.ok()) return st;
  if constexpr (N > 0)
    for (size_t i = 0; i < N; ++i) {
      auto of_line = [&](const char* family) { return o.line_field(family, i); };
      const L& line = z.linije[i];
      if (auto st = each(line, o.line_texts, of_line, text); !st.ok()) return st;
      if (auto st = each(line, o.line_numbers, of_line, number); !st.ok()) return st;
      if (auto st = each(line, o.line_flags, of_line, flag); !st.ok()) return st;
    }
  if (o.printaj)
    for (size_t i = 0; i < 6; ++i)
      if (std::string f = printaj_polje(i); r.has(f))
        if (auto st = r.set_flag(f, (z.*(o.printaj))[i]); !st.ok()) return st;
  return {};
}

// Copies from `m` onto `k` every field of `o` whose flags share one with
// `koje` (spremanje_polja), the fields of every line included.
template <class Z, class L>
void prenesi_polja(const opis_zapisa<Z, L>& o, unsigned koje, const Z& m, Z& k) {
  auto each = [&](const auto& list, const auto& from, auto& onto) {
    for (const auto& entry : list)
      if (entry.zastavice & koje) onto.*(entry.clan) = from.*(entry.clan);
  };
  each(o.texts, m, k);
  each(o.memos, m, k);
  each(o.numbers, m, k);
  each(o.wholes, m, k);
  each(o.dates, m, k);
  each(o.flags, m, k);
  if constexpr (requires { m.linije; })
    for (size_t i = 0; i < m.linije.size(); ++i) {
      each(o.line_texts, m.linije[i], k.linije[i]);
      each(o.line_numbers, m.linije[i], k.linije[i]);
      each(o.line_flags, m.linije[i], k.linije[i]);
    }
}

}  // namespace invoices
