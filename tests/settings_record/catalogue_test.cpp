/*
 * Checks that the list of settings and the record that holds their values agree. A catalogue entry
 * carries a name, a kind and a default as text; value_of and assign use it to reach the matching
 * member of the record, with mem_value as the common form. Some tests walk the whole catalogue, so
 * a new entry is covered at once, while others pin chosen names, values and kinds that must be
 * kept up by hand. The tests share only the two constant dates.
 */
#include "settings_record/catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

using platform::decimal;
using platform::mem_kind;
using platform::mem_value;
using settings::setting_kind;

// The two dates differ, so a setting that took the wrong end of the period would fail.
const platform::date datod = *platform::date::from_ymd(2024, 1, 1);
const platform::date datdo = *platform::date::from_ymd(2024, 6, 30);

TEST(catalogue, names_are_unique_lower_case_setting_names) {
  std::set<std::string_view> seen;
  for (const auto& s : settings::catalogue()) {
    SCOPED_TRACE(std::string(s.name));
    // insert reports false in second when the name is already in the set, which is how a repeated
    // entry shows up.
    EXPECT_TRUE(seen.insert(s.name).second) << "twice";
    EXPECT_TRUE(s.name.starts_with("kor"));
    for (char c : s.name) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    EXPECT_LE(s.name.size(), platform::mem_max_name);
  }
}

// The member behind each entry has the type its kind says, and the record's
// default member values are the catalogue's defaults.
TEST(catalogue, defaults_of_the_record_are_the_defaults_of_the_table) {
  // Goes through both descriptions of a default: the record is built by defaults, and each member
  // is then compared with the text in its catalogue entry.
  settings::record r = settings::defaults(datod, datdo);
  for (const auto& s : settings::catalogue()) {
    SCOPED_TRACE(std::string(s.name));
    mem_value v = settings::value_of(r, s);
    EXPECT_EQ(v.kind, settings::file_kind(s.kind));
    switch (s.kind) {
      case setting_kind::number: {
        auto want = decimal::parse(s.default_text);
        ASSERT_TRUE(want.ok()) << "default does not parse: " << s.default_text;
        EXPECT_EQ(v.number, *want);
        break;
      }
      case setting_kind::flag:
        // Without this check a misspelt default would count as "no" in the comparison below and
        // could pass unnoticed.
        ASSERT_TRUE(s.default_text == "yes" || s.default_text == "no");
        EXPECT_EQ(v.flag, s.default_text == "yes");
        break;
      case setting_kind::day:
        // The texts "datod" and "datdo" stand for the dates handed to defaults, here 2024-01-01
        // and 2024-06-30. Any other text must give an empty date.
        EXPECT_EQ(v.day, s.default_text == "datod"   ? datod
                         : s.default_text == "datdo" ? datdo
                                                     : platform::date());
        break;
      // Takes in every remaining kind, among them password, secret and transient, whose values are
      // compared as text.
      default:
        EXPECT_EQ(v.text, s.default_text);
    }
  }
}

// Works in three passes: change all settings, restore all, then compare all. Comparing only at the
// end also catches a restore that disturbs a setting handled before it.
TEST(catalogue, assign_default_restores_each_setting) {
  settings::record want = settings::defaults(datod, datdo);
  settings::record r = want;
  for (const auto& s : settings::catalogue()) {
    mem_value other;
    // Switches on the kind used in the file, not on the setting's own kind, so one text value
    // serves all kinds that are kept as text.
    switch (settings::file_kind(s.kind)) {
      case mem_kind::text:
        other = mem_value::of_text("x");
        break;
      case mem_kind::number:
        other = mem_value::of_number(decimal(-7));
        break;
      case mem_kind::flag:
        // Gives the opposite of the default: "yes" becomes false and "no" becomes true.
        other = mem_value::of_flag(s.default_text != "yes");
        break;
      case mem_kind::day:
        other = mem_value::of_day(*platform::date::from_ymd(1999, 9, 9));
        break;
    }
    ASSERT_TRUE(settings::assign(r, s, other));
  }
  for (const auto& s : settings::catalogue()) settings::assign_default(r, s, datod, datdo);
  for (const auto& s : settings::catalogue()) {
    SCOPED_TRACE(std::string(s.name));
    EXPECT_EQ(settings::value_of(r, s), settings::value_of(want, s));
  }
}

