/*
 * Drives the user administration calls against a dataset with its own user table and activity log,
 * and judges them by what they leave behind. Each test gets a new fixture, makes its users with
 * novi_korisnik, directly or through add, and then renames, changes, deletes or lists them.
 * Outcomes are read back from the vod table and the log as well as from the returned status.
 * Making a user writes to the log too, so tests that compare line counts take the starting count
 * after that setup.
 */
#include "settings/users.h"

#include <gtest/gtest.h>

#include "app/activity_log.h"
#include "platform/secret.h"
#include "support/dataset_fixture.h"
#include "support/password_hashes.h"

namespace {

using platform::error_kind;

class users : public ::testing::Test {
 protected:
  // The first test adds only nameless users, so when it finds this name in the log, the name came
  // from ws.ime_ and not from a user's row.
  users() { ws.ime_ = "Ana Anić"; }

  std::shared_ptr<platform::dbf::table> vod() { return ws.tables.get("vod"); }

  // Goes back to the table on each call, so checks see what was really stored. A deleted row can
  // still be read this way, which the deletion test relies on. The record number must exist, since
  // the result is dereferenced at once.
  platform::dbf::record user(uint32_t recno) { return *vod()->read(recno); }

  // Uses the calls under test, except that a given key is written straight into svod over the
  // generated one. The checks are EXPECT because gtest's ASSERT macros return without a value and
  // do not compile in a function that returns a number.
  uint32_t add(const std::string& name, const std::string& key = {}) {
    auto recno = settings::novi_korisnik(ws);
    EXPECT_TRUE(recno.ok()) << recno.error().describe();
    if (!key.empty()) {
      EXPECT_TRUE(vod()->update(*recno, [&](auto& r) { return r.set_text("svod", key); }).ok());
    }
    if (!name.empty()) {
      EXPECT_TRUE(settings::preimenuj_korisnika(ws, *recno, name).ok());
    }
    return *recno;
  }

  // Gives the raw bytes of today's log, or an empty string if it cannot be read. Tests convert
  // them from code page 1250 to UTF-8 before searching for names with letters such as ć.
  std::string log() {
    return platform::default_env()
        .read_file(
            app::activity_log_path(ws.settings.korputbaze, platform::default_env().now().day))
        .value_or("");
  }
  // Counts CR LF pairs, stepping over both bytes after each hit. Two finished lines give 2, an
  // unfinished last line is not counted, and an unreadable log gives 0.
  size_t log_lines() {
    std::string l = log();
    size_t n = 0;
    for (size_t at = l.find("\r\n"); at != std::string::npos; at = l.find("\r\n", at + 2)) ++n;
    return n;
  }

