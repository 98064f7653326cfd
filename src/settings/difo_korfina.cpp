/*
 * Runs a password change as a fixed chain of checks, where the first that fails decides the
 * answer. A refusal is an ordinary result with its outcome and message; only a failure of
 * set_korfina comes back as an error.
 */
#include "settings/difo_korfina.h"

#include "platform/text.h"
#include "settings_record/korfina.h"

namespace settings {

platform::result<korfina_change> promijeni_lozinku(record& r) {
  if (!korfina_matches(r, r.korpwd1))
    return korfina_change{korfina_outcome::pogresna, wrong_korfina};
  if (platform::trim_right(r.korpwd2) != platform::trim_right(r.korpwd3))
    return korfina_change{korfina_outcome::nisu_jednake,
                          "nova lozinka i nova lozinka (opet) nisu jednake"};
  // Blanks at both ends do not count here: two blanks followed by ten letters are ten characters
  // and pass.
  if (platform::char_count(platform::trim(r.korpwd2)) > korfina_max_length)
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
