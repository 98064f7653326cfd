// The currency of every amount the program keeps, prints and sends.
//
// Books, invoices, payment orders and statements are all in kuna. The code
// and the words live here alone, so a print, a payment file or an e-form
// never spells them out on its own: a change of currency is a change of this
// file and of the tests that read it.
//
// Croatia changed from the kuna to the euro on 1 January 2023 at a fixed
// rate. Stored amounts are never converted, except where balances of a kuna
// year are carried into a euro year (the opening balance of the new year):
// each carried line is then divided by the rate and rounded to cents.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace app {

// The ISO 4217 code, as payment files, e-invoices and HUB-3 slips carry it.
inline constexpr std::string_view valuta = "HRK";
// The sign behind an amount on prints and in messages ("1.234,50 kn").
inline constexpr std::string_view valuta_oznaka = "kn";
// The whole unit and its hundredth, in their dictionary form.
inline constexpr std::string_view valuta_jedinica = "kuna";
inline constexpr std::string_view valuta_stotinka = "lipa";

// The first business year kept in euro.
inline constexpr int prva_godina_eura = 2023;
// The fixed rate, kuna for one euro, as the user reads it.
inline constexpr std::string_view tecaj_eura_tekst = "7,53450";

// The ISO 4217 code of business year `godina`'s amounts: "HRK" for the kuna
// years, "EUR" from the changeover on. Payment slips, payment files and
// e-invoices of a year carry this code; a euro-year order in kuna would be
// refused by the bank.
constexpr std::string_view valuta_godine(int godina) {
  return godina < prva_godina_eura ? std::string_view("HRK") : std::string_view("EUR");
}

// The sign behind an amount of business year `godina` on prints and in
// messages: "kn" for the kuna years, "€" from the changeover on.
constexpr std::string_view valuta_oznaka_godine(int godina) {
  return godina < prva_godina_eura ? std::string_view("kn") : std::string_view("€");
}

// The business year whose currency an amount carries: the year the setting
// `korgodina` holds (its leading digits, blanks aside, when they make a
// four-digit year), else the year of `datum` (the document's own date),
// else the first euro year.
inline int godina_valute(std::string_view korgodina, platform::date datum) {
  const std::string_view t = platform::trim(korgodina);
  int godina = 0;
  for (size_t i = 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
    godina = std::min(godina * 10 + (t[i] - '0'), 10000);
  if (godina >= 1000 && godina <= 9999) return godina;
  return datum.empty() ? prva_godina_eura : datum.year();
}

// Whether balances of business year `iz` carried into business year `u`
// change from kuna to euro.
constexpr bool prelazi_u_euro(int iz, int u) {
  return iz < prva_godina_eura && u >= prva_godina_eura;
}

// An amount in kuna in euro: divided by the fixed rate and rounded half
// away from zero to cents.
inline platform::decimal u_eure(const platform::decimal& kune) {
  static const platform::decimal tecaj = platform::decimal::from_units(753450, 5);
  auto eura = platform::decimal::divide(kune, tecaj, 2);
  // Only the overflow value cannot be divided; it stays what it is.
  return eura ? *eura : kune;
}

}  // namespace app
