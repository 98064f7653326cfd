/*
 * Drives the program's start and stop on a real, freshly created data set in a temporary folder. A
 * test saves settings through one workspace, calls start with the command-line arguments and a
 * recorder in place of the windows, and reads the outcome, the messages and the state of the
 * tables. The result of start also carries the single-instance guard, so how long that result
 * lives decides whether a later start in the same test counts as a second copy.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/activity_log.h"
#include "app/stop.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "support/temp_dir.h"

using platform::default_env;
using testing_support::temp_dir;

namespace {

// Records what the start-up shows and answers its one question.
struct recorder : app::startup_ui {
  // Without a value the question is answered as if it had been closed. Tests that know the data
  // folder also check that nothing was asked.
  std::optional<std::string> answer;
  std::vector<std::string> asked, infos, stops, errors;
  std::optional<std::string> ask(const std::string& title, const std::string& prompt) override {
    asked.push_back(title + "|" + prompt);
    return answer;
  }
  // Only the message text is kept; the second argument is not checked by any test here.
  void info(const std::string& text, const std::string&) override { infos.push_back(text); }
  void stop(const std::string& text, const std::string&) override { stops.push_back(text); }
  void error(const app::shown_message& m) override { errors.push_back(m.text); }
};

// A program folder and a complete, empty data set beside it.
struct installation {
  temp_dir dir;
  std::string program() const { return dir.file("program"); }
  std::string data() const { return dir.file("baza"); }
  // Leaves two rows that the tests depend on: the name Ana in vod and, in tem, the voucher
  // ABCD1234 with number 7. The table handles are locals and are released when the constructor
  // ends, before a test starts the program on the same files.
  installation() {
    // The single-instance guard lives in the runtime folder: each test its own,
    // so that tests running side by side do not see each other as copies.
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    EXPECT_TRUE(data::create_dataset(default_env(), data(), program()).ok());
    auto vod = data::open_table(default_env(), data(), *data::find_table("vod"));
    auto r = (*vod)->blank();
    EXPECT_TRUE(r.set_text("imevod", "Ana").ok());
    EXPECT_TRUE((*vod)->append(r).ok());
    auto tem = data::open_table(default_env(), data(), *data::find_table("tem"));
    auto h = (*tem)->blank();
    EXPECT_TRUE(h.set_text("codedok", "ABCD1234").ok());
    EXPECT_TRUE(h.set_number("brojtem", platform::decimal(7)).ok());
    EXPECT_TRUE((*tem)->append(h).ok());
  }
  // Each call gives a separate workspace over the same program folder, much like another copy of
  // the program. What one saves in the settings file the next can read.
  std::unique_ptr<app::workspace> workspace() const {
    return std::make_unique<app::workspace>(default_env(), program(),
                                            *platform::secret_key::random());
  }
};

}  // namespace

// The word otpri is matched exactly: in capitals it ends the program without a word, while an
// unrelated single argument opens the main menu. A blank code and an unknown code both quit, each
// with its own message.
TEST(startup, the_start_arguments_decide_what_opens) {
  installation inst;
  struct row {
    std::vector<std::string> args;
    app::start_outcome outcome;
    const char* message;  // an information message, or nullptr
  } rows[] = {
      {{}, app::start_outcome::main_menu, nullptr},
      {{"nesto"}, app::start_outcome::main_menu, nullptr},
      {{"otpri", "ABCD1234"}, app::start_outcome::single_voucher, nullptr},
      {{"otpri", "NEMA"}, app::start_outcome::quit, "temeljnica ne postoji"},
      {{"otpri", " "}, app::start_outcome::quit, "prazna šifra temeljnice"},
      {{"OTPRI", "ABCD1234"}, app::start_outcome::quit, nullptr},  // silently
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.args.empty() ? std::string("no arguments")
                                : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    auto ws = inst.workspace();
    ws->settings.korputbaze = inst.data();
    // The data folder comes from the settings file, as it would.
    ASSERT_TRUE(ws->save_settings().ok());
    recorder ui;
    // The result lives until the end of the loop body and then lets go of the guard. Kept any
    // longer, it would have the next row refused as a second copy.
    auto r = app::start(*ws, c.args, ui);
    EXPECT_EQ(r.outcome, c.outcome);
    if (c.message) {
      ASSERT_EQ(ui.infos.size(), 1u);
      EXPECT_EQ(ui.infos[0], c.message);
    } else {
      EXPECT_TRUE(ui.infos.empty()) << ui.infos[0];
    }
    // Only this outcome carries a voucher code that the caller needs.
    if (c.outcome == app::start_outcome::single_voucher) {
      EXPECT_EQ(r.codedok, "ABCD1234");
    }
    EXPECT_TRUE(ui.asked.empty());
  }
}

// Three starts over one program folder, with the first kept alive throughout. The second is turned
// away; the third is let in after network mode has been saved.
TEST(startup, a_second_copy_is_refused_unless_in_network_mode) {
  installation inst;
  auto first = inst.workspace();
  first->settings.korputbaze = inst.data();
  ASSERT_TRUE(first->save_settings().ok());
  recorder ui1;
  // This result must stay in scope, because it holds the guard. If it were dropped, the second
  // start would find the place free.
  auto held = app::start(*first, {}, ui1);
  ASSERT_EQ(held.outcome, app::start_outcome::main_menu);

  auto second = inst.workspace();
  recorder ui2;
  auto refused = app::start(*second, {}, ui2);
  EXPECT_EQ(refused.outcome, app::start_outcome::quit);
  ASSERT_EQ(ui2.infos.size(), 1u);
  EXPECT_EQ(ui2.infos[0], "program je već otvoren.");

  // Network mode lets several run, each on its own local copies.
  first->settings.korbuffering = true;
  // The switch has to reach the settings file, since the third workspace learns of it from there
  // and not from the first.
  ASSERT_TRUE(first->save_settings().ok());
  auto third = inst.workspace();
  recorder ui3;
  auto allowed = app::start(*third, {}, ui3);
  EXPECT_EQ(allowed.outcome, app::start_outcome::main_menu);
  EXPECT_TRUE(third->tables.promet().network());
  // The path must differ from that of the shared table, which shows that the third copy works on
  // its own file.
  EXPECT_NE(third->tables.promet().table()->path(),
            data::table_path(default_env(), inst.data(), "promet"));
}

TEST(startup, the_data_folder_is_asked_for_when_none_is_known) {
  installation inst;
  auto ws = inst.workspace();
  recorder ui;
  // The slash at the end is deliberate: the setting is expected without it.
  ui.answer = inst.data() + "/";
  auto r = app::start(*ws, {}, ui);
  ASSERT_EQ(ui.asked.size(), 1u);
  EXPECT_EQ(ui.asked[0], "nema baze|upišite gdje se nalazi baza podataka");
  EXPECT_EQ(r.outcome, app::start_outcome::main_menu);
  EXPECT_EQ(ws->settings.korputbaze, inst.data());
  EXPECT_TRUE(ws->tables.is_open("kpl"));

  // A typed folder without postings ends the program with no window.
  r.guard.reset();
  // The guard has just been released for a reason: a start refused as a second copy also ends in
  // quit, and the check below would then pass without testing the folder.
  auto again = inst.workspace();
  recorder nothing;
  nothing.answer = inst.dir.file("prazno");
  EXPECT_EQ(app::start(*again, {}, nothing).outcome, app::start_outcome::quit);
  EXPECT_TRUE(nothing.stops.empty());
}

// One unreadable table must not stop the start: oje stays closed, the others open, and the fault
// is both shown and logged.
TEST(startup, a_damaged_table_is_logged_and_the_start_goes_on) {
  installation inst;
  // Cut the units table inside its first record.
  auto oje = data::open_table(default_env(), inst.data(), *data::find_table("oje"));
  auto r = (*oje)->blank();
  ASSERT_TRUE(r.set_text("soje", "1").ok());
  ASSERT_TRUE((*oje)->append(r).ok());
  const std::string path = (*oje)->path();
  // The table is closed before the file is shortened through a second handle, and that handle is
  // closed in turn before the program opens the table.
  oje->reset();
  auto f = default_env().open(path, platform::open_mode::read_write);
  ASSERT_TRUE(f.ok());
  ASSERT_TRUE((*f)->truncate(*(*f)->size() - 20).ok());
  f->reset();

  auto ws = inst.workspace();
  ws->settings.korputbaze = inst.data();
  ASSERT_TRUE(ws->save_settings().ok());
  recorder ui;
  auto started = app::start(*ws, {}, ui);
  EXPECT_EQ(started.outcome, app::start_outcome::main_menu);
  EXPECT_FALSE(ws->tables.is_open("oje"));
  EXPECT_TRUE(ws->tables.is_open("kpl"));
  // Other messages may be present, so the list is searched for one that begins with the step's
  // code and names the file.
  bool shown = false;
  for (const auto& e : ui.errors)
    shown |= e.find("OBAZE-4.") == 0 && e.find("oje.dbf") != std::string::npos;
  EXPECT_TRUE(shown);
  auto log = default_env().read_file(app::error_log_path(inst.program(), default_env().now().day));
  ASSERT_TRUE(log.ok());
  EXPECT_NE(log->find(".ALIAS.OJE."), std::string::npos);

  // Closing: the settings are saved only with an organisation name, the
  // exit line goes to the activity log.
  ws->settings.korime1 = "Osnovna škola";
  // This name is expected in the exit line of the activity log.
  ws->ime_ = "Ana";
  EXPECT_TRUE(app::stop_program(*ws).empty());
  auto activity =
      default_env().read_file(app::activity_log_path(inst.data(), default_env().now().day));
  ASSERT_TRUE(activity.ok());
  // Six characters: the line break and "KNJ ". Entries in this log begin with their line break
  // instead of ending with it, so the file does too.
  EXPECT_EQ(activity->substr(0, 6), "\r\nKNJ ");
  EXPECT_NE(activity->find(" Ana izlazim iz programa"), std::string::npos);
  EXPECT_FALSE(ws->tables.is_open("kpl"));
}
