/*
 * Joins and splits a postal code and a place name, working on trimmed views and copying only into
 * the result. `vodeca_posta` recognises a leading code for both the splitter and the firm's place
 * line, and the latter ends in `mjesto_s_postom`, which keeps the code from appearing twice.
 */
#include "invoices/books/adresa.h"

#include "platform/text.h"

namespace invoices {

namespace {

// The length of a postal code that opens `mjesto` (five digits, alone or
// before a blank), else 0.
size_t vodeca_posta(std::string_view mjesto) {
  if (mjesto.size() < 5 || (mjesto.size() > 5 && mjesto[5] != ' ')) return 0;
  for (size_t i = 0; i < 5; ++i)
    if (mjesto[i] < '0' || mjesto[i] > '9') return 0;
  return 5;
}

}  // namespace

std::string mjesto_s_postom(std::string_view zip, std::string_view mjesto) {
  const std::string_view z = platform::trim(zip), m = platform::trim(mjesto);
  if (z.empty()) return std::string(m);
  if (m.empty()) return std::string(z);
  // The blank after the code matters: "1000" also starts "10000 Zagreb", but the next character is
  // a digit, so the code is still put in front.
  if (m.starts_with(z) && (m.size() == z.size() || m[z.size()] == ' ')) return std::string(m);
  return std::string(z) + " " + std::string(m);
}

mjesto_i_posta razdvoji_mjesto(std::string_view mjesto, std::string_view zip) {
  const std::string_view m = platform::trim(mjesto), z = platform::trim(zip);
  mjesto_i_posta out;
  const size_t n = vodeca_posta(m);
  out.mjesto = std::string(n ? platform::trim(m.substr(n)) : m);
  // A set `zip` wins over a different leading code, which is cut from the place all the same.
  out.zip = std::string(!z.empty() ? z : m.substr(0, n));
  return out;
}

std::string mjesto_firme(std::string_view korime2b, std::string_view korzip,
                         std::string_view kormjesto) {
  const std::string_view drugi = platform::trim(korime2b), mjesto = platform::trim(kormjesto);
  if (mjesto.empty())
    return drugi.empty() ? std::string(platform::trim(korzip)) : std::string(drugi);
  std::string_view zip = platform::trim(korzip);
  if (zip.empty()) zip = drugi.substr(0, vodeca_posta(drugi));
  return mjesto_s_postom(zip, mjesto);
}

}  // namespace invoices
