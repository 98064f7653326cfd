#include "settings/difo_pages.h"

#include <gtest/gtest.h>

#include <set>

#include "settings/difo_korfina.h"
#include "settings_record/catalogue.h"
#include "settings_record/difo_boje.h"
#include "settings_record/files.h"
#include "settings_record/korfina.h"
#include "support/password_hashes.h"
#include "support/temp_dir.h"

namespace {

using platform::decimal;
using settings::control_kind;
using settings::difo_control;
using settings::setting_kind;

const difo_control& row_of(const std::string& name, control_kind kind) {
  for (const auto& c : settings::difo_controls())
    if (c.name == name && c.kind == kind) return c;
  ADD_FAILURE() << "no control " << name;
  static difo_control none;
  return none;
}

// The kinds of setting each kind of control can edit.
bool fits(control_kind c, setting_kind s) {
  switch (c) {
    case control_kind::text:
    case control_kind::folder:
    case control_kind::file:
      return s == setting_kind::text;
    case control_kind::secret:
      return s == setting_kind::secret;
    case control_kind::typed_password:
      return s == setting_kind::transient;
    case control_kind::number:
    case control_kind::options:
    case control_kind::list:
      return s == setting_kind::number;
    case control_kind::flag:
      return s == setting_kind::flag;
    default:
      return false;
  }
}

TEST(difo_pages, every_control_names_a_setting_of_its_kind_and_every_page_has_controls) {
  std::set<int> pages;
  std::set<std::string> colours, memos, actions;
  for (const auto& c : settings::difo_controls()) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.page, 1);
    ASSERT_LE(c.page, settings::difo_page_count);
    pages.insert(c.page);
    if (settings::edits_setting(c.kind)) {
      const settings::setting_info* s = settings::setting_of(c);
      ASSERT_NE(s, nullptr) << "not in the catalogue";
      EXPECT_TRUE(fits(c.kind, s->kind));
      if (c.kind == control_kind::options || c.kind == control_kind::list) {
        EXPECT_GE(c.choices.size(), 2u);
      }
    } else if (c.kind == control_kind::colour) {
      EXPECT_NE(settings::colour_index(c.name), 0);
      colours.insert(c.name);
    } else if (c.kind == control_kind::memo) {
      memos.insert(c.name);
    } else if (c.kind == control_kind::button) {
      EXPECT_TRUE(actions.insert(c.name).second) << "two buttons share an action";
    }
    if (!c.shown_when.empty()) {
      EXPECT_NE(settings::find_setting(c.shown_when), nullptr);
    }
  }
  EXPECT_EQ(pages.size(), static_cast<size_t>(settings::difo_page_count));
  EXPECT_EQ(colours, (std::set<std::string>{"boja1", "boja2", "boja3", "boja4"}));
  EXPECT_EQ(memos, (std::set<std::string>{"opotxt.hr", "opotxt.it"}));
}

TEST(difo_pages, the_twenty_voucher_kinds_each_have_their_three_settings) {
  std::set<std::string> names;
  for (const auto& c : settings::difo_controls())
    if (c.page == settings::page_vrste_temeljnica) names.insert(c.name);
  for (int i = 1; i <= 20; ++i) {
    char nn[3];
    std::snprintf(nn, sizeof nn, "%02d", i);
    SCOPED_TRACE(nn);
    EXPECT_TRUE(names.count(std::string("kortt") + nn));
    EXPECT_TRUE(names.count(std::string("kortt") + nn + "skr"));
    EXPECT_TRUE(names.count(std::string("korttv") + nn));
  }
  const difo_control& behaviour = row_of("korttv02", control_kind::list);
  EXPECT_EQ(behaviour.choices, settings::arkortt());
  settings::record r;
  EXPECT_EQ(settings::control_choice(r, behaviour), 2);
  EXPECT_EQ(behaviour.choices[1], "blagajna ");
}

