#include "invoices/entry/polja_kur.h"

#include <type_traits>

namespace invoices {

const polja_knjige<kur, kur_linija, polje_kur>& polja_knjige_od(polje_kur) {
  using o = oblik;
  using l = kur_linija;
  static const opis_polja<kur, kur_linija> table[] = {
      {.ime = "brojkur",
       .o = o::broj,
       .cijeli = &kur::brojkur,
       .najvise = 999999,
       .preveliki = "Redni broj u knjizi ima najviše šest znamenki.",
       .kotacic = true},
      {.ime = "skom", .o = o::tekst, .tekst = &kur::skom, .izbor = 9},
      {.ime = "komitent", .o = o::tekst, .tekst = &kur::komitent},
      {.ime = "brojufa", .o = o::tekst, .tekst = &kur::brojufa},
      {.ime = "datumufa", .o = o::datum, .datum = &kur::datumufa, .kotacic = true},
      {.ime = "datumkur", .o = o::datum, .datum = &kur::datumkur, .kotacic = true},
      {.ime = "valuta", .o = o::datum, .datum = &kur::valuta, .kotacic = true},
      {.ime = "svotaufa", .o = o::iznos, .broj = &kur::svotaufa},
      {.ime = "placeno", .o = o::iznos, .broj = &kur::placeno},
      {.ime = "placdok", .o = o::tekst, .tekst = &kur::placdok},
      {.ime = "placdat", .o = o::datum, .datum = &kur::placdat, .kotacic = true},
      {.ime = "model", .o = o::tekst, .tekst = &kur::model, .izbor = 9},
      {.ime = "pnb", .o = o::tekst, .tekst = &kur::pnb, .izbor = 9},
      {.ime = "napomena", .o = o::tekst, .tekst = &kur::napomena},
      {.ime = "napomena1", .o = o::tekst, .tekst = &kur::napomena1},
      {.ime = "napomena2", .o = o::tekst, .tekst = &kur::napomena2},
      {.ime = "napomenam", .o = o::tekst, .tekst = &kur::napomenam},
      {.ime = "svotaeur", .o = o::iznos, .broj = &kur::svotaeur},
      {.ime = "valuta_", .o = o::tekst, .tekst = &kur::valuta_},
      {.ime = "tecaj", .o = o::tecaj, .broj = &kur::tecaj},
      {.ime = "napotec", .o = o::tekst, .tekst = &kur::napotec},
      {.ime = "soje", .o = o::tekst, .tekst_linije = &l::soje, .izbor = 20},
      {.ime = "racund", .o = o::tekst, .tekst_linije = &l::racund, .izbor = 10},
      {.ime = "racunp", .o = o::tekst, .tekst_linije = &l::racunp, .izbor = 30},
      {.ime = "iznos", .o = o::iznos, .broj_linije = &l::iznos},
      {.ime = "poz", .o = o::tekst, .tekst_linije = &l::poz, .izbor = 40},
      {.ime = "postopdv", .o = o::postotak, .broj_linije = &l::postopdv, .nula_prazna = true},
      {.ime = "iznospdv", .o = o::iznos, .broj_linije = &l::iznospdv, .nula_prazna = true},
      {.ime = "postoodbi", .o = o::postotak, .broj_linije = &l::postoodbi, .nula_prazna = true},
      {.ime = "odbi", .o = o::iznos, .broj_linije = &l::odbi, .nula_prazna = true},
      {.ime = "neodbi", .o = o::iznos, .broj_linije = &l::neodbi, .nula_prazna = true},
      {.ime = "sapdv", .o = o::iznos, .broj_linije = &l::sapdv, .nula_prazna = true},
  };
  static_assert(std::extent_v<decltype(table)> == static_cast<size_t>(polje_kur::sapdv) + 1);
  static const polja_knjige<kur, kur_linija, polje_kur> p{"kur", table, polje_kur::soje, sufiksi};
  return p;
}

}  // namespace invoices