  testing_support::quick_password_hashes quick;
  testing_support::dataset_fixture f;
  // Members are initialised in the order they are declared, so f must stay above this reference,
  // which is bound to the workspace f holds.
  app::workspace& ws = *f.ws;
};

TEST_F(users, a_new_user_gets_a_key_its_stamps_and_a_log_line) {
  auto a = settings::novi_korisnik(ws);
  auto b = settings::novi_korisnik(ws);
  ASSERT_TRUE(a.ok() && b.ok());
  auto first = user(*a);
  EXPECT_EQ(first.text("svod").size(), 10u);
  EXPECT_NE(first.text("svod"), user(*b).text("svod"));
  EXPECT_EQ(first.text("imevod"), "");
  EXPECT_EQ(first.text("pwdhash"), "");
  EXPECT_EQ(first.text("macins"), ws.lcthishex);
  EXPECT_EQ(first.day("datins"), platform::default_env().now().day);
  EXPECT_EQ(first.stamp("timins").day, platform::default_env().now().day);
  // Creation fills only the insert stamps; the update stamp stays empty until the dialog changes
  // the user.
  EXPECT_TRUE(first.day("datupd").empty());
  // The long form, with the tag of the users.
  const std::string l = platform::codepage::cp1250().to_utf8(log());
  EXPECT_NE(l.find("URU.KORISNICI   "), std::string::npos) << l;
  EXPECT_NE(l.find("novi korisnik"), std::string::npos);
  EXPECT_NE(l.find("Ana Anić"), std::string::npos);
  // Two users still without a name do not clash.
  auto rows = settings::korisnici(ws);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(rows->size(), 2u);
}

TEST_F(users, a_name_typed_in_the_grid_is_written_and_logged_without_a_stamp) {
  uint32_t r = add("Marko Marić");
  const size_t before = log_lines();
  // Blanks at both ends are dropped before the name is stored and logged.
  ASSERT_TRUE(settings::preimenuj_korisnika(ws, r, "  Marko Markić ").ok());
  EXPECT_EQ(user(r).text("imevod"), "Marko Markić");
  EXPECT_TRUE(user(r).day("datupd").empty());
  EXPECT_EQ(log_lines(), before + 1);
  EXPECT_NE(
      platform::codepage::cp1250().to_utf8(log()).find("promjena Marko Marić *-* Marko Markić"),
      std::string::npos);
  // The same name again changes nothing and logs nothing.
  ASSERT_TRUE(settings::preimenuj_korisnika(ws, r, "Marko Markić  ").ok());
  EXPECT_EQ(log_lines(), before + 1);
}

TEST_F(users, two_users_never_share_a_name) {
  uint32_t ana = add("Ana Anić");
  uint32_t iva = add("Iva Ivić");
  struct row {
    const char* typed;
    // True means the name is accepted: it is compared directly with ok() below. The refused rows
    // show that case and outer blanks do not make a name different.
    bool taken;
  } rows[] = {
      {"Ana Anić", false},  {"ANA ANIĆ", false}, {"  ana anić  ", false},
      {"Ana Anićka", true}, {"", true},  // a user left without a name goes at the next start
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.typed);
    // Puts the name back before each attempt. After "Ana Anićka" has been accepted from the grid,
    // for example, the dialog must start from "Iva Ivić" again. The log is counted after this step
    // because the reset may itself be a logged rename.
    ASSERT_TRUE(settings::preimenuj_korisnika(ws, iva, "Iva Ivić").ok());
    const size_t before = log_lines();
    platform::status grid = settings::preimenuj_korisnika(ws, iva, c.typed);
    EXPECT_EQ(grid.ok(), c.taken);
    if (!c.taken) {
      EXPECT_EQ(grid.kind(), error_kind::duplicate_key);
      EXPECT_EQ(grid.message(), settings::korisnik_postoji);
      EXPECT_EQ(user(iva).text("imevod"), "Iva Ivić");
      EXPECT_EQ(log_lines(), before);
    }
    ASSERT_TRUE(settings::preimenuj_korisnika(ws, iva, "Iva Ivić").ok());
    platform::status dialog = settings::promjeni_korisnika(ws, iva, {c.typed, "", false});
    EXPECT_EQ(dialog.ok(), c.taken);
    if (!c.taken) {
      // Holds only while the refused rows stand before the accepted ones: an accepted dialog
      // change sets datupd, and the renames do not clear it. Add further refused names above "Ana
      // Anićka".
      EXPECT_TRUE(user(iva).day("datupd").empty());
    }
  }
  // A deleted user's name is free again.
  auto answer_yes = [](const std::string&) { return true; };
  ASSERT_EQ(*settings::brisi_korisnika(ws, ana, answer_yes), settings::brisanje::pobrisan);
  EXPECT_TRUE(settings::preimenuj_korisnika(ws, iva, "Ana Anić").ok());
}