// Pins literal values. The comparison of record and catalogue above would still pass if both were
// changed alike; this one would not.
TEST(catalogue, defaults_as_the_program_starts_with_them) {
  settings::record r = settings::defaults(datod, datdo);
  struct row {
    const char* name;
    // Blanks belong to the default: kortt11 is expected as one blank, kortt17 as an empty text.
    mem_value want;
  } rows[] = {
      {"korime1", mem_value::of_text("")},
      {"koroib", mem_value::of_text("           ")},
      {"korprefizvodi", mem_value::of_text("I-")},
      {"korracziro", mem_value::of_text("11121")},
      {"korgodina", mem_value::of_text("2019")},
      {"kork1", mem_value::of_flag(true)},
      {"korsaldokur", mem_value::of_number(2)},
      {"kortt01", mem_value::of_text("izvodi - žiro račun")},
      {"kortt01skr", mem_value::of_text("žiro račun")},
      {"korttv03", mem_value::of_number(5)},
      {"korttv08", mem_value::of_number(3)},
      {"kortt11", mem_value::of_text(" ")},
      {"kortt16skr", mem_value::of_text(" ")},
      {"kortt17", mem_value::of_text("")},
      {"korfpl02", mem_value::of_text("županija")},
      {"korfpl07", mem_value::of_text(" ")},
      {"kornapomenanadnu",
       mem_value::of_text(
           "Porez na dodanu vrijednost nije zaračunat na temelju članka 52. Zakona o PDV-u")},
      {"kornapomenanadnu2", mem_value::of_text(std::string(250, ' '))},
      {"kornapomenanadnu_pon1", mem_value::of_text(std::string(250, ' '))},
      {"korfunkcija1hr", mem_value::of_text("računovođa")},
      {"koropominiz", mem_value::of_number(400)},
      {"kormin1", mem_value::of_text("Ministarstvo znanosti,  ")},
      {"korminiban", mem_value::of_text("HR8410010051563100472")},
      {"korglavaproracunanaziv", mem_value::of_text("JAVNA UPRAVA STRUČNI I ADMINISTRACIJA")},
      {"korprinti11", mem_value::of_flag(false)},
      {"korprintj12", mem_value::of_flag(false)},
      {"korprinth10", mem_value::of_flag(true)},
      {"korprintprometpozicija", mem_value::of_flag(false)},
      {"korprintprometpotrazuje", mem_value::of_flag(true)},
      {"korbilnivo3boja", mem_value::of_number(16775885)},
      {"korkomidatod", mem_value::of_day(datod)},
      {"korkomidatdo", mem_value::of_day(datdo)},
      {"kordatpdv", mem_value::of_day(platform::date())},
      {"korputlane", mem_value::of_text("c:\\ruzuviva\\knj19")},
      {"kordirproracxls", mem_value::of_text("c:\\ruzuviva\\knj12\\obrasci\\")},
      {"korputkmeleon", mem_value::of_text("c:\\program files\\k-meleon\\k-meleon.exe")},
      {"korpr_kplat", mem_value::of_number(1)},
      {"korrkdp", mem_value::of_text("")},
      {"korscanrb", mem_value::of_number(0)},
      {"korstick", mem_value::of_text("E")},
      {"korup01", mem_value::of_flag(true)},
      {"korloginterval", mem_value::of_number(10)},
      // Named by other windows without a default in the list of settings.
      {"korbilancatovrek", mem_value::of_flag(false)},
      {"kororder", mem_value::of_text("PLATITELJ")},
      {"korhub", mem_value::of_number(2)},
      {"korsmtppwd", mem_value::of_text("")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto* s = settings::find_setting(row.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(settings::value_of(r, *s), row.want);
  }
}

TEST(catalogue, families_are_complete) {
  struct family {
    const char* pattern;
    // Both ends are included. The patterns differ in padding: "kortt%02dskr" with 3 gives
    // kortt03skr, while "korispklase%d" with 0 gives korispklase0. A number missing inside the
    // range fails; extra members beyond it are not noticed.
    int from, to;
  } families[] = {
      {"kortt%02d", 1, 20},       {"kortt%02dskr", 1, 20},      {"korttv%02d", 1, 20},
      {"korcvt%02d", 1, 20},      {"korfpl%02d", 1, 12},        {"korkons%02d", 1, 10},
      {"korispklase%d", 0, 9},    {"korispklase%dpoz", 0, 9},   {"korbilnivo%dboja", 1, 4},
      {"korbilnivo%dbold", 1, 4}, {"korbilnivo%ditalic", 1, 4}, {"korpwd%d", 1, 3},
  };
  for (const auto& f : families)
    for (int i = f.from; i <= f.to; ++i) {
      // The buffer must hold the longest expanded name and its closing zero; snprintf would cut a
      // longer one, and the lookup would then be for another name.
      char name[32];
      std::snprintf(name, sizeof name, f.pattern, i);
      SCOPED_TRACE(name);
      EXPECT_NE(settings::find_setting(name), nullptr);
    }
}

// Lists the protected settings by name, so a new password setting is checked here only once it has
// a row.
TEST(catalogue, passwords_are_protected_kinds) {
  struct row {
    const char* name;
    setting_kind kind;
  } rows[] = {
      {"korfina", setting_kind::password},          {"korgmailpwd", setting_kind::secret},
      {"korfinacertlozinka", setting_kind::secret}, {"korsmtppwd", setting_kind::secret},
      {"korziplozinka", setting_kind::secret},      {"korpwd1", setting_kind::transient},
      {"korpwd2", setting_kind::transient},         {"korpwd3", setting_kind::transient},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto* s = settings::find_setting(row.name);
    ASSERT_NE(s, nullptr);
    // Compares the setting's own kind, because the value does not show the protection: korsmtppwd,
    // a secret, reads as ordinary text in the defaults test.
    EXPECT_EQ(s->kind, row.kind);
  }
}

TEST(catalogue, find_setting_ignores_case) {
  // Must come first: if neither spelling were found, the next line would compare two null pointers
  // and pass. Equal pointers mean that both spellings lead to the same entry.
  ASSERT_NE(settings::find_setting("KORGODINA"), nullptr);
  EXPECT_EQ(settings::find_setting("KORGODINA"), settings::find_setting("korgodina"));
  EXPECT_EQ(settings::find_setting("korneznam"), nullptr);
  EXPECT_EQ(settings::find_setting(""), nullptr);
}

TEST(catalogue, assign_refuses_another_kind) {
  // Built without defaults, so the 2 expected below comes from the record's own member
  // initialiser. A refused assign has to leave it as it was.
  settings::record r;
  const auto* s = settings::find_setting("korttv02");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(settings::assign(r, *s, mem_value::of_text("blagajna")));
  EXPECT_EQ(r.korttv02, 2);
  EXPECT_TRUE(settings::assign(r, *s, mem_value::of_number(7)));
  EXPECT_EQ(r.korttv02, 7);
}

TEST(catalogue, arkortt_has_the_eleven_behaviours) {
  const auto& list = settings::arkortt();
  // Stops the test on a wrong size, since the checks below index up to 10, the last of eleven.
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list[0], "temeljnica / nalog");
  // The blank at the end is part of the expected text.
  EXPECT_EQ(list[1], "blagajna ");
  EXPECT_EQ(list[4], "ulazni računi");
  EXPECT_EQ(list[10], "izlazni računi 4");
}

}  // namespace
