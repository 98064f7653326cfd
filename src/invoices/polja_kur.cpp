/*
 * Leads from a field kind and line to a member of an incoming invoice's working copy through one
 * table, and shows, parses, names and measures the field from there. It also holds the number
 * rules that the outgoing invoice's fields use: `mjera_broja` sets the digits before and after the
 * decimal point for each form, and parsing, display and length all derive from it, so a change
 * there moves all three together. Texts and dates take their own branches, and `brojkur`, the one
 * field of form `broj`, is read and written directly.
 */
#include "invoices/polja_kur.h"

#include "ledger/upis.h"

namespace invoices {

using platform::decimal;
using platform::error_kind;
using platform::status;

namespace {

// Every field once, in the order of `polje_kur`: its name in the record,
// its form, the working copy's member that holds it (of the invoice, or of
// the line for a line field), and whether 0 shows as a blank.
struct opis_polja {
  const char* ime;
  oblik o;
  // A row sets at most one of the five member pointers. `brojkur` sets none, since `prikaz` and
  // `upisi` use the member itself.
  std::string kur::*tekst = nullptr;
  platform::date kur::*datum = nullptr;
  decimal kur::*broj = nullptr;
  std::string kur_linija::*tekst_linije = nullptr;
  decimal kur_linija::*broj_linije = nullptr;
  bool nula_prazna = false;  // the VAT columns
};

const opis_polja& opis(polje_kur v) {
  using o = oblik;
  // Rows are found by the enum's value, so a kind inserted in `polje_kur` needs its row inserted
  // at the same position.
  static const opis_polja table[] = {
      {"brojkur", o::broj},
      {"skom", o::tekst, &kur::skom},
      {"komitent", o::tekst, &kur::komitent},
      {"brojufa", o::tekst, &kur::brojufa},
      {"datumufa", o::datum, nullptr, &kur::datumufa},
      {"datumkur", o::datum, nullptr, &kur::datumkur},
      {"valuta", o::datum, nullptr, &kur::valuta},
      {"svotaufa", o::iznos, nullptr, nullptr, &kur::svotaufa},
      {"placeno", o::iznos, nullptr, nullptr, &kur::placeno},
      {"placdok", o::tekst, &kur::placdok},
      {"placdat", o::datum, nullptr, &kur::placdat},
      {"model", o::tekst, &kur::model},
      {"pnb", o::tekst, &kur::pnb},
      {"napomena", o::tekst, &kur::napomena},
      {"napomena1", o::tekst, &kur::napomena1},
      {"napomena2", o::tekst, &kur::napomena2},
      {"napomenam", o::tekst, &kur::napomenam},
      {"svotaeur", o::iznos, nullptr, nullptr, &kur::svotaeur},
      {"valuta_", o::tekst, &kur::valuta_},
      {"tecaj", o::tecaj, nullptr, nullptr, &kur::tecaj},
      {"napotec", o::tekst, &kur::napotec},
      {"soje", o::tekst, nullptr, nullptr, nullptr, &kur_linija::soje},
      {"racund", o::tekst, nullptr, nullptr, nullptr, &kur_linija::racund},
      {"racunp", o::tekst, nullptr, nullptr, nullptr, &kur_linija::racunp},
      {"iznos", o::iznos, nullptr, nullptr, nullptr, nullptr, &kur_linija::iznos},
      {"poz", o::tekst, nullptr, nullptr, nullptr, &kur_linija::poz},
      {"postopdv", o::postotak, nullptr, nullptr, nullptr, nullptr, &kur_linija::postopdv, true},
      {"iznospdv", o::iznos, nullptr, nullptr, nullptr, nullptr, &kur_linija::iznospdv, true},
      {"postoodbi", o::postotak, nullptr, nullptr, nullptr, nullptr, &kur_linija::postoodbi, true},
      {"odbi", o::iznos, nullptr, nullptr, nullptr, nullptr, &kur_linija::odbi, true},
      {"neodbi", o::iznos, nullptr, nullptr, nullptr, nullptr, &kur_linija::neodbi, true},
      {"sapdv", o::iznos, nullptr, nullptr, nullptr, nullptr, &kur_linija::sapdv, true},
  };
  return table[static_cast<size_t>(v)];
}

// Expects `p.linija` within 0 to 11; the index is not adjusted or checked here.
kur_linija& linija(kur& m, const polje& p) { return m.linije[static_cast<size_t>(p.linija)]; }

// Gives nullptr for kinds that are not text. `prikaz` and `upisi` dereference the result directly,
// so they call this only once the form is known to be `tekst`.
std::string* tekst_polja(kur& m, const polje& p) {
  const opis_polja& d = opis(p.vrsta);
  if (d.tekst) return &(m.*d.tekst);
  if (d.tekst_linije) return &(linija(m, p).*d.tekst_linije);
  return nullptr;
}

platform::date* datum_polja(kur& m, const polje& p) {
  const opis_polja& d = opis(p.vrsta);
  return d.datum ? &(m.*d.datum) : nullptr;
}

// How many digits a number field takes before its decimal point, and after.
struct mjera {
  int cijelih, decimala;
};
mjera mjera_broja(oblik o) {
  switch (o) {
    case oblik::postotak:
      return {3, 3};
    case oblik::tecaj:
      return {5, 5};
    case oblik::broj:
      return {6, 0};
    // Serves `iznos`: seven digits and two decimals, so the largest amount is 9.999.999,99.
    default:
      return {7, 2};
  }
}

status kriv(std::string text, std::string_view typed) {
  return status(error_kind::invalid_input, std::move(text), std::string(typed));
}

}  // namespace

// Holds only while the line kinds stand together at the end of the enum, beginning with `soje`.
bool polje_linije(polje_kur v) { return v >= polje_kur::soje; }

std::string ime_polja(const polje& p) {
  std::string name = opis(p.vrsta).ime;
  if (!polje_linije(p.vrsta) || (p.vrsta == polje_kur::soje && p.linija == 0)) return name;
  // The suffix is looked up in `sufiksi` by the line's index, not computed from it as for the
  // outgoing fields; the template columns of the partner use the same list.
  return name + std::string(sufiksi[static_cast<size_t>(p.linija)]);
}

int kod_izbora(const polje& p) {
  int base = 0;
  switch (p.vrsta) {
    case polje_kur::skom:
    case polje_kur::model:
    case polje_kur::pnb:
      // Three kinds share this number, so it cannot be turned back into one of them for certain;
      // `polje_izbora` answers 9 with `skom`.
      return 9;
    case polje_kur::racund:
      base = 10;
      break;
    case polje_kur::soje:
      base = 20;
      break;
    case polje_kur::racunp:
      base = 30;
      break;
    case polje_kur::poz:
      base = 40;
      break;
    default:
      return 0;
  }
  // Counted from 1. `racund` at index 7 gives 10 + 8 = 18, and at index 8 it gives 2000 + 10 + 9 =
  // 2019.
  const int n = p.linija + 1;
  // Lines 9 to 12 are numbered past the first eight's kinds.
  return n <= 8 ? base + n : 2000 + base + n;
}

// Searches by calling `kod_izbora` for the four line families, so both directions follow the same
// numbering. 2030 is `soje` at index 9, from 2000 + 20 + 10.
std::optional<polje> polje_izbora(int john) {
  if (john == 9) return polje{polje_kur::skom, 0};
  for (polje_kur v : {polje_kur::racund, polje_kur::soje, polje_kur::racunp, polje_kur::poz})
    for (int i = 0; i < 12; ++i)
      if (kod_izbora({v, i}) == john) return polje{v, i};
  return std::nullopt;
}

oblik oblik_polja(polje_kur v) { return opis(v).o; }

// `brojkur` also gives nullptr, although its form is a number, because it is not held as a
// decimal. Callers have to deal with the form `broj` before they dereference the result.
decimal* broj_polja(kur& m, const polje& p) {
  const opis_polja& d = opis(p.vrsta);
  if (d.broj) return &(m.*d.broj);
  if (d.broj_linije) return &(linija(m, p).*d.broj_linije);
  return nullptr;
}

const decimal* broj_polja(const kur& m, const polje& p) {
  return broj_polja(const_cast<kur&>(m), p);
}

std::string prikaz(const kur& m, const polje& p) {
  kur& w = const_cast<kur&>(m);
  const oblik o = oblik_polja(p.vrsta);
  if (o == oblik::tekst) return *tekst_polja(w, p);
  if (o == oblik::datum) return datum_polja(w, p)->to_string();
  if (o == oblik::broj) return std::to_string(m.brojkur);
  const decimal& v = *broj_polja(m, p);
  // The blank is a matter of display only; the working copy still holds 0.
  if (v.is_zero() && opis(p.vrsta).nula_prazna) return {};
  return prikaz_broja(v, o);
}

// The form picks the parser, and the assignment comes last in each branch, after every way to
// fail. A refused text therefore never leaves a half-changed field.
status upisi(kur& m, const polje& p, std::string_view tekst) {
  const oblik o = oblik_polja(p.vrsta);
  if (o == oblik::tekst) {
    *tekst_polja(m, p) = std::string(tekst);
    return {};
  }
  if (o == oblik::datum) {
    auto d = ledger::datum_upisa(tekst);
    if (!d) return d.error();
    *datum_polja(m, p) = *d;
    return {};
  }
  if (o == oblik::broj) {
    auto n = ledger::broj_upisa(tekst);
    if (!n) return n.error();
    if (*n < 0 || *n > 999999) return kriv("Redni broj u knjizi ima najviše šest znamenki.", tekst);
    m.brojkur = *n;
    return {};
  }
  auto v = broj_upisa_polja(o, tekst);
  if (!v) return v.error();
  *broj_polja(m, p) = *v;
  return {};
}

platform::result<decimal> broj_upisa_polja(oblik o, std::string_view tekst) {
  auto v = ledger::iznos_upisa(tekst, mjera_broja(o).decimala);
  if (!v) return v.error();
  // The sign is refused for rates and shares only; an amount may be negative.
  if (o == oblik::postotak && v->sign() < 0) return kriv("Postotak ne može biti negativan.", tekst);
  // Becomes 10 to the power of the whole digits, the first value that is too large. For `iznos` it
  // is 10,000,000, so 9.999.999,99 passes and 10.000.000,00 is refused. The comparison uses the
  // absolute value, which gives negative amounts the same limit.
  decimal top(1);
  for (int i = 0; i < mjera_broja(o).cijelih; ++i) top *= decimal(10);
  if ((v->sign() < 0 ? -*v : *v) >= top)
    return kriv("Upisani broj je prevelik (najviše " + std::to_string(mjera_broja(o).cijelih) +
                    " znamenki prije decimalnog zareza).",
                tekst);
  return v;
}

std::string prikaz_broja(const decimal& v, oblik o) {
  // Only amounts get thousands points: 1234.56 shows as "1.234,56", while a rate is written
  // without grouping.
  return v.format(mjera_broja(o).decimala, ',', o == oblik::iznos ? '.' : 0);
}

int duljina_broja(oblik o) {
  if (o == oblik::datum) return 10;
  // Digits, the sign, the comma and the thousands points.
  const int digits = mjera_broja(o).cijelih;
  // For `iznos` this is 7 + 2 + 2 + 2 = 13, exactly the length of "-9.999.999,99"; for `postotak`
  // it is 3 + 3 + 2 = 8.
  return digits + mjera_broja(o).decimala + 2 + (o == oblik::iznos ? (digits - 1) / 3 : 0);
}

// Numbers and dates are measured by their form, texts by the character column in `kur`. If the
// table or a fitting column is not found the answer is 0, which the window also gets for a note
// without a limit.
int duljina(const app::workspace& ws, const polje& p) {
  const oblik o = oblik_polja(p.vrsta);
  if (o != oblik::tekst) return duljina_broja(o);
  auto t = ws.tables.get("kur");
  if (!t) return 0;
  const auto& l = t->fields();
  const int f = l.find(ime_polja(p));
  if (f < 0 || l[f].type != platform::dbf::field_type::character) return 0;
  return l[f].width;
}

}  // namespace invoices
