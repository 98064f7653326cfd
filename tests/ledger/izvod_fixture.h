// Bank statement lines built field by field at their positions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace izvod_testing {

// A record of 1000 blanks with `type` at 998-1000 and the fields put at
// their positions (from 1).
struct zapis {
  std::string l = std::string(1000, ' ');
  explicit zapis(const char* type) { put(998, type); }
  zapis& put(size_t od, std::string_view v) {
    l.replace(od - 1, v.size(), v);
    return *this;
  }
};

inline zapis zaglavlje(const char* broj) { return std::move(zapis("903").put(167, broj)); }

// A transaction: direction, IBAN, name, date (YYYYMMDD), whole units (13
// digits) and hundredths, the two references and the description.
inline zapis promet(const char* smjer, const char* iban, const char* ime, const char* datum,
                    const char* cijeli, const char* lipe, const char* platitelj = "",
                    const char* primatelj = "", const char* opis = "") {
  zapis z("905");
  z.put(1, smjer).put(3, iban).put(37, ime).put(177, datum).put(228, cijeli).put(241, lipe);
  z.put(247, platitelj).put(273, primatelj).put(299, opis);
  return z;
}

inline std::string spoji(const std::vector<std::string>& lines, const char* eol = "\r\n") {
  std::string s;
  for (const auto& l : lines) s += l + eol;
  return s;
}

}  // namespace izvod_testing
