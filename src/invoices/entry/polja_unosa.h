// The fields of the entry windows of either invoice book: which they are,
// how each shows its value and reads what the user types, the picker kind
// each sets when it gets the focus, and its name for the breadcrumb.
//
// Each book describes its fields once (polja_kur.h, polja_kir.h): an enum of
// the field kinds, the header's first and then those of a line, and one
// entry per kind saying which member of the working copy holds it, its form,
// and what sets it apart (0 shown as a blank, a picker kind, the limit of a
// whole number, a width of its own). Every function here works on either
// book's fields. Amounts are shown "1.234,56", rates and shares "25,000",
// an exchange rate "7,53466", and typed numbers are read the Croatian way
// (ledger/upis.h).
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/workspace.h"
#include "invoices/books/polja_zapisa.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// The text fields, the number fields with their decimals, the dates.
enum class oblik { tekst, broj, iznos, postotak, tecaj, datum };

// A field of an entry window: its kind, and the line (0 the first) for a
// field of a line; 0 otherwise.
template <class V>
struct polje_unosa {
  V vrsta{};
  int linija = 0;
  bool operator==(const polje_unosa&) const = default;
};

// One kind of field of a book whose working copy is a `Z` with lines `L`.
// Exactly one member pointer is set, by the form: a text, a date, an amount
// of the header or of a line, or a whole number.
template <class Z, class L>
struct opis_polja {
  const char* ime;  // the record's field; a line's without its suffix
  oblik o;
  std::string Z::*tekst = nullptr;
  platform::date Z::*datum = nullptr;
  platform::decimal Z::*broj = nullptr;
  std::string L::*tekst_linije = nullptr;
  platform::decimal L::*broj_linije = nullptr;
  // A whole number, the most it takes and the message for more.
  int64_t Z::*cijeli = nullptr;
  int64_t najvise = 0;
  const char* preveliki = nullptr;
  bool nula_prazna = false;  // 0 shows as a blank
  bool kotacic = false;      // the mouse wheel steps it (a number or a date)
  // The picker kind: a header field's own (9, the partner); for a line's
  // field the base its lines count from (10: 11 to 18 ...).
  int izbor = 0;
  // The most characters the box takes when not the form's (0: no limit).
  int duljina = -1;
};

// A book's fields: one entry per kind in the order of its enum `V`, the
// kinds from `prvo_polje_linije` on belonging to a line; the suffixes of the
// lines (their count the book's lines); the table whose widths limit the
// text fields.
template <class Z, class L, class V>
struct polja_knjige {
  using zapis = Z;
  const char* alias;
  std::span<const opis_polja<Z, L>> polja;
  V prvo_polje_linije;
  std::span<const std::string_view> sufiksi;
};

// Each book gives its description as `polja_knjige_od(V)`, and names the
// kind of field of its working copy by `vrsta_polja_od(const Z&)`
// (polja_kur.h). The functions on a working copy take the field in braces.
template <class V>
concept vrsta_polja = std::is_enum_v<V> && requires {
  polja_knjige_od(V{});
};

template <class Z>
using vrsta_zapisa = decltype(vrsta_polja_od(std::declval<const Z&>()));
template <class Z>
using polje_zapisa = polje_unosa<vrsta_zapisa<Z>>;

// What both books' entry fields share for a number of form `o` (broj,
// iznos, postotak, tecaj): the typed text read the Croatian way, refused
// with its message when it is negative as a rate or has too many digits;
// the value as the field shows it; the most characters the field takes
// (10 for a date).
platform::result<platform::decimal> broj_upisa_polja(oblik o, std::string_view tekst);
std::string prikaz_broja(const platform::decimal& v, oblik o);
int duljina_broja(oblik o);

// The entry of a kind.
template <vrsta_polja V>
const auto& opis_vrste(V v) {
  return polja_knjige_od(v).polja[static_cast<size_t>(v)];
}

// Whether the kind belongs to a line.
template <vrsta_polja V>
bool polje_linije(V v) {
  return v >= polja_knjige_od(v).prvo_polje_linije;
}

// The line's code fields: its unit, accounts and position.
template <vrsta_polja V>
bool sifra_linije(V v) {
  return polje_linije(v) && opis_vrste(v).tekst_linije != nullptr;
}

template <vrsta_polja V>
oblik oblik_polja(V v) {
  return opis_vrste(v).o;
}

// Whether the mouse wheel over the field steps its value.
template <vrsta_polja V>
bool kotacic_polja(V v) {
  return opis_vrste(v).kotacic;
}

// The record's field ("racund2", "soje" for line 1's unit, "sapdv0").
template <vrsta_polja V>
std::string ime_polja(const polje_unosa<V>& p) {
  const auto& d = opis_vrste(p.vrsta);
  if (!polje_linije(p.vrsta)) return d.ime;
  return polje_na_liniji(d.ime, static_cast<size_t>(p.linija),
                         polja_knjige_od(p.vrsta).sufiksi[static_cast<size_t>(p.linija)]);
}

