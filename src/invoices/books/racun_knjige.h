// An invoice of either book by what its members mean. The two books keep
// the table's own field names in their records (`brojkur` and `brojkir`,
// `svotaufa` and `svotaifa` ...), so the rules both books share reach a
// record's members through its book's `clanovi_racuna`. Members that are
// named alike in both books (`placeno`, `placdat`, `placeno1`, `predujam`,
// `aldo`, `plado`, `skom`, `valuta` ...) are read by their names. The
// fields these members are stored in are named by the book's description,
// `opis_knjige` (knjiga.h).
#pragma once

#include <cstdint>
#include <string>

#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "platform/date.h"
#include "platform/decimal.h"

namespace invoices {

template <class Z>
struct clanovi_racuna {
  std::string Z::*kod;             // `codekur`, `codekir`
  int64_t Z::*broj;                // the number in the book: `brojkur`, `brojkir`
  int64_t Z::*vrsta;               // the book: `vrstakur`, `vrstakir`
  std::string Z::*broj_racuna;     // the invoice's own number: `brojufa`, `brojifa`
  platform::date Z::*datum;        // the invoice date: `datumufa`, `datumifa`
  platform::date Z::*datum_upisa;  // the booking date: `datumkur`, `datumkir`
  platform::decimal Z::*svota;     // the gross: `svotaufa`, `svotaifa`
};

inline constexpr clanovi_racuna<kur> clanovi_kur{
    &kur::codekur,  &kur::brojkur,  &kur::vrstakur, &kur::brojufa,
    &kur::datumufa, &kur::datumkur, &kur::svotaufa,
};

inline constexpr clanovi_racuna<kir> clanovi_kir{
    &kir::codekir,  &kir::brojkir,  &kir::vrstakir, &kir::brojifa,
    &kir::datumifa, &kir::datumkir, &kir::svotaifa,
};

}  // namespace invoices
