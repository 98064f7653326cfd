/*
 * Finds the member of an outgoing invoice's working copy that belongs to a field kind and line,
 * through one static table, and shows, reads, names and measures the field from there. `prikaz`
 * and `upisi` first ask for the field's form and then take the accessor that fits it, so a row's
 * form and its member pointer have to agree. Amounts are parsed and formatted by the functions
 * shared with the incoming invoice (`broj_upisa_polja`, `prikaz_broja`), while the two
 * whole-number fields are handled here.
 */
#include "invoices/polja_kir.h"

#include "ledger/upis.h"

namespace invoices {

using platform::decimal;
using platform::error_kind;
using platform::status;

namespace {

// Every field once, in the order of `vrsta_kir`: its name in the record,
// its form and the working copy's member that holds it.
struct opis_kir {
  const char* ime;
  oblik o;
  // A row sets at most one of these five pointers. The rows of `brojkir` and `postotak` set none,
  // because those members are whole numbers and are reached through `cijeli_broj`.
  std::string kir::*tekst = nullptr;
  platform::date kir::*datum = nullptr;
  decimal kir::*broj = nullptr;
  std::string kir_linija::*tekst_linije = nullptr;
  decimal kir_linija::*broj_linije = nullptr;
};

const opis_kir& opis(vrsta_kir v) {
  using o = oblik;
  // The enum's value is the row index, so a kind added to `vrsta_kir` needs its row at the same
  // place here; a shifted row would still compile and lead to another member.
  static const opis_kir table[] = {
      {"brojkir", o::broj},
      {"skom", o::tekst, &kir::skom},
      {"komitent", o::tekst, &kir::komitent},
      {"brojifa", o::tekst, &kir::brojifa},
      {"datumifa", o::datum, nullptr, &kir::datumifa},
      {"valuta", o::datum, nullptr, &kir::valuta},
      {"svotaifa", o::iznos, nullptr, nullptr, &kir::svotaifa},
      {"porez23", o::iznos, nullptr, nullptr, &kir::porez23},
      {"postotak", o::broj},
      {"placeno", o::iznos, nullptr, nullptr, &kir::placeno},
      {"placdok", o::tekst, &kir::placdok},
      {"placdat", o::datum, nullptr, &kir::placdat},
      {"pnbmodel", o::tekst, &kir::pnbmodel},
      {"pnb", o::tekst, &kir::pnb},
      {"datispo", o::tekst, &kir::datispo},
      {"razdod", o::datum, nullptr, &kir::razdod},
      {"razddo", o::datum, nullptr, &kir::razddo},
      {"napomena1", o::tekst, &kir::napomena1},
      {"napomena", o::tekst, &kir::napomena},
      {"svrha2", o::tekst, &kir::svrha2},
      {"soje", o::tekst, nullptr, nullptr, nullptr, &kir_linija::soje},
      {"racund", o::tekst, nullptr, nullptr, nullptr, &kir_linija::racund},
      {"racunp", o::tekst, nullptr, nullptr, nullptr, &kir_linija::racunp},
      {"prihod", o::tekst, nullptr, nullptr, nullptr, &kir_linija::prihod},
      {"poz", o::tekst, nullptr, nullptr, nullptr, &kir_linija::poz},
      {"iznos", o::iznos, nullptr, nullptr, nullptr, nullptr, &kir_linija::iznos},
  };
  return table[static_cast<size_t>(v)];
}

// The index is used as it stands, so `p.linija` has to be 0 to 7 already.
kir_linija& linija(kir& m, const polje_kir& p) { return m.linije[static_cast<size_t>(p.linija)]; }

std::string* tekst_polja(kir& m, const polje_kir& p) {
  const opis_kir& d = opis(p.vrsta);
  if (d.tekst) return &(m.*d.tekst);
  if (d.tekst_linije) return &(linija(m, p).*d.tekst_linije);
  return nullptr;
}

platform::date* datum_polja(kir& m, const polje_kir& p) {
  const opis_kir& d = opis(p.vrsta);
  return d.datum ? &(m.*d.datum) : nullptr;
}

// A nullptr here sends `prikaz` and `upisi` on to `iznos_polja`, which is why both ask this first.
int64_t* cijeli_broj(kir& m, const polje_kir& p) {
  if (p.vrsta == vrsta_kir::brojkir) return &m.brojkir;
  if (p.vrsta == vrsta_kir::postotak) return &m.postotak;
  return nullptr;
}

}  // namespace

// Rests on the order of the enum: a new header kind has to be declared before `soje`, a new line
// kind after it.
bool polje_linije(vrsta_kir v) { return v >= vrsta_kir::soje; }

bool sifra_linije(vrsta_kir v) { return polje_linije(v) && v != vrsta_kir::iznos; }

// The suffix is the index plus 1, and only the unit of the first line goes without: index 0 gives
// "racund1" but "soje", index 1 gives "racund2" and "soje2".
std::string ime_polja(const polje_kir& p) {
  std::string name = opis(p.vrsta).ime;
  if (!polje_linije(p.vrsta) || (p.vrsta == vrsta_kir::soje && p.linija == 0)) return name;
  return name + std::to_string(p.linija + 1);
}

int kod_izbora(const polje_kir& p) {
  int base = 0;
  switch (p.vrsta) {
    case vrsta_kir::skom:
      return 9;
    case vrsta_kir::racund:
      base = 10;
      break;
    case vrsta_kir::soje:
      base = 20;
      break;
    case vrsta_kir::racunp:
      base = 30;
      break;
    case vrsta_kir::poz:
      base = 40;
      break;
    case vrsta_kir::prihod:
      base = 130;
      break;
    default:
      return 0;
  }
  // For `prihod` at index 2 this is 130 + 2 + 1 = 133.
  return base + p.linija + 1;
}

// Inverts `kod_izbora` by trying it on the line fields, so the numbering stays in one place. 23
// comes back as `soje` at index 2, and 0 finds nothing because the kinds tried start at 11.
std::optional<polje_kir> polje_izbora_kir(int john) {
  if (john == 9) return polje_kir{vrsta_kir::skom, 0};
  for (vrsta_kir v : {vrsta_kir::racund, vrsta_kir::soje, vrsta_kir::racunp, vrsta_kir::poz,
                      vrsta_kir::prihod})
    for (int i = 0; i < 8; ++i)
      if (kod_izbora(polje_kir{v, i}) == john) return polje_kir{v, i};
  return std::nullopt;
}

oblik oblik_polja(vrsta_kir v) { return opis(v).o; }

decimal* iznos_polja(kir& m, const polje_kir& p) {
  const opis_kir& d = opis(p.vrsta);
  if (d.broj) return &(m.*d.broj);
  if (d.broj_linije) return &(linija(m, p).*d.broj_linije);
  return nullptr;
}

std::string* sifra_polja(kir& m, const polje_kir& p) {
  return sifra_linije(p.vrsta) ? tekst_polja(m, p) : nullptr;
}

std::string prikaz(const kir& m, const polje_kir& p) {
  // The accessors take a non-const copy; the cast lets them serve here too, and nothing is written
  // through it.
  kir& w = const_cast<kir&>(m);
  const oblik o = oblik_polja(p.vrsta);
  if (o == oblik::tekst) return *tekst_polja(w, p);
  if (o == oblik::datum) return datum_polja(w, p)->to_string();
  if (int64_t* n = cijeli_broj(w, p)) return std::to_string(*n);
  return prikaz_broja(*iznos_polja(w, p), o);
}

// Each branch assigns only after parsing and range checks have passed, which is what keeps the
// copy unchanged on a refused text.
status upisi(kir& m, const polje_kir& p, std::string_view tekst) {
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
  if (int64_t* n = cijeli_broj(m, p)) {
    auto v = ledger::broj_upisa(tekst);
    if (!v) return v.error();
    const bool postotak = p.vrsta == vrsta_kir::postotak;
    // The bounds are the digits named in the messages: a percentage of 999 passes and 1000 is
    // refused.
    if (*v < 0 || *v > (postotak ? 999 : 999999))
      return status(error_kind::invalid_input,
                    postotak ? "Postotak je cijeli broj od najviše tri znamenke."
                             : "Redni broj u knjizi ima najviše šest znamenki.",
                    std::string(tekst));
    *n = *v;
    return {};
  }
  auto v = broj_upisa_polja(o, tekst);
  if (!v) return v.error();
  *iznos_polja(m, p) = *v;
  return {};
}

int duljina(const app::workspace& ws, const polje_kir& p) {
  const oblik o = oblik_polja(p.vrsta);
  // Asked before the form, because `duljina_broja` would give 8 for a `broj` field.
  if (p.vrsta == vrsta_kir::postotak) return 3;
  if (o != oblik::tekst) return duljina_broja(o);
  if (p.vrsta == vrsta_kir::napomena) return 0;
  // A text is limited by the width of its character column in `kir`. Without the table, the column
  // or the character type the answer is 0, the same as for the unlimited note.
  auto t = ws.tables.get("kir");
  if (!t) return 0;
  const auto& l = t->fields();
  const int f = l.find(ime_polja(p));
  if (f < 0 || l[f].type != platform::dbf::field_type::character) return 0;
  return l[f].width;
}

}  // namespace invoices
