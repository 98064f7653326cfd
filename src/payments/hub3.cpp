/*
 * Builds the text of a HUB3 payment barcode and draws it. hub3_datafield sets fourteen fields in a
 * fixed order, each cleaned by hub3_polje; the text then goes to hub3_barkod for a symbol in
 * memory or to hub3_slika for a PNG file, both drawn with hub3_simbol.
 */
#include "payments/hub3.h"

#include <filesystem>

#include "platform/text.h"

namespace payments {

// The amount in cents, filled to 15 digits: 1234.56 gives "000000000123456". A negative,
// overflowed or longer amount gives fifteen zeros.
std::string hub3_iznos(const platform::decimal& iznos) {
  static const std::string nothing(15, '0');
  if (iznos.overflowed() || iznos.sign() < 0) return nothing;
  std::string cents;
  for (char c : iznos.to_string(2))
    if (c >= '0' && c <= '9') cents += c;
  // "0.05" leaves "005": the zeros in front go, the fill puts them back.
  const size_t first = cents.find_first_not_of('0');
  cents = first == std::string::npos ? std::string() : cents.substr(first);
  if (cents.size() > 15) return nothing;
  return std::string(15 - cents.size(), '0') + cents;
}

std::string hub3_polje(std::string_view vrijednost, int sirina) {
  // Line breaks must go first, because a break inside a value would shift every field after it.
  // Trimming comes after the cut and also removes a blank the cut left at the end.
  const std::string one = platform::one_line(vrijednost);
  const std::string_view cut = platform::first_chars(one, static_cast<size_t>(sirina));
  return std::string(platform::trim(cut, platform::spaces_and_tabs));
}

std::string hub3_datafield(const hub3_podaci& p) {
  const std::string lines[14] = {
      "HRVHUB30",
      p.valuta,
      hub3_iznos(p.iznos),
      p.nalnaz1,
      p.nalnaz2,
      p.nalnaz3,
      p.primaoc1,
      p.primaoc2,
      p.primaoc3,
      p.par_iban,
      // The model's own two characters, trimmed, behind "HR": just "HR"
      // when the order has none.
      "HR" + hub3_polje(p.pnbo1, 2),
      p.pnbo2,
      "COST",
      p.svrha1,
  };
  std::string out;
  for (int i = 0; i < 14; ++i) {
    // The break is written for empty fields too, as a field is known only by its line; none
    // follows the last.
    if (i > 0) out += '\n';
    out += hub3_polje(lines[i], hub3_sirine[i]);
  }
  return out;
}

platform::result<platform::barcode::symbol> hub3_barkod(std::string_view datafield) {
  return platform::barcode::pdf417(datafield, hub3_simbol);
}

std::string hub3_slika_ime(std::string_view kljuc) {
  // The padding of a table field must not get into the file name: "12  " gives "c_bar12.png".
  return "c_bar" + std::string(platform::trim(kljuc, platform::field_padding)) + ".png";
}

platform::result<std::string> hub3_slika(std::string_view datafield, const std::string& folder,
                                         std::string_view kljuc) {
  const std::string path = (std::filesystem::path(folder) / hub3_slika_ime(kljuc)).string();
  if (platform::status st = platform::barcode::write_png(datafield, path, hub3_simbol); !st.ok())
    return st;
  return path;
}

}  // namespace payments