// The picker kind the field sets in `john` when it gets the focus: a header
// field's own; for a line's field its family's base plus the line number,
// lines 9 to 12 counted past the first eight's kinds (2000 more); 0 for a
// field that sets none.
template <vrsta_polja V>
int kod_izbora(const polje_unosa<V>& p) {
  const int base = opis_vrste(p.vrsta).izbor;
  if (base == 0 || !polje_linije(p.vrsta)) return base;
  const int n = p.linija + 1;
  return n <= 8 ? base + n : 2000 + base + n;
}

// The field a picker kind serves (the first header field of that kind, the
// partner); nothing for a kind of no field.
template <vrsta_polja V>
std::optional<polje_unosa<V>> polje_za_izbor(int john) {
  const auto& k = polja_knjige_od(V{});
  for (size_t i = 0; i < k.polja.size(); ++i) {
    const V v = static_cast<V>(i);
    const int lines = polje_linije(v) ? static_cast<int>(k.sufiksi.size()) : 1;
    for (int n = 0; n < lines; ++n)
      if (k.polja[i].izbor != 0 && kod_izbora(polje_unosa<V>{v, n}) == john)
        return polje_unosa<V>{v, n};
  }
  return std::nullopt;
}

// The working copy's amount of an amount field (nullptr for another field).
template <class Z>
requires(!std::is_const_v<Z>) platform::decimal* broj_polja(Z& m, const polje_zapisa<Z>& p) {
  const auto& d = opis_vrste(p.vrsta);
  if (d.broj) return &(m.*d.broj);
  if (d.broj_linije) return &(m.linije[static_cast<size_t>(p.linija)].*d.broj_linije);
  return nullptr;
}
template <class Z>
const platform::decimal* broj_polja(const Z& m, const polje_zapisa<Z>& p) {
  return broj_polja(const_cast<Z&>(m), p);
}

// The text of a text field (nullptr for another field).
template <class Z>
std::string* tekst_polja(Z& m, const polje_zapisa<Z>& p) {
  const auto& d = opis_vrste(p.vrsta);
  if (d.tekst) return &(m.*d.tekst);
  if (d.tekst_linije) return &(m.linije[static_cast<size_t>(p.linija)].*d.tekst_linije);
  return nullptr;
}

// The code of a line's code field (nullptr for another field).
template <class Z>
std::string* sifra_polja(Z& m, const polje_zapisa<Z>& p) {
  return sifra_linije(p.vrsta) ? tekst_polja(m, p) : nullptr;
}

// The working copy's codes by the names the picker driver writes them
// under ("skom", "komitent", "racund2", "soje" ...).
template <class Z>
std::map<std::string, std::string*> polja_izbora(Z& m) {
  using V = vrsta_zapisa<Z>;
  const auto& k = polja_knjige_od(V{});
  std::map<std::string, std::string*> out{{"skom", &m.skom}, {"komitent", &m.komitent}};
  for (size_t i = 0; i < k.polja.size(); ++i) {
    const V v = static_cast<V>(i);
    if (!sifra_linije(v)) continue;
    for (int n = 0; n < static_cast<int>(k.sufiksi.size()); ++n)
      out[ime_polja(polje_unosa<V>{v, n})] = sifra_polja(m, polje_unosa<V>{v, n});
  }
  return out;
}

// The value of the field as the window shows it.
template <class Z>
std::string prikaz(const Z& m, const polje_zapisa<Z>& p) {
  const auto& d = opis_vrste(p.vrsta);
  if (d.o == oblik::tekst) return *tekst_polja(const_cast<Z&>(m), p);
  if (d.o == oblik::datum) return (m.*d.datum).to_string();
  if (d.cijeli) return std::to_string(m.*d.cijeli);
  const platform::decimal& v = *broj_polja(m, p);
  if (v.is_zero() && d.nula_prazna) return {};
  return prikaz_broja(v, d.o);
}

// The typed text into the field's working copy. invalid_input with the
// message to show for a text that is not a value of the field (a negative
// rate or share, too many digits, a day that does not exist); the working
// copy is then unchanged.
platform::status upisi_datum(platform::date& d, std::string_view tekst);
platform::status upisi_cijeli(int64_t& n, int64_t najvise, const char* preveliki,
                              std::string_view tekst);
template <class Z>
platform::status upisi(Z& m, const polje_zapisa<Z>& p, std::string_view tekst) {
  const auto& d = opis_vrste(p.vrsta);
  if (d.o == oblik::tekst) {
    *tekst_polja(m, p) = std::string(tekst);
    return {};
  }
  if (d.o == oblik::datum) return upisi_datum(m.*d.datum, tekst);
  if (d.cijeli) return upisi_cijeli(m.*d.cijeli, d.najvise, d.preveliki, tekst);
  auto v = broj_upisa_polja(d.o, tekst);
  if (!v) return v.error();
  *broj_polja(m, p) = *v;
  return {};
}

// The most characters the field takes: the table's width for a text, the
// form's for a number; 0 for a note without a limit.
int sirina_teksta(const app::workspace& ws, const char* alias, const std::string& polje);
template <vrsta_polja V>
int duljina(const app::workspace& ws, const polje_unosa<V>& p) {
  const auto& d = opis_vrste(p.vrsta);
  if (d.duljina >= 0) return d.duljina;
  if (d.o != oblik::tekst) return duljina_broja(d.o);
  return sirina_teksta(ws, polja_knjige_od(p.vrsta).alias, ime_polja(p));
}

}  // namespace invoices
