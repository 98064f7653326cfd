#include "platform/hub3.h"

#include <filesystem>

#include "platform/text.h"

namespace platform {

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
  const std::string one = platform::one_line(vrijednost);
  const std::string_view cut = platform::first_chars(one, static_cast<size_t>(sirina));
  return std::string(platform::trim(cut, platform::spaces_and_tabs));
}

poziv_banke poziv_za_banku(std::string_view model, std::string_view broj) {
  const std::string m = platform::trimmed(model);
  std::string b(platform::first_chars(platform::trim(broj), 22));
  if (m.empty()) return {b.empty() ? "HR99" : "HR00", std::move(b)};
  std::string dva(platform::first_chars(m, 2));
  while (platform::char_count(dva) < 2) dva += ' ';
  return {"HR" + dva, std::move(b)};
}

bool poziv_ispravan(std::string_view model, std::string_view broj) {
  const poziv_banke p = poziv_za_banku(model, broj);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(p.model[2]) || !digit(p.model[3])) return false;
  // The number as the order holds it: one cut to 22 is not the one meant.
  if (platform::char_count(platform::trim(broj)) > 22) return false;
  if (p.model == "HR99") return p.broj.empty();
  if (p.broj.empty()) return true;
  int parts = 1;
  char before = '-';
  for (char c : p.broj) {
    if (c == '-') {
      if (before == '-') return false;
      ++parts;
    } else if (!digit(c)) {
      return false;
    }
    before = c;
  }
  return before != '-' && parts <= 3;
}

std::string hub3_datafield(const hub3_podaci& p) {
  const poziv_banke poziv = poziv_za_banku(p.pnbo1, p.pnbo2);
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
      // As the SEPA file writes it: "HR99" with neither, "HR00" for a
      // number without a model.
      poziv.model,
      poziv.broj,
      "COST",
      p.svrha1,
  };
  std::string out;
  for (int i = 0; i < 14; ++i) {
    if (i > 0) out += '\n';
    out += hub3_polje(lines[i], hub3_sirine[i]);
  }
  return out;
}

platform::result<platform::barcode::symbol> hub3_barkod(std::string_view datafield) {
  return platform::barcode::pdf417(datafield, hub3_simbol);
}

std::string hub3_slika_ime(std::string_view kljuc) {
  return "c_bar" + std::string(platform::trim(kljuc, platform::field_padding)) + ".png";
}

platform::result<std::string> hub3_slika(std::string_view datafield, const std::string& folder,
                                         std::string_view kljuc) {
  const std::string path = (std::filesystem::path(folder) / hub3_slika_ime(kljuc)).string();
  if (platform::status st = platform::barcode::write_png(datafield, path, hub3_simbol); !st.ok())
    return st;
  return path;
}

}  // namespace platform
