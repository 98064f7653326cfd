/*
 * Covers how the korfina password is normalised, stored and compared. What is typed is trimmed and
 * put in upper case, set_korfina hashes that form, and korfina_matches puts its input through the
 * same steps, so case and outer blanks do not matter.
 */
#include "settings_record/korfina.h"

#include <gtest/gtest.h>

#include "support/password_hashes.h"

namespace {

TEST(korfina, form_is_trimmed_and_upper_case) {
  struct row {
    const char* typed;
    const char* form;
  } rows[] = {
      {"", ""},
      {"   ", ""},
      {" tajna ", "TAJNA"},
      {"Šifra-čćđž", "ŠIFRA-ČĆĐŽ"},
      {"a b", "A B"},
      // A character the settings file's code page lacks keeps its case.
      {"ab\xE2\x82\xB9", "AB\xE2\x82\xB9"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.typed);
    EXPECT_EQ(settings::korfina_form(r.typed), r.form);
  }
}

TEST(korfina, the_old_password_compares_without_case_and_outer_blanks) {
  // Stands in for the costly hashing; the full-count test below does without it because it checks
  // the 600000 itself.
  testing_support::quick_password_hashes quick;
  settings::record r;
  // An empty password is matched by an empty box.
  EXPECT_TRUE(settings::korfina_matches(r, ""));
  EXPECT_TRUE(settings::korfina_matches(r, "  "));
  EXPECT_FALSE(settings::korfina_matches(r, "x"));

  ASSERT_TRUE(settings::set_korfina(r, "Šifra 7").ok());
  EXPECT_TRUE(r.korfina.starts_with("pbkdf2$"));
  EXPECT_EQ(r.korfina.find("ifra"), std::string::npos);
  struct row {
    const char* typed;
    bool match;
  } rows[] = {
      {"Šifra 7", true}, {"šifra 7", true},   {" ŠIFRA 7  ", true}, {"Sifra 7", false},
      {"Šifra7", false}, {"Šifra 77", false}, {"", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(settings::korfina_matches(r, row.typed), row.match);
  }

  // Blanks trim to nothing, and an empty password is stored as an empty string, not as a hash.
  ASSERT_TRUE(settings::set_korfina(r, "   ").ok());
  EXPECT_EQ(r.korfina, "");
  EXPECT_TRUE(settings::korfina_matches(r, ""));
}

// What the settings file keeps is a hash of the full count.
TEST(korfina, a_new_hash_takes_the_full_count) {
  settings::record r;
  ASSERT_TRUE(settings::set_korfina(r, "Šifra 7").ok());
  EXPECT_TRUE(r.korfina.starts_with("pbkdf2$sha256$600000$")) << r.korfina;
  EXPECT_TRUE(settings::korfina_matches(r, " šifra 7"));
}

TEST(korfina, a_password_still_in_the_clear_is_compared_the_same_way) {
  settings::record r;
  // Set directly, past set_korfina, as an older file would supply it. The stored text is trimmed
  // and folded too, so both sides become STARO.
  r.korfina = " Staro ";
  EXPECT_TRUE(settings::korfina_matches(r, "staro"));
  EXPECT_FALSE(settings::korfina_matches(r, "novo"));
}

}  // namespace
