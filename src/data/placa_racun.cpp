#include "data/placa_racun.h"

#include "platform/text.h"

namespace data {

// The invoice books ask this of every linked posting in one pass: views,
// no copies.
using platform::trim;

bool naplacuje_izlazni(std::string_view racun, std::string_view korracpretporez) {
  const std::string_view r = trim(racun);
  if (r.empty() || r[0] != '1' || r.starts_with("129") || r.starts_with("192")) return false;
  const std::string_view vat = trim(korracpretporez);
  return vat.empty() || r != vat;
}

bool placa_ulazni(std::string_view racun) {
  const std::string_view r = trim(racun);
  return r.size() >= 2 && r[0] == '2' && r[1] >= '1' && r[1] <= '8';
}

}  // namespace data