TEST(difo_pages, typed_text_is_checked_before_it_enters_the_record) {
  struct row {
    const char* name;
    control_kind kind;
    std::string typed;
    bool taken;
  } rows[] = {
      {"korgodina", control_kind::text, "2031", true},
      {"korgodina", control_kind::text, "20311", false},  // four characters at most
      {"korgodina", control_kind::text, "31", true},      // stored as typed
      {"korime1", control_kind::text, "Škola Čakovec, Đurđevac", true},
      // The settings file is windows-1250: a character outside it would make
      // every save fail.
      {"korime1", control_kind::text, "Škola \xE5\xAD\x97", false},
      {"korime1", control_kind::text, std::string(240, 'a'), true},
      {"korime1", control_kind::text, std::string(241, 'a'), false},
      {"korrok", control_kind::number, "30", true},
      {"korrok", control_kind::number, " 7 ", true},
      {"korrok", control_kind::number, "1000", false},  // three digits at most
      {"korrok", control_kind::number, "-1", false},
      {"korrok", control_kind::number, "1,5", false},
      {"korrok", control_kind::number, "", false},
      {"korrok", control_kind::number, "x", false},
      {"korloginterval", control_kind::number, "0", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " <- '" + r.typed + "'");
    settings::record rec;
    const difo_control& c = row_of(r.name, r.kind);
    const std::string before = settings::control_text(rec, c);
    platform::status st = settings::set_control_text(rec, c, r.typed);
    EXPECT_EQ(st.ok(), r.taken) << st.describe();
    if (!r.taken) {
      EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
      EXPECT_FALSE(st.message().empty());
      EXPECT_EQ(settings::control_text(rec, c), before);
    }
  }
  settings::record rec;
  ASSERT_TRUE(settings::set_control_text(rec, row_of("korrok", control_kind::number), "045").ok());
  EXPECT_EQ(rec.korrok, decimal(45));
}

TEST(difo_pages, a_cleared_secret_forgets_the_sealed_form_of_another_machine) {
  settings::record r;
  r.sealed.push_back({"korgmailpwd", platform::mem_value::of_text("enc1:AAAA")});
  r.sealed.push_back({"korsmtppwd", platform::mem_value::of_text("enc1:BBBB")});
  const difo_control& c = row_of("korgmailpwd", control_kind::secret);
  ASSERT_TRUE(settings::set_control_text(r, c, "").ok());
  ASSERT_EQ(r.sealed.size(), 1u);
  EXPECT_EQ(r.sealed[0].first, "korsmtppwd");
  ASSERT_TRUE(settings::set_control_text(r, c, "tajna").ok());
  EXPECT_EQ(r.korgmailpwd, "tajna");
}

TEST(difo_pages, option_groups_store_the_number_of_the_option) {
  settings::record r;
  const difo_control& level = row_of("korminnivo", control_kind::options);
  struct row {
    int choice;
    int lenracun;
  } rows[] = {{1, 4}, {2, 5}, {3, 0}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.choice);
    ASSERT_TRUE(settings::set_control_choice(r, level, c.choice).ok());
    EXPECT_EQ(r.korminnivo, decimal(c.choice));
    // The pick lists take the minimum account length at once.
    EXPECT_EQ(r.lenracun, c.lenracun);
    EXPECT_EQ(settings::control_choice(r, level), c.choice);
  }
  EXPECT_FALSE(settings::set_control_choice(r, level, 0).ok());
  EXPECT_FALSE(settings::set_control_choice(r, level, 4).ok());
  EXPECT_EQ(r.korminnivo, decimal(3));
  // A stored value no option has shows no option chosen.
  r.korminnivo = decimal(9);
  EXPECT_EQ(settings::control_choice(r, level), 0);
}

