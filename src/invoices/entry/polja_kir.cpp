#include "invoices/entry/polja_kir.h"

#include <type_traits>

namespace invoices {

const polja_knjige<kir, kir_linija, vrsta_kir>& polja_knjige_od(vrsta_kir) {
  using o = oblik;
  using l = kir_linija;
  static const opis_polja<kir, kir_linija> table[] = {
      {.ime = "brojkir",
       .o = o::broj,
       .cijeli = &kir::brojkir,
       .najvise = 999999,
       .preveliki = "Redni broj u knjizi ima najviše šest znamenki.",
       .kotacic = true},
      {.ime = "skom", .o = o::tekst, .tekst = &kir::skom, .izbor = 9},
      {.ime = "komitent", .o = o::tekst, .tekst = &kir::komitent},
      {.ime = "brojifa", .o = o::tekst, .tekst = &kir::brojifa},
      {.ime = "datumifa", .o = o::datum, .datum = &kir::datumifa, .kotacic = true},
      {.ime = "valuta", .o = o::datum, .datum = &kir::valuta, .kotacic = true},
      {.ime = "svotaifa", .o = o::iznos, .broj = &kir::svotaifa},
      {.ime = "porez23", .o = o::iznos, .broj = &kir::porez23},
      {.ime = "postotak",
       .o = o::broj,
       .cijeli = &kir::postotak,
       .najvise = 999,
       .preveliki = "Postotak je cijeli broj od najviše tri znamenke.",
       .duljina = 3},
      {.ime = "placeno", .o = o::iznos, .broj = &kir::placeno},
      {.ime = "placdok", .o = o::tekst, .tekst = &kir::placdok},
      {.ime = "placdat", .o = o::datum, .datum = &kir::placdat, .kotacic = true},
      {.ime = "pnbmodel", .o = o::tekst, .tekst = &kir::pnbmodel},
      {.ime = "pnb", .o = o::tekst, .tekst = &kir::pnb},
      {.ime = "datispo", .o = o::tekst, .tekst = &kir::datispo},
      {.ime = "razdod", .o = o::datum, .datum = &kir::razdod},
      {.ime = "razddo", .o = o::datum, .datum = &kir::razddo},
      {.ime = "napomena1", .o = o::tekst, .tekst = &kir::napomena1},
      {.ime = "napomena", .o = o::tekst, .tekst = &kir::napomena, .duljina = 0},
      {.ime = "svrha2", .o = o::tekst, .tekst = &kir::svrha2},
      {.ime = "soje", .o = o::tekst, .tekst_linije = &l::soje, .izbor = 20},
      {.ime = "racund", .o = o::tekst, .tekst_linije = &l::racund, .izbor = 10},
      {.ime = "racunp", .o = o::tekst, .tekst_linije = &l::racunp, .izbor = 30},
      {.ime = "prihod", .o = o::tekst, .tekst_linije = &l::prihod, .izbor = 130},
      {.ime = "poz", .o = o::tekst, .tekst_linije = &l::poz, .izbor = 40},
      {.ime = "iznos", .o = o::iznos, .broj_linije = &l::iznos},
  };
  static_assert(std::extent_v<decltype(table)> == static_cast<size_t>(vrsta_kir::iznos) + 1);
  static const polja_knjige<kir, kir_linija, vrsta_kir> p{"kir", table, vrsta_kir::soje,
                                                          sufiksi_kir};
  return p;
}

}  // namespace invoices
