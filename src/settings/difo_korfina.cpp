#include "settings/difo_korfina.h"

#include "settings/korfina.h"

namespace settings {

namespace {

std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

size_t characters(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return without_trailing_blanks(s);
}

}  // namespace

platform::result<korfina_change> promijeni_lozinku(record& r) {
  if (!korfina_matches(r, r.korpwd1))
    return korfina_change{korfina_outcome::pogresna, wrong_korfina};
  if (without_trailing_blanks(r.korpwd2) != without_trailing_blanks(r.korpwd3))
    return korfina_change{korfina_outcome::nisu_jednake,
                          "nova lozinka i nova lozinka (opet) nisu jednake"};
  if (characters(trimmed(r.korpwd2)) > korfina_max_length)
    return korfina_change{korfina_outcome::preduga,
                          "nova lozinka može biti sastavljena od najviše deset znakova"};
  if (auto st = set_korfina(r, r.korpwd2); !st.ok()) return st;
  // The typed passwords have done their work; they stay in memory no longer
  // than needed.
  r.korpwd1.clear();
  r.korpwd2.clear();
  r.korpwd3.clear();
  return korfina_change{korfina_outcome::promijenjena, "lozinka promijenjena"};
}

bool difo_asks_password(const record& r) { return !r.korfina.empty(); }

bool difo_password_ok(const record& r, std::string_view typed) { return korfina_matches(r, typed); }

}  // namespace settings