TEST(difo_pages, the_voucher_word_relabels_its_page_and_checkbox) {
  settings::record r;
  const difo_control& warn = row_of("korprovjeripretipkavanjekonta", control_kind::flag);
  EXPECT_EQ(settings::page_caption(settings::page_vrste_temeljnica, r), "vrste temeljnica");
  EXPECT_EQ(settings::caption_of(warn, r), "upozori kod pretipkavanja konta u temeljnici");
  r.kortemnal = decimal(2);
  EXPECT_EQ(settings::page_caption(settings::page_vrste_temeljnica, r), "vrste naloga");
  EXPECT_EQ(settings::caption_of(warn, r), "upozori kod pretipkavanja konta u nalogu");
  EXPECT_EQ(settings::page_caption(1, r), "ustanova");
  EXPECT_EQ(settings::page_caption(20, r), "proračun");
}

TEST(difo_pages, the_fixed_reference_shows_only_with_its_option_and_keeps_its_value) {
  settings::record r;
  const difo_control& fixed = row_of("koruispnb", control_kind::text);
  const difo_control& scheme = row_of("korpnbo", control_kind::options);
  ASSERT_TRUE(settings::set_control_text(r, fixed, "1234-56").ok());
  for (int choice = 1; choice <= 8; ++choice) {
    SCOPED_TRACE(choice);
    ASSERT_TRUE(settings::set_control_choice(r, scheme, choice).ok());
    EXPECT_EQ(settings::control_shown(r, fixed), choice == 7);
    EXPECT_EQ(r.koruispnb, "1234-56");
  }
}

TEST(difo_korfina, the_change_checks_old_new_and_length) {
  testing_support::quick_password_hashes quick;
  struct row {
    const char* what;
    const char* stored;  // the settings password before
    const char* old_typed;
    const char* new1;
    const char* new2;
    settings::korfina_outcome outcome;
  } rows[] = {
      {"no password yet, empty old box", "", "", "Tajna1", "Tajna1",
       settings::korfina_outcome::promijenjena},
      {"no password yet, something typed as old", "", "x", "Tajna1", "Tajna1",
       settings::korfina_outcome::pogresna},
      {"old in other letter case and with blanks", "Stara", "  sTARA ", "Nova", "Nova",
       settings::korfina_outcome::promijenjena},
      {"wrong old", "Stara", "Stari", "Nova", "Nova", settings::korfina_outcome::pogresna},
      {"new ones differ in case", "Stara", "Stara", "Nova", "nova",
       settings::korfina_outcome::nisu_jednake},
      {"new ones differ in trailing blanks only", "Stara", "Stara", "Nova  ", "Nova",
       settings::korfina_outcome::promijenjena},
      {"eleven characters", "", "", "abcdefghijk", "abcdefghijk",
       settings::korfina_outcome::preduga},
      {"ten characters within blanks", "", "", " abcdefghij ", " abcdefghij ",
       settings::korfina_outcome::promijenjena},
      {"cleared", "Stara", "stara", "", "", settings::korfina_outcome::promijenjena},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    settings::record r;
    ASSERT_TRUE(settings::set_korfina(r, c.stored).ok());
    const std::string before = r.korfina;
    r.korpwd1 = c.old_typed;
    r.korpwd2 = c.new1;
    r.korpwd3 = c.new2;
    auto change = settings::promijeni_lozinku(r);
    ASSERT_TRUE(change.ok());
    EXPECT_EQ(change->outcome, c.outcome);
    if (c.outcome == settings::korfina_outcome::promijenjena) {
      EXPECT_EQ(change->message, "lozinka promijenjena");
      EXPECT_TRUE(settings::korfina_matches(r, c.new1));
      EXPECT_EQ(settings::difo_asks_password(r),
                std::string_view(c.new1).find_first_not_of(' ') != std::string_view::npos);
      EXPECT_TRUE(r.korpwd1.empty() && r.korpwd2.empty() && r.korpwd3.empty());
    } else {
      EXPECT_EQ(r.korfina, before);
      EXPECT_EQ(r.korpwd2, c.new1);
    }
  }
}

