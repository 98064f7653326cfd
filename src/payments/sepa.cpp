#include "payments/sepa.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/text.h"

namespace payments {

std::string_view sepa_vrsta(std::string_view nalnaz1, sepa_gumb gumb) {
  if (gumb == sepa_gumb::cd) return "701";
  // Upper case of the Croatian letters too, through the tables' code page.
  const auto& cp = platform::codepage::cp1250();
  std::string gore = cp.upper(cp.from_utf8_lossy(nalnaz1));
  static const std::string mzos = cp.from_utf8_lossy("MZOŠ");
  if (gore.find("MINISTARSTVO") != std::string::npos || gore.find(mzos) != std::string::npos)
    return "530";
  return "701";
}

int64_t sepa_broj_datoteke(const platform::decimal& korsepadatotekabroj) {
  auto whole = korsepadatotekabroj.truncated(0).to_int64();
  if (!whole) return 0;
  return *whole < 0 ? -*whole : *whole;
}

std::string sepa_ime(std::string_view koroib, platform::date datum, int64_t broj,
                     std::string_view vrsta) {
  char cetiri[8];
  std::snprintf(cetiri, sizeof cetiri, "%04d", static_cast<int>((broj < 0 ? -broj : broj) % 10000));
  std::string ime = "UN";
  ime += platform::trim(koroib);
  if (!datum.empty()) ime += datum.dtos();
  ime += cetiri;
  ime += vrsta;
  ime += ".xml";
  return ime;
}

std::string sepa_oznaka_poruke(std::string_view ime) {
  if (ime.size() >= 4 && ime.substr(ime.size() - 4) == ".xml") ime.remove_suffix(4);
  return std::string(ime);
}

std::string sepa_oznaka_poruke(std::string_view koroib, platform::date datum, int64_t broj,
                               std::string_view nalnaz1) {
  return sepa_oznaka_poruke(
      sepa_ime(koroib, datum, broj, sepa_vrsta(nalnaz1, sepa_gumb::datoteka)));
}

int64_t sepa_slobodni_broj(platform::env& e, std::string_view folder, std::string_view koroib,
                           platform::date datum, int64_t broj, std::string_view vrsta) {
  for (int64_t n = broj; n < broj + 10000; ++n)
    if (!e.exists(platform::join_path(folder, sepa_ime(koroib, datum, n, vrsta)))) return n;
  return broj;
}

}  // namespace payments
