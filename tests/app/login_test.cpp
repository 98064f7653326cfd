/*
 * Checks the login against a fresh dataset in a temporary folder, so no test sees another's users.
 * The fixture puts the same three people into the vod table and into the login list, and a test
 * then passes a row number, the typed text and the way it was confirmed to check_login. The call
 * does more than return an outcome: it also sets the current user, writes the day log, replaces an
 * old password and remembers the chosen user. The tests therefore look at the workspace, the table
 * and the files after the calls.
 */
#include "app/login.h"

#include <gtest/gtest.h>

#include "app/activity_log.h"
#include "data/dataset.h"
#include "platform/secret.h"
#include "support/password_hashes.h"
#include "support/temp_dir.h"

using platform::default_env;
using testing_support::temp_dir;

namespace {

// Member order matters: ws is built from dir.path(), so dir has to be declared above it.
// Destruction runs in reverse, so the folder outlives the workspace and the table opened in it.
struct fixture {
  testing_support::quick_password_hashes quick;
  temp_dir dir;
  app::workspace ws{default_env(), dir.path(), *platform::secret_key::random()};
  std::shared_ptr<platform::dbf::table> vod;

  fixture() {
    EXPECT_TRUE(data::create_dataset(default_env(), dir.path(), dir.path()).ok());
    vod = *data::open_table(default_env(), dir.path(), *data::find_table("vod"));
    // The workspace and the fixture share one table object, so a test can read through vod what a
    // login has changed.
    ws.tables.put("vod", vod);
    ws.settings.korputbaze = dir.path();
    ws.settings.korime1 = "Osnovna škola";
    ws.lcthishex = "00-11-22-33-44-55";
  }
  // A user with a hashed password, one with an old scrambled one, one without.
  void users(const std::string& hashed_pw, const std::string& old_pw) {
    // The order of the three calls fixes the numbers the tests use: Ana is 1, Boris 2 and Ćiro 3,
    // both as records and as rows of the login list.
    add("Ana", *platform::hash_password(hashed_pw), "");
    std::string scrambled = app::scramble(old_pw, app::default_ha());
    add("Boris", "", platform::codepage::cp1250().to_utf8(scrambled));
    add("Ćiro", "", "");
  }
  void add(const std::string& name, const std::string& hash, const std::string& pwd) {
    auto r = vod->blank();
    EXPECT_TRUE(r.set_text("imevod", name).ok());
    EXPECT_TRUE(r.set_text("pwdhash", hash).ok());
    EXPECT_TRUE(r.set_text("pwd", pwd).ok());
    EXPECT_TRUE(vod->append(r).ok());
    ws.arvod.push_back({name, name});
  }
  std::string everything_written() {
    std::string all;
    auto entries = default_env().list(dir.path());
    for (const auto& e : *entries)
      if (!e.is_dir) all += default_env().read_file(dir.file(e.name)).value_or("");
    return all;
  }
};

}  // namespace

TEST(login, passwords_right_wrong_and_empty) {
  fixture f;
  f.users("tajna-lozinka", "staraLozinka");
  struct row {
    // Counted from 1, as the list is shown, so 3 is Ćiro and 9 lies past the end.
    size_t user;
    const char* typed;
    bool by_enter;
    app::login_outcome outcome;
  } rows[] = {
      {1, "tajna-lozinka", false, app::login_outcome::good},
      {1, "  tajna-lozinka  ", true, app::login_outcome::good},  // blanks around are ignored
      {1, "kriva", true, app::login_outcome::wrong},
      {1, "", true, app::login_outcome::nothing},
      {3, "", true, app::login_outcome::good},     // no password: Enter lets in
      {3, "", false, app::login_outcome::nothing},  // Tab or the mouse does not
      {3, "nesto", true, app::login_outcome::wrong},
      {9, "x", true, app::login_outcome::nothing},  // no such row
  };
  // The cases share one fixture and run in order, so what one attempt leaves behind is there for
  // the next.
  for (const auto& c : rows) {
    SCOPED_TRACE(std::to_string(c.user) + " '" + c.typed + "'");
    EXPECT_EQ(app::check_login(f.ws, {c.user, c.typed, c.by_enter}), c.outcome);
  }
  // The last attempts on an existing row are Ćiro's; the attempt on row 9 after them must not
  // change the current user.
  EXPECT_EQ(f.ws.settings.korime_, "Ćiro");
  // The log: good logins and wrong passwords in the long form, with the
  // user's name and nothing of what was typed.
  auto log = default_env().read_file(app::activity_log_path(f.dir.path(), default_env().now().day));
  ASSERT_TRUE(log.ok());
  std::string text = platform::codepage::cp1250().to_utf8(*log);
  EXPECT_NE(text.find("KNJ   "), std::string::npos);
  // The name fills a column 80 characters wide: 3 for "Ana" and 77 blanks, then one blank before
  // the text.
  EXPECT_NE(text.find("Ana" + std::string(77, ' ') + " pogrešna lozinka"), std::string::npos);
  EXPECT_NE(text.find(" ulazim u program"), std::string::npos);
  std::string all = f.everything_written();
  // These texts are plain ASCII, so they can be sought in the raw bytes whatever code page a file
  // uses.
  for (const char* secret : {"tajna-lozinka", "kriva", "nesto"}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(all.find(secret), std::string::npos) << "a typed password reached a file";
  }
}

TEST(login, an_old_scrambled_password_works_once_and_becomes_a_hash) {
  fixture f;
  f.users("x", "staraLozinka");
  // A wrong try comes first to show that it leaves the scrambled password usable for the next one.
  EXPECT_EQ(app::check_login(f.ws, {2, "pogresna", true}), app::login_outcome::wrong);
  EXPECT_EQ(app::check_login(f.ws, {2, "staraLozinka", true}), app::login_outcome::good);
  auto r = f.vod->read(2);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->text("pwd"), "");
  EXPECT_TRUE(platform::is_password_hash(r->text("pwdhash")));
  // From now on the hash decides.
  EXPECT_EQ(app::check_login(f.ws, {2, "staraLozinka", false}), app::login_outcome::good);
  // "stara" is the beginning of the right password, so a comparison of the first characters alone
  // would be caught here.
  EXPECT_EQ(app::check_login(f.ws, {2, "stara", true}), app::login_outcome::wrong);
  EXPECT_EQ(f.everything_written().find("staraLozinka"), std::string::npos);
}

TEST(login, the_chosen_user_is_remembered_only_for_a_named_organisation) {
  fixture f;
  f.users("a", "b");
  f.ws.settings.korime1 = "";
  (void)app::check_login(f.ws, {1, "", false});
  EXPECT_FALSE(default_env().exists(f.dir.file("KORISNIK.MEM")));
  f.ws.settings.korime1 = "Škola";
  (void)app::check_login(f.ws, {1, "", false});
  // No password was typed, so choosing the row is enough to have it remembered; a successful login
  // is not needed.
  EXPECT_TRUE(default_env().exists(f.dir.file("KORISNIK.MEM")));
  // Automatic entry is for users without a password.
  EXPECT_FALSE(app::enters_without_password(f.ws, 1));
  EXPECT_TRUE(app::enters_without_password(f.ws, 3));
}