TEST(difo_korfina, the_messages_are_the_systems_own) {
  testing_support::quick_password_hashes quick;
  settings::record r;
  ASSERT_TRUE(settings::set_korfina(r, "Stara").ok());
  r.korpwd1 = "x";
  EXPECT_EQ(settings::promijeni_lozinku(r)->message, "pogrešna lozinka");
  r.korpwd1 = "stara";
  r.korpwd2 = "a";
  r.korpwd3 = "b";
  EXPECT_EQ(settings::promijeni_lozinku(r)->message,
            "nova lozinka i nova lozinka (opet) nisu jednake");
  r.korpwd2 = r.korpwd3 = "abcdefghijk";
  EXPECT_EQ(settings::promijeni_lozinku(r)->message,
            "nova lozinka može biti sastavljena od najviše deset znakova");
}

TEST(difo_korfina, opening_the_window_asks_only_when_a_password_is_set) {
  testing_support::quick_password_hashes quick;
  settings::record r;
  EXPECT_FALSE(settings::difo_asks_password(r));
  ASSERT_TRUE(settings::set_korfina(r, "Ključ").ok());
  EXPECT_TRUE(settings::difo_asks_password(r));
  EXPECT_TRUE(settings::difo_password_ok(r, " KLJUČ"));
  EXPECT_FALSE(settings::difo_password_ok(r, "Kljuc"));
  EXPECT_FALSE(settings::difo_password_ok(r, ""));
}

TEST(difo_boje, the_schemes_hold_the_colours_of_their_components) {
  struct row {
    const char* scheme;
    settings::rgb colours[4];
  } rows[] = {
      {"sunshine", {{255, 139, 23}, {253, 175, 15}, {194, 182, 92}, {255, 191, 128}}},
      {"earth", {{219, 141, 115}, {241, 219, 141}, {188, 171, 148}, {218, 187, 156}}},
      {"aquaria", {{140, 180, 253}, {115, 223, 247}, {140, 174, 164}, {169, 237, 181}}},
      {"rosie", {{242, 77, 135}, {255, 51, 51}, {255, 128, 147}, {220, 163, 179}}},
      {"forest", {{9, 168, 29}, {18, 235, 46}, {135, 194, 136}, {114, 248, 134}}},
      {"veggie", {{0, 192, 128}, {255, 128, 0}, {128, 127, 64}, {255, 255, 178}}},
  };
  ASSERT_EQ(settings::colour_schemes().size(), std::size(rows));
  for (const auto& c : rows) {
    SCOPED_TRACE(c.scheme);
    const settings::colour_scheme* s = settings::find_scheme(c.scheme);
    ASSERT_NE(s, nullptr);
    settings::boje b;
    settings::apply_scheme(b, *s);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(settings::colour_components(*settings::colour_of(b, i)), c.colours[i - 1]);
      EXPECT_EQ(settings::colour_number(c.colours[i - 1]), *settings::colour_of(b, i));
    }
  }
  EXPECT_EQ(settings::colour_components(decimal(-1)), settings::rgb{});
  EXPECT_EQ(settings::colour_components(decimal(16777216)), settings::rgb{});
}

TEST(difo_boje, a_scheme_saved_to_boja_mem_is_there_at_the_next_start) {
  testing_support::temp_dir dir;
  settings::store st(platform::default_env(), dir.path(), *platform::secret_key::random());
  settings::boje b;
  settings::apply_scheme(b, *settings::find_scheme("forest"));
  ASSERT_TRUE(st.save_boje(b).ok());
  settings::record r;
  settings::boje restored;
  (void)st.restore_at_start(r, restored, {}, {});
  EXPECT_EQ(restored.boja1, decimal(1943561));
  EXPECT_EQ(restored.boja2, decimal(3074834));
  EXPECT_EQ(restored.boja3, decimal(8962695));
  EXPECT_EQ(restored.boja4, decimal(8845426));
}

}  // namespace