TEST_F(users, the_dialog_keeps_the_password_unless_a_new_one_is_typed) {
  uint32_t r = add("Ana Anić");
  ASSERT_TRUE(settings::promjeni_korisnika(ws, r, {"Ana Anić", "  prva ", false}).ok());
  const std::string first_hash = user(r).text("pwdhash");
  // The password was typed with blanks around it, yet the trimmed word verifies.
  EXPECT_TRUE(platform::verify_password(first_hash, "prva"));
  EXPECT_EQ(first_hash.find("prva"), std::string::npos);

  struct row {
    const char* what;
    // Name, typed password, and a flag that removes the password. The last row sets the flag and
    // types "treća" as well: the flag wins and the typed word is not stored.
    settings::izmjena_korisnika change;
    const char* logs_in_with;  // nullptr: no password at all
    const char* refused;
  } rows[] = {
      {"renamed without a password typed", {"Ana Horvat", "", false}, "prva", "druga"},
      {"renamed with blanks only typed", {"Ana Horvat", "   ", false}, "prva", "druga"},
      {"a new password", {"Ana Horvat", "druga", false}, "druga", "prva"},
      {"the password taken away", {"Ana Horvat", "treća", true}, nullptr, "treća"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    // Starts each row from the same name and password. Without it the row after "druga" would no
    // longer begin with "prva", and the rename to "Ana Horvat" would happen only once.
    ASSERT_TRUE(settings::promjeni_korisnika(ws, r, {"Ana Anić", "prva", false}).ok());
    ASSERT_TRUE(settings::promjeni_korisnika(ws, r, c.change).ok());
    auto u = user(r);
    EXPECT_EQ(u.text("imevod"), "Ana Horvat");
    if (c.logs_in_with) {
      EXPECT_TRUE(platform::verify_password(u.text("pwdhash"), c.logs_in_with));
    } else {
      EXPECT_EQ(u.text("pwdhash"), "");
      EXPECT_EQ(u.text("pwd"), "");
    }
    EXPECT_FALSE(platform::verify_password(u.text("pwdhash"), c.refused));
    EXPECT_EQ(u.text("macupd"), ws.lcthishex);
    EXPECT_EQ(u.day("datupd"), platform::default_env().now().day);
  }
  // The typed passwords never reach the log.
  const std::string l = platform::codepage::cp1250().to_utf8(log());
  for (const char* p : {"prva", "druga", "treća"}) EXPECT_EQ(l.find(p), std::string::npos) << p;
  EXPECT_NE(l.find("promjena Ana Anić *-* Ana Horvat"), std::string::npos);
}

TEST_F(users, a_new_password_replaces_the_scrambled_form_of_an_older_version) {
  uint32_t r = add("Stari Korisnik");
  // Written directly to the table, as the user calls only fill pwdhash. The two fields are
  // separate: a new password has to fill one and empty the other in the same change.
  ASSERT_TRUE(vod()->update(r, [](auto& rec) { return rec.set_text("pwd", "#$%&"); }).ok());
  // Renaming alone leaves the old password usable.
  ASSERT_TRUE(settings::promjeni_korisnika(ws, r, {"Stari Korisnik", "", false}).ok());
  EXPECT_EQ(user(r).text("pwd"), "#$%&");
  ASSERT_TRUE(settings::promjeni_korisnika(ws, r, {"Stari Korisnik", "nova", false}).ok());
  EXPECT_EQ(user(r).text("pwd"), "");
  EXPECT_TRUE(platform::verify_password(user(r).text("pwdhash"), "nova"));
}

TEST_F(users, deleting_asks_and_spares_the_built_in_users) {
  uint32_t built_in = add("Servis", "xxx0000001");
  uint32_t other_built_in = add("Podrška", "yyy0000001");
  uint32_t ana = add("Ana Anić");
  std::vector<std::string> asked;
  auto answer = [&](bool yes) {
    // Takes asked by reference, so questions from all the callbacks collect in one list, but yes
    // by value, because the parameter is gone once answer returns.
    return [&asked, yes](const std::string& q) {
      asked.push_back(q);
      return yes;
    };
  };
  for (uint32_t r : {built_in, other_built_in}) {
    auto out = settings::brisi_korisnika(ws, r, answer(true));
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(*out, settings::brisanje::ne_moze);
    EXPECT_FALSE(user(r).deleted());
  }
  // The refusal comes before the question, so even a callback that would say yes is not called.
  EXPECT_TRUE(asked.empty());

  auto no = settings::brisi_korisnika(ws, ana, answer(false));
  EXPECT_EQ(*no, settings::brisanje::odustao);
  EXPECT_FALSE(user(ana).deleted());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Da li želite pobrisati korisnika Ana Anić?");

  auto yes = settings::brisi_korisnika(ws, ana, answer(true));
  EXPECT_EQ(*yes, settings::brisanje::pobrisan);
  auto u = user(ana);
  // Deleting marks the row and stamps it; the row itself stays in the table with its name.
  EXPECT_TRUE(u.deleted());
  EXPECT_EQ(u.text("macdel"), ws.lcthishex);
  EXPECT_EQ(u.day("datdel"), platform::default_env().now().day);
  const std::string l = platform::codepage::cp1250().to_utf8(log());
  EXPECT_NE(l.find("KORISNICI   "), std::string::npos);
  EXPECT_NE(l.find("pobrisan korisnik Ana Anić"), std::string::npos);
  // A deleted user is gone from the list and cannot be changed any more.
  auto rows = settings::korisnici(ws);
  EXPECT_EQ(std::count(rows->begin(), rows->end(), ana), 0);
  EXPECT_EQ(settings::preimenuj_korisnika(ws, ana, "Ana").kind(), error_kind::not_found);
  EXPECT_EQ(settings::brisi_korisnika(ws, ana, answer(true)).error().kind(), error_kind::not_found);
}

// Added in an order that is not the expected one. Plain byte order would put "ana" last, since
// capitals sort before small letters, so the comparison has to ignore case.
TEST_F(users, the_list_is_in_the_order_of_the_names) {
  uint32_t c = add("Cvita");
  uint32_t a = add("ana");
  uint32_t b = add("Branko");
  auto rows = settings::korisnici(ws);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(*rows, (std::vector<uint32_t>{a, b, c}));
}

TEST_F(users, a_name_the_table_cannot_hold_is_refused_and_nothing_is_logged) {
  uint32_t r = add("Ana");
  const size_t before = log_lines();
  // Too long a name is refused whole, not cut to the width of the field.
  platform::status st = settings::preimenuj_korisnika(ws, r, std::string(200, 'x'));
  EXPECT_EQ(st.kind(), error_kind::invalid_input);
  EXPECT_EQ(user(r).text("imevod"), "Ana");
  EXPECT_EQ(log_lines(), before);
}

}  // namespace
