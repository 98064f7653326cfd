// The settings password in the settings window: its change on the page
// "sigurnost" and the question the window asks before it opens.
//
// The password is kept only as a hash (korfina.h). The old password is
// compared without regard to letter case and to blanks at either end; the
// two typed new passwords must match letter for letter, trailing blanks
// aside. The three typed boxes (`korpwd1` to `korpwd3`) are never saved.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "settings_record/record.h"

namespace settings {

enum class korfina_outcome {
  promijenjena,  // "lozinka promijenjena"
  pogresna,      // the old password is wrong
  nisu_jednake,  // the two new passwords differ
  preduga,       // the new password has more than ten characters
};

struct korfina_change {
  korfina_outcome outcome = korfina_outcome::pogresna;
  std::string message;  // what the window shows
};

inline constexpr size_t korfina_max_length = 10;

// "promijeni lozinku": checks the typed old password `korpwd1` against
// `korfina`, then the new `korpwd2` against its repetition `korpwd3`, then
// the length, and makes the new one the settings password. `r` changes only
// when the outcome is `promijenjena`; then the three typed boxes are
// emptied too. io when the hash cannot be made (`r` unchanged). The caller
// saves the settings file after a change (save_difo).
platform::result<korfina_change> promijeni_lozinku(record& r);

// Whether opening the settings window asks for the settings password: only
// when one is set.
bool difo_asks_password(const record& r);
// The answer to that question: the settings password, compared as the
// change compares the old one.
bool difo_password_ok(const record& r, std::string_view typed);

// The question and the refusal the window shows.
inline constexpr const char* difo_password_prompt = "lozinka postavki:";
inline constexpr const char* wrong_korfina = "pogrešna lozinka";

}  // namespace settings
