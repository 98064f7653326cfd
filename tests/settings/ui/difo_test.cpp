/*
 * Works the settings window `difo` through its controls and checks where each edit ends up: in the
 * record in memory, in the settings files, in the shared tables or in the activity log. The
 * fixture opens the window on a fresh data set with `scripted` answering its boxes, and the tests
 * find widgets by control name. Ordinary settings change in memory at once and reach the file when
 * the window closes, while colours and the password change are written immediately. Two tests run
 * over the catalogue `difo_controls()`, so a control added there is tested without a change here.
 */
#include "settings/ui/difo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/activity_log.h"
#include "app/ui/dialog.h"
#include "app/ui/lent_windows.h"
#include "app/ui/qt_text.h"
#include "platform/codepage.h"
#include "platform/secret.h"
#include "settings/ui/editvod.h"
#include "settings_record/catalogue.h"
#include "settings_record/korfina.h"
#include "support/dataset_fixture.h"
#include "support/password_hashes.h"
#include "support/window_wait.h"
#include "support/xbase.h"

namespace {

using app::ui::q;
using platform::decimal;
using platform::mem_value;
using settings::control_kind;
using settings::ui::difo;

// Answers the window's boxes instead of a person, and keeps what they said.
struct scripted : settings::ui::difo_dialogs {
  // What the window told or asked, in order of the calls. `starts` takes the starting path of the
  // folder and the file chooser alike. An empty list proves that such a box never opened.
  std::vector<std::string> infos, warnings, errors, questions, prompts, starts, editvod_names;
  // The defaults answer no to a question and cancel a chooser, a password prompt or editvod, so a
  // test has to ask for a change before one is made.
  bool yes = false;
  std::optional<std::string> typed_password, chosen_path;
  std::optional<settings::rgb> chosen_colour;
  std::optional<settings::izmjena_korisnika> editvod_answer;
  // What happens while editvod is open (another program at work).
  std::function<void()> while_editvod_open;

  void info(const std::string& t) override { infos.push_back(t); }
  void warning(const std::string& t) override { warnings.push_back(t); }
  void error(const app::shown_message& m) override { errors.push_back(m.text); }
  bool yes_no(const std::string& q) override {
    questions.push_back(q);
    return yes;
  }
  std::optional<std::string> password(const std::string& p) override {
    prompts.push_back(p);
    return typed_password;
  }
  std::optional<std::string> folder(const std::string& s) override {
    starts.push_back(s);
    return chosen_path;
  }
  std::optional<std::string> file(const std::string& s) override {
    starts.push_back(s);
    return chosen_path;
  }
  std::optional<settings::rgb> colour(const settings::rgb&) override { return chosen_colour; }
  std::optional<settings::izmjena_korisnika> editvod(const std::string& name) override {
    editvod_names.push_back(name);
    // Runs after the window has handed over the user's name and before it gets the answer back,
    // which is the moment when another program's change would collide with "OK".
    if (while_editvod_open) while_editvod_open();
    return editvod_answer;
  }
};

// setText() alone does not emit editingFinished, which Qt sends on Enter or when the box loses the
// focus. It is emitted by hand, as the window takes a text at that signal. A failed ASSERT_ leaves
// this helper and not the test that called it.
void type_into(QWidget* w, const std::string& text) {
  auto* box = qobject_cast<QLineEdit*>(w);
  ASSERT_NE(box, nullptr);
  box->setText(q(text));
  emit box->editingFinished();
}

// Push buttons, check boxes and radio buttons all pass here. Qt's click() does nothing on a
// disabled button, so such a control shows up as a missing effect.
void click(QWidget* w) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  ASSERT_NE(b, nullptr);
  b->click();
}

class difo_window : public ::testing::Test {
 protected:
  difo_window() {
    // Needed by the tests that read the settings file back: with an empty organisation name
    // closing writes no file.
    ws.settings.korime1 = "Osnovna škola Ivana Gundulića";
    ws.ime_ = "Ana Anić";
  }

  std::unique_ptr<difo> open() {
    auto w = std::make_unique<difo>(ws);
    w->set_dialogs(&boxes);
    w->set_confirmer(&ask);
    w->show();
    return w;
  }

  std::string file(const char* name) { return ws.settings_files().path_of(name); }

  // Reads the files into a new record, as the next start of the program would, so nothing still
  // held in `ws.settings` can hide a value that was not written. Warnings are not looked at; the
  // status alone decides.
  settings::record restored() {
    settings::record r;
    std::vector<platform::status> warnings;
    auto st = ws.settings_files().restore(r, warnings);
    EXPECT_TRUE(st.ok()) << st.describe();
    return r;
  }

  // The log is kept in code page 1250 and turned into UTF-8 here, so that Croatian words can be
  // searched for as the tests spell them. A log that does not exist yet reads as an empty text.
  std::string log() {
    auto& e = platform::default_env();
    return platform::codepage::cp1250().to_utf8(
        e.read_file(app::activity_log_path(ws.settings.korputbaze, e.now().day)).value_or(""));
  }

  // Hands the event to the window directly and returns when it has been handled, so the tests need
  // no real change of the active window.
  void activate(QWidget* w) {
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(w, &e);
  }

  testing_support::quick_password_hashes quick;
  // `ws` refers into `f`, so `f` must be built before it and destroyed after it.
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  scripted boxes;
  app::scripted_confirmer ask;
};

TEST_F(difo_window, every_setting_a_page_edits_survives_closing_and_a_restart) {
  auto w = open();
  std::map<std::string, mem_value> expected;
  int i = 0;
  // Typed passwords are left out because they are not kept: the password test below finds them
  // empty after a restore.
  for (const auto& c : settings::difo_controls()) {
    if (!settings::edits_setting(c.kind) || c.kind == control_kind::typed_password) continue;
    // A setting shown on several pages is set through its first control.
    if (expected.count(c.name)) continue;
    SCOPED_TRACE(c.name);
    const settings::setting_info* s = settings::setting_of(c);
    ASSERT_NE(s, nullptr);
    // Read before the edit: the new value is chosen to differ from it, and the check at the end of
    // the loop would otherwise prove nothing.
    const mem_value before = settings::value_of(ws.settings, *s);
    QWidget* widget = w->control(c.name);
    ASSERT_NE(widget, nullptr);
    ++i;
    switch (c.kind) {
      case control_kind::text:
      case control_kind::secret: {
        // The running number makes each text unique, so two controls tied to the same setting by
        // mistake would be noticed, and the "Š" tests the way through the file's code page.
        const std::string v = "Š" + std::to_string(i);
        type_into(widget, v);
        expected[c.name] = mem_value::of_text(v);
        break;
      }
      case control_kind::number: {
        // Takes 7 unless the setting is 7 already, then 8, so the edit is a change in either case.
        const int64_t v = before.number == decimal(7) ? 8 : 7;
        type_into(widget, std::to_string(v));
        expected[c.name] = mem_value::of_number(decimal(v));
        break;
      }
      case control_kind::folder:
      case control_kind::file: {
        // The folder is not typed but chosen: the click on the ".nađi" button gets this path back
        // from `scripted`. The blank in "mapa 5" has to survive as well.
        boxes.chosen_path = f.dir.path() + "/mapa " + std::to_string(i);
        click(w->control(c.name + ".nađi"));
        expected[c.name] = mem_value::of_text(*boxes.chosen_path);
        break;
      }
      case control_kind::flag:
        click(widget);
        expected[c.name] = mem_value::of_flag(!before.flag);
        break;
      case control_kind::options: {
        auto options = widget->findChildren<QRadioButton*>();
        ASSERT_EQ(options.size(), static_cast<qsizetype>(c.choices.size()));
        const int now = settings::control_choice(ws.settings, c);
        // Choices count from 1 while the buttons count from 0. With three choices 1 goes to 2, 2
        // to 3 and 3 back to 1, since 3 % 3 + 1 is 1; button `next - 1` is then clicked.
        const int next = now % static_cast<int>(c.choices.size()) + 1;
        options[next - 1]->click();
        expected[c.name] = mem_value::of_number(decimal(next));
        break;
      }
      case control_kind::list: {
        auto* list = qobject_cast<QComboBox*>(widget);
        ASSERT_NE(list, nullptr);
        const int at = list->currentIndex();
        // A key press is used so that the list changes as it does for a person. On the last entry
        // Down would change nothing, so Up is pressed there.
        QTest::keyClick(list, at + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(list->currentIndex(), at);
        // The setting holds the entry's place counted from 1: the first entry, index 0, is stored
        // as 1.
        expected[c.name] = mem_value::of_number(decimal(list->currentIndex() + 1));
        break;
      }
      default:
        FAIL() << "a setting control of no known kind";
    }
    EXPECT_FALSE(settings::value_of(ws.settings, *s) == before) << "the control did not edit it";
  }
  // A refused value would have been told in an info box.
  EXPECT_TRUE(boxes.infos.empty()) << boxes.infos.front();
  std::set<std::string> distinct;
  for (const auto& c : settings::difo_controls())
    if (settings::edits_setting(c.kind) && c.kind != control_kind::typed_password)
      distinct.insert(c.name);
  // Counted by name, as a setting shown on several pages appears several times in the catalogue
  // but once in `expected`.
  ASSERT_EQ(expected.size(), distinct.size());
  // Until the window closes, the edits live in memory alone.
  EXPECT_FALSE(platform::default_env().exists(file(settings::korisnik_mem)));
  w->close();

  const settings::record back = restored();
  for (const auto& [name, v] : expected) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(settings::value_of(back, *settings::find_setting(name)) == v);
  }
  // The passwords the program hands on are never in the file in the clear.
  const std::string bytes =
      platform::default_env().read_file(file(settings::korisnik_mem)).value_or("");
  for (const char* secret : {"korgmailpwd", "korsmtppwd", "korfinacertlozinka"}) {
    SCOPED_TRACE(secret);
    const std::string plain = platform::codepage::cp1250().from_utf8_lossy(expected[secret].text);
    // The closing zero byte keeps the search exact: without it the password "Š1" would be found at
    // the start of another setting's "Š12" and fail the test for nothing.
    EXPECT_EQ(bytes.find(plain + '\0'), std::string::npos);
  }
}

TEST_F(difo_window, without_an_organisation_name_closing_writes_no_settings_file) {
  auto w = open();
  // The empty name holds back the whole file and not just this one setting, which is why a second,
  // valid edit is made beside it.
  type_into(w->control("korime1"), "");
  type_into(w->control("korgodina"), "2031");
  w->close();
  EXPECT_EQ(ws.settings.korgodina, "2031");  // in force until the program ends
  EXPECT_FALSE(platform::default_env().exists(file(settings::korisnik_mem)));
}

TEST_F(difo_window, a_box_left_unfinished_is_taken_when_the_window_closes) {
  auto w = open();
  // Plain setText() on purpose, not type_into(): no editingFinished is sent, so the text is still
  // only in the box when the window closes.
  qobject_cast<QLineEdit*>(w->control("korsufnar"))->setText("/N");
  w->close();
  EXPECT_EQ(restored().korsufnar, "/N");
}

TEST_F(difo_window, a_refused_text_is_told_and_the_box_shows_the_setting_again) {
  auto w = open();
  auto* box = qobject_cast<QLineEdit*>(w->control("korrok"));
  type_into(box, "x1");
  ASSERT_EQ(boxes.infos.size(), 1u);
  // "x1" is not a number, so the setting keeps its starting value of 15 and the box goes back to
  // it.
  EXPECT_EQ(ws.settings.korrok, decimal(15));
  EXPECT_EQ(box->text(), "15");
}

TEST_F(difo_window, the_settings_password_is_asked_before_the_window_opens) {
  // None set: nothing is asked.
  EXPECT_TRUE(difo::admit(ws, boxes));
  EXPECT_TRUE(boxes.prompts.empty());

  // The rows below show how the comparison works: capitals and blanks around the word do not
  // matter, so " KLJUČ " opens the window, but letters do, and "kljuc" with a plain c is refused.
  ASSERT_TRUE(settings::set_korfina(ws.settings, "Ključ").ok());
  struct row {
    std::optional<std::string> typed;
    bool opens;
    bool told_wrong;
  } rows[] = {
      {std::nullopt, false, false},  // cancelled
      {"kljuc", false, true},
      {"", false, true},
      {" KLJUČ ", true, false},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.typed.value_or("(cancelled)"));
    // Emptied for each row, so that the counts below belong to one attempt. A single prompt is
    // expected even after a wrong password: the user is not asked again. Cancelling is not told as
    // an error.
    boxes = {};
    boxes.typed_password = c.typed;
    EXPECT_EQ(difo::admit(ws, boxes), c.opens);
    EXPECT_EQ(boxes.prompts.size(), 1u);
    EXPECT_EQ(boxes.warnings.size(), c.told_wrong ? 1u : 0u);
    if (c.told_wrong) {
      EXPECT_EQ(boxes.warnings[0], "pogrešna lozinka");
    }
  }
}

TEST_F(difo_window, the_password_change_saves_at_once_and_keeps_the_typed_boxes_out) {
  auto w = open();
  // No password is set yet, so the right answer for the old one is an empty box and "x" is wrong.
  type_into(w->control("korpwd1"), "x");
  type_into(w->control("korpwd2"), "Nova1");
  type_into(w->control("korpwd3"), "Nova1");
  click(w->control("promijeni_lozinku"));
  ASSERT_EQ(boxes.infos.back(), "pogrešna lozinka");
  EXPECT_FALSE(platform::default_env().exists(file(settings::korisnik_mem)));

  // Only the old password is typed again; the new one and its repetition must still stand in their
  // boxes after the refusal for this second click to succeed.
  type_into(w->control("korpwd1"), "");
  click(w->control("promijeni_lozinku"));
  ASSERT_EQ(boxes.infos.back(), "lozinka promijenjena");
  // Written before the window closes.
  settings::record back = restored();
  // Set as "Nova1" and matched as "nova1", since case does not count.
  EXPECT_TRUE(settings::korfina_matches(back, "nova1"));
  EXPECT_TRUE(back.korpwd1.empty() && back.korpwd2.empty() && back.korpwd3.empty());
  EXPECT_TRUE(qobject_cast<QLineEdit*>(w->control("korpwd2"))->text().isEmpty());
  // The typed text is in no file.
  const std::string bytes =
      platform::default_env().read_file(file(settings::korisnik_mem)).value_or("");
  EXPECT_EQ(bytes.find("Nova1"), std::string::npos);
  // As the comparison ignores case, the password could also have leaked in capitals, so that form
  // is searched for too.
  EXPECT_EQ(bytes.find("NOVA1"), std::string::npos);
  EXPECT_EQ(log().find("Nova1"), std::string::npos);
}

TEST_F(difo_window, users_are_added_renamed_changed_and_deleted_from_the_page) {
  auto w = open();
  QTableView* grid = w->grid("vod");
  ASSERT_NE(grid, nullptr);
  QAbstractItemModel* m = grid->model();
  auto vod = ws.tables.get("vod");
  // The grid is ordered by name, so a user's row moves with each rename. Rows are therefore looked
  // up by name each time and never remembered; -1 means that no row has the name.
  auto row_named = [&](const char* name) {
    for (int row = 0; row < m->rowCount(); ++row)
      if (m->data(m->index(row, 0), Qt::DisplayRole).toString() == QString::fromUtf8(name))
        return row;
    return -1;
  };
  auto select = [&](const char* name) {
    const int row = row_named(name);
    ASSERT_GE(row, 0) << name;
    grid->setCurrentIndex(m->index(row, 0));
  };
  // Finds the record in the table itself, whatever the grid shows. Record numbers start at 1, so 0
  // can stand for "not found"; returning false ends the scan at the first match. Deleted records
  // are passed over, because deletion only marks them.
  auto recno_named = [&](const char* name) {
    uint32_t found = 0;
    (void)vod->scan([&](const platform::dbf::record_view& r) {
      if (!r.deleted() && r.text(vod->fields().find("imevod")) == name) found = r.recno();
      return found == 0;
    });
    return found;
  };

  click(w->control("vod.novi"));
  ASSERT_EQ(m->rowCount(), 1);
  ASSERT_TRUE(m->setData(m->index(0, 0), QString::fromUtf8("Ana Anić"), Qt::EditRole));
  click(w->control("vod.novi"));
  ASSERT_EQ(m->rowCount(), 2);
  // The new, nameless user stands first in the order of names, ready to be named.
  const int fresh = grid->currentIndex().row();
  EXPECT_EQ(fresh, 0);
  // Differs from the existing "Ana Anić" in capitals alone, which is enough to count as the same
  // user: the model refuses the edit and the window says why.
  EXPECT_FALSE(m->setData(m->index(fresh, 0), QString::fromUtf8("ANA ANIĆ"), Qt::EditRole));
  ASSERT_EQ(boxes.infos.size(), 1u);
  EXPECT_EQ(boxes.infos[0], settings::korisnik_postoji);
  ASSERT_TRUE(m->setData(m->index(fresh, 0), QString::fromUtf8("Branko Babić"), Qt::EditRole));
  EXPECT_NE(recno_named("Branko Babić"), 0u);

  // "promjeni" with a password, then a rename that keeps it.
  select("Branko Babić");
  boxes.editvod_answer = settings::izmjena_korisnika{"Branko Babić", "lozinka", false};
  click(w->control("vod.promjeni"));
  ASSERT_EQ(boxes.editvod_names.back(), "Branko Babić");
  select("Branko Babić");
  // An empty password with the flag false means "leave the password as it is"; the check against
  // "lozinka" below proves that the hash outlived the rename.
  boxes.editvod_answer = settings::izmjena_korisnika{"Branko Horvat", "", false};
  click(w->control("vod.promjeni"));
  // The record number stays the same when the name changes, so the later checks read this very
  // record.
  const uint32_t branko = recno_named("Branko Horvat");
  ASSERT_NE(branko, 0u);
  EXPECT_GE(row_named("Branko Horvat"), 0);
  EXPECT_TRUE(platform::verify_password(vod->read(branko)->text("pwdhash"), "lozinka"));
  // Closing editvod without "OK" changes nothing.
  boxes.editvod_answer.reset();
  select("Branko Horvat");
  click(w->control("vod.promjeni"));
  EXPECT_EQ(vod->read(branko)->text("imevod"), "Branko Horvat");

  // "briši": no leaves the user, yes deletes.
  select("Ana Anić");
  // A no is tried first and the row count must stay at 2; the same click with a yes then takes it
  // to 1.
  boxes.yes = false;
  click(w->control("vod.briši"));
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(boxes.questions.back(), "Da li želite pobrisati korisnika Ana Anić?");
  boxes.yes = true;
  select("Ana Anić");
  click(w->control("vod.briši"));
  EXPECT_EQ(m->rowCount(), 1);
  EXPECT_EQ(row_named("Branko Horvat"), 0);
  const std::string l = log();
  EXPECT_NE(l.find("URU.KORISNICI   "), std::string::npos);
  EXPECT_NE(l.find("pobrisan korisnik Ana Anić"), std::string::npos);
  // "lozinka" was typed as a password above, so the log of these actions must not hold the word.
  EXPECT_EQ(l.find("lozinka"), std::string::npos);
}

// Another program changes the user while editvod is open: "OK" is refused
// with the message and writes nothing, so its change stays; a change of a
// field the dialog does not show counts as well. Unchanged, the same "OK"
// is saved.
TEST_F(difo_window, editvod_never_saves_over_a_change_another_program_made_meanwhile) {
  REQUIRE_XBASE();
  auto vod = ws.tables.get("vod");
  auto r = vod->blank();
  ASSERT_TRUE(r.set_text("svod", "0000000001").ok());
  ASSERT_TRUE(r.set_text("imevod", "Ana Anić").ok());
  ASSERT_TRUE(vod->append(r).ok());
  // The rows build on one another, as all three work on record 1: the first leaves the name "Ana
  // Tuđa", the second touches another field and so still expects that name, and the third finally
  // saves "Ana Horvat". Changing their order changes the expected names.
  struct row {
    const char* meanwhile;  // the other program's change; none: no change
    const char* name;       // the name stored after "OK"
  } rows[] = {
      {"imevod=Ana Tuđa", "Ana Tuđa"},
      {"macupd=DRUGI", "Ana Tuđa"},
      {nullptr, "Ana Horvat"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.meanwhile ? c.meanwhile : "no change meanwhile");
    // A new window for each row, so that it starts from the record as the row before left it.
    auto w = open();
    w->grid("vod")->setCurrentIndex(w->grid("vod")->model()->index(0, 0));
    boxes.errors.clear();
    boxes.infos.clear();
    boxes.while_editvod_open = [&] {
      if (!c.meanwhile) return;
      auto x = testing_support::xbase({"replace", vod->path(), "1", c.meanwhile});
      EXPECT_EQ(x.code, 0) << x.out;
    };
    boxes.editvod_answer = settings::izmjena_korisnika{"Ana Horvat", "tajna", false};
    click(w->control("vod.promjeni"));
    // Rereads the table, so that the checks see what is stored and not an older copy.
    ASSERT_TRUE(vod->refresh().ok());
    EXPECT_EQ(vod->read(1)->text("imevod"), c.name);
    if (c.meanwhile) {
      ASSERT_EQ(boxes.errors.size(), 1u);
      EXPECT_NE(boxes.errors[0].find("promijenio drugi korisnik"), std::string::npos)
          << boxes.errors[0];
      // The refusal covers the whole answer: the password typed along with the name is not stored
      // either.
      EXPECT_TRUE(vod->read(1)->text("pwdhash").empty());
      // The other program's change of the name shows in the grid.
      EXPECT_EQ(w->grid("vod")->model()->data(w->grid("vod")->model()->index(0, 0)).toString(),
                q(c.name));
    } else {
      EXPECT_TRUE(boxes.errors.empty() && boxes.infos.empty());
      EXPECT_TRUE(platform::verify_password(vod->read(1)->text("pwdhash"), "tajna"));
    }
  }
}

TEST_F(difo_window, a_built_in_user_cannot_be_deleted) {
  auto vod = ws.tables.get("vod");
  auto r = vod->blank();
  // The code beginning with "xxx" sets this user apart from an ordinary one such as "0000000001"
  // in the test above.
  ASSERT_TRUE(r.set_text("svod", "xxx0000001").ok());
  ASSERT_TRUE(r.set_text("imevod", "Servis").ok());
  ASSERT_TRUE(vod->append(r).ok());
  auto w = open();
  w->grid("vod")->setCurrentIndex(w->grid("vod")->model()->index(0, 0));
  // With a yes waiting, the record can only have survived because the window refused before
  // asking.
  boxes.yes = true;
  click(w->control("vod.briši"));
  EXPECT_EQ(boxes.warnings, std::vector<std::string>{settings::korisnik_ne_moze});
  EXPECT_TRUE(boxes.questions.empty());
  EXPECT_FALSE(vod->read(1)->deleted());
}

TEST_F(difo_window, counter_posting_rows_are_edited_in_the_shared_tables) {
  auto kpl = ws.tables.get("kpl");
  // One account of class 4 and one of class 2, and none of class 9, so that the picker below has
  // something to offer for one grid's second column and nothing for the other's.
  for (auto [racun, ime] :
       {std::pair{"41111", "Plaće za redovan rad"}, std::pair{"23111", "Obveze za plaće"}}) {
    auto r = kpl->blank();
    ASSERT_TRUE(r.set_text("racun", racun).ok());
    ASSERT_TRUE(r.set_text("imerac", ime).ok());
    ASSERT_TRUE(kpl->append(r).ok());
  }
  // The picker answers with the first account of the list it is given.
  ws.windows.replace(
      app::ui::picker_window_name,
      [](QWidget*, app::workspace& w, const app::pick_request&) -> std::optional<app::pick_answer> {
        // `arkpl` is the list the window prepared for the column in focus. An empty list is
        // answered like a cancelled picker, so the cell stays as it was.
        if (w.arkpl.empty()) return std::nullopt;
        return app::pick_answer{w.arkpl.front().code, ""};
      });
  auto w = open();
  for (const char* alias : {"pr169", "pr42"}) {
    SCOPED_TRACE(alias);
    auto table = ws.tables.get(alias);
    QTableView* grid = w->grid(alias);
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* m = grid->model();
    click(w->control(std::string(alias) + ".novi"));
    // The new row is in the shared table at once, before anything is typed into it.
    ASSERT_EQ(table->count(), 1u);
    ASSERT_EQ(m->rowCount(), 1);
    ASSERT_TRUE(m->setData(m->index(0, 0), "41111", Qt::EditRole));
    // The first column is stored in a different field for each grid: konto4 in pr42 and konto1 in
    // pr169.
    EXPECT_EQ(table->read(1)->text(std::string(alias) == "pr42" ? "konto4" : "konto1"), "41111");

    // "izbor" writes into the column that last had the focus.
    grid->setCurrentIndex(m->index(0, 1));
    click(w->control(std::string(alias) + ".izbor"));
    if (std::string(alias) == "pr42") {
      // The second column of pr42 is offered accounts of class 2, so the first on the list is
      // 23111 even though 41111 was added to the chart before it.
      EXPECT_EQ(table->read(1)->text("konto2"), "23111");
    } else {
      EXPECT_EQ(table->read(1)->text("konto9"), "");  // the chart has no class-9 account
    }

    // The first answer backs out of the question and the record must stay. The second click needs
    // no new selection, as the row is still the current one.
    ask.on_stopu = [](const std::string&) { return std::string(app::pot_x); };
    grid->setCurrentIndex(m->index(0, 0));
    click(w->control(std::string(alias) + ".briši"));
    EXPECT_FALSE(table->read(1)->deleted());
    ask.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
    click(w->control(std::string(alias) + ".briši"));
    EXPECT_TRUE(table->read(1)->deleted());
    // The record stays in the table, marked as deleted, while the grid no longer shows it.
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(ask.asked.back(), "Zaista želite poništiti red?");
  }
}

TEST_F(difo_window, the_4_2_page_names_the_account_in_focus) {
  auto kpl = ws.tables.get("kpl");
  auto r = kpl->blank();
  ASSERT_TRUE(r.set_text("racun", "42211").ok());
  ASSERT_TRUE(r.set_text("imerac", "Uredska oprema").ok());
  ASSERT_TRUE(kpl->append(r).ok());
  auto pr42 = ws.tables.get("pr42");
  auto row = pr42->blank();
  ASSERT_TRUE(row.set_text("konto4", "42211").ok());
  // An account that is not in the chart, to see what the label shows when there is no name to
  // find.
  ASSERT_TRUE(row.set_text("konto2", "99999").ok());
  ASSERT_TRUE(pr42->append(row).ok());
  auto w = open();
  w->pages()->setCurrentIndex(12);  // "4-2": its first row becomes current
  QTableView* grid = w->grid("pr42");
  ASSERT_EQ(grid->currentIndex().row(), 0);
  // Puts the cursor on the first column explicitly, because the label follows the cell and not
  // just the row.
  grid->setCurrentIndex(grid->model()->index(0, 0));
  EXPECT_EQ(w->account_name()->text(), "Uredska oprema");
  grid->setCurrentIndex(grid->model()->index(0, 1));
  // For an unknown account the label holds a single blank, not an empty text.
  EXPECT_EQ(w->account_name()->text(), " ");
}

TEST_F(difo_window, colours_are_written_to_boja_mem_at_once) {
  auto w = open();
  const std::string boja = file(settings::boja_mem);
  boxes.chosen_colour.reset();
  click(w->control("boja2"));
  EXPECT_FALSE(platform::default_env().exists(boja));  // cancelled: nothing written
  EXPECT_EQ(ws.boje.boja2, decimal(16744448));

  boxes.chosen_colour = settings::rgb{1, 2, 3};
  click(w->control("boja2"));
  auto vars = platform::load_mem(platform::default_env(), boja);
  ASSERT_TRUE(vars.ok());
  ASSERT_NE(platform::find_mem(*vars, "boja2"), nullptr);
  // A colour is stored as one number, its first part plus 256 times the second plus 65536 times
  // the third: 1, 2, 3 give 1 + 512 + 196608 = 197121.
  EXPECT_EQ(platform::find_mem(*vars, "boja2")->number, decimal(1 + 2 * 256 + 3 * 65536));

  // A scheme replaces all four colours with one click. They are read back below from the files
  // into a new `boje`, so the check does not rest on the workspace's own copy.
  click(w->control("shema:veggie"));
  settings::record r;
  settings::boje b;
  (void)ws.settings_files().restore_at_start(r, b, {}, {});
  EXPECT_EQ(b.boja1, decimal(8437760));
  EXPECT_EQ(b.boja2, decimal(33023));
  EXPECT_EQ(b.boja3, decimal(4226944));
  EXPECT_EQ(b.boja4, decimal(11730943));
}

TEST_F(difo_window, a_cancelled_chooser_leaves_the_folder) {
  auto w = open();
  const std::string before = ws.settings.korputpredlane;
  boxes.chosen_path.reset();
  click(w->control("korputpredlane.nađi"));
  EXPECT_EQ(ws.settings.korputpredlane, before);
  // The chooser starts from the folder now set, and it is asked once even though it is then
  // cancelled.
  EXPECT_EQ(boxes.starts, std::vector<std::string>{before});
  boxes.chosen_path = "/srv/knj/2023/";
  // The neighbouring folder setting is kept for comparison, to show that the button writes to its
  // own setting and not to this one.
  const std::string lane = ws.settings.korputlane;
  click(w->control("korputpredlane.nađi"));
  EXPECT_EQ(ws.settings.korputpredlane, "/srv/knj/2023/");
  EXPECT_EQ(ws.settings.korputlane, lane);
}

TEST_F(difo_window, a_setting_on_several_pages_shows_its_value_on_each) {
  auto w = open();
  // Controls sharing a name are counted from 0, so 2 is the third of them. The edit is made there
  // and must appear in the first two without the window being reopened.
  type_into(w->control("korfakturirao", 2), "Mara Marić");  // on "talijanski"
  EXPECT_EQ(ws.settings.korfakturirao, "Mara Marić");
  for (int nth : {0, 1}) {
    SCOPED_TRACE(nth);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->control("korfakturirao", nth))->text(),
              QString::fromUtf8("Mara Marić"));
  }
}

TEST_F(difo_window, the_fixed_reference_box_follows_its_option) {
  auto w = open();
  QWidget* fixed = w->control("koruispnb");
  auto options = w->control("korpnbo")->findChildren<QRadioButton*>();
  // isVisible() is true only for a widget whose page is shown too, so the page has to be chosen
  // before the box can be tested.
  w->pages()->setCurrentIndex(4);
  options[6]->click();
  EXPECT_TRUE(fixed->isVisible());
  type_into(fixed, "12-34");
  options[0]->click();
  EXPECT_FALSE(fixed->isVisible());
  // Hiding the box does not clear the setting, so the text is there again when the option is
  // chosen once more.
  EXPECT_EQ(ws.settings.koruispnb, "12-34");
}

TEST_F(difo_window, the_voucher_word_relabels_at_the_next_activation) {
  auto w = open();
  auto word = w->control("kortemnal")->findChildren<QRadioButton*>();
  word[1]->click();
  EXPECT_EQ(ws.settings.kortemnal, decimal(2));
  // Page constants count from 1 and tabs from 0, hence the - 1. The caption is still the old one
  // here: choosing the word stores the setting, and the window renames its texts when it is next
  // activated.
  EXPECT_EQ(w->pages()->tabText(settings::page_vrste_temeljnica - 1), "vrste temeljnica");
  activate(w.get());
  EXPECT_EQ(w->pages()->tabText(settings::page_vrste_temeljnica - 1), "vrste naloga");
  EXPECT_EQ(qobject_cast<QCheckBox*>(w->control("korprovjeripretipkavanjekonta"))->text(),
            "upozori kod pretipkavanja konta u nalogu");
}

TEST_F(difo_window, leaving_the_organisation_page_is_logged) {
  auto w = open();
  // Opening the window on this page must not log anything by itself; the entry comes when another
  // page is chosen.
  EXPECT_EQ(log().find("POSTAVKE.ustanova"), std::string::npos);
  w->pages()->setCurrentIndex(1);
  EXPECT_NE(log().find("POSTAVKE.ustanova"), std::string::npos);
}

TEST_F(difo_window, reminder_texts_are_edited_in_opotxt) {
  // A new data set has no record of the texts yet: typing makes it.
  auto t = ws.tables.get("opotxt");
  ASSERT_EQ(t->count(), 0u);
  auto w = open();
  auto* hr = qobject_cast<QPlainTextEdit*>(w->control("opotxt.hr"));
  ASSERT_TRUE(hr->isEnabled());
  // Nothing tells the window that the typing is over, so it is the closing that has to store this
  // text, line break included.
  hr->setPlainText(QString::fromUtf8("Poštovani,\nmolimo platite."));
  w->close();
  ASSERT_EQ(t->count(), 1u);
  auto r = t->peek(1);
  EXPECT_EQ(*t->text_memo(*r, "hr"), "Poštovani,\nmolimo platite.");
}

// Another program rewrites a reminder text, in the block it had, while the
// page shows it: leaving the box as it was shown writes nothing over it,
// and a text typed over the old one is refused with the message, the other
// program's text kept and shown.
TEST_F(difo_window, a_reminder_text_never_replaces_another_programs_change) {
  REQUIRE_XBASE();
  auto t = ws.tables.get("opotxt");
  {
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("hr", "Poštovani, molimo da dug platite u roku od osam dana.").ok());
    ASSERT_TRUE(t->append(r).ok());
  }
  int n = 0;
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed over" : "left as shown");
    auto w = open();
    auto* hr = qobject_cast<QPlainTextEdit*>(w->control("opotxt.hr"));
    ASSERT_NE(hr, nullptr);
    // The record holds a reference to the memo and not its text. These bytes are compared below to
    // show that the record alone would not reveal the other program's change, so the memo texts
    // themselves have to be compared.
    const std::string before(t->read(1)->bytes());
    // The number differs in each round, "Tuđi tekst 1" and then "Tuđi tekst 2", so the second
    // round cannot pass on the text left by the first.
    const std::string theirs = "Tuđi tekst " + std::to_string(++n);
    auto x = testing_support::xbase({"replace", t->path(), "1", "hr=" + theirs});
    ASSERT_EQ(x.code, 0) << x.out;
    ASSERT_TRUE(t->refresh().ok());
    // The other program kept the memo's block: the record is as it was.
    EXPECT_EQ(t->read(1)->bytes(), before);
    if (typed) hr->setPlainText(QString::fromUtf8("Moj novi tekst"));
    boxes.errors.clear();
    w->close();
    ASSERT_TRUE(t->refresh().ok());
    EXPECT_EQ(*t->text_memo(*t->peek(1), "hr"), theirs);
    if (typed) {
      ASSERT_EQ(boxes.errors.size(), 1u);
      EXPECT_NE(boxes.errors[0].find("promijenio drugi korisnik"), std::string::npos)
          << boxes.errors[0];
      // `hr` may still be read after close(), since `w` owns the window until the end of the
      // round.
      EXPECT_EQ(hr->toPlainText(), q(theirs));
    } else {
      EXPECT_TRUE(boxes.errors.empty());
    }
  }
}

TEST_F(difo_window, buttons_of_later_work_say_so) {
  auto w = open();
  int later = 0;
  for (const auto& c : settings::difo_controls()) {
    // Skips the buttons that have work of their own, by exact name, by prefix or by being a
    // year-end button. One left over would have to answer with `later_version`, and it would also
    // raise the count that must end at 0.
    if (c.kind != control_kind::button || c.name == "promijeni_lozinku" ||
        c.name.rfind("shema:", 0) == 0 || c.name.rfind("alati_", 0) == 0 ||
        c.name.rfind("server_", 0) == 0 || settings::novitemps_kind(c.name) != 0)
      continue;
    SCOPED_TRACE(c.name);
    boxes.infos.clear();
    click(w->control(c.name));
    EXPECT_EQ(boxes.infos, std::vector<std::string>{settings::later_version});
    ++later;
  }
  // Every button of the window does its work now.
  EXPECT_EQ(later, 0);
}

TEST(editvod, hands_back_the_name_and_the_typed_password) {
  settings::ui::editvod d("Ana Anić");
  EXPECT_EQ(d.windowTitle(), "promjeni");
  EXPECT_EQ(d.ime()->text(), QString::fromUtf8("Ana Anić"));
  EXPECT_TRUE(d.lozinka()->text().isEmpty());
  EXPECT_EQ(d.lozinka()->echoMode(), QLineEdit::Password);
  d.ime()->setText("Ana Horvat");
  d.lozinka()->setText("tajna");
  auto m = d.izmjena();
  EXPECT_EQ(m.imevod, "Ana Horvat");
  EXPECT_EQ(m.pwd, "tajna");
  EXPECT_FALSE(m.bez_lozinke);
  // The tick wins over the box: "tajna" was typed above and yet comes back empty, so an answer
  // never asks to set and to remove a password together.
  d.bez_lozinke()->setChecked(true);
  m = d.izmjena();
  EXPECT_TRUE(m.bez_lozinke);
  EXPECT_TRUE(m.pwd.empty());
}

}  // namespace

// Every page is named in view beside the pages and choosing a name shows
// its page; every tab bar's captions read on the colours the window is
// given, by the contrast of the colours themselves.
TEST_F(difo_window, every_page_is_named_in_view_and_every_caption_reads_on_its_colours) {
  // Dark colours for the window and its pages: their texts turn white, the
  // tabs stay light.
  ws.boje.boja1 = platform::decimal(0x002040);
  // Colours are written here as blue, green and red from the highest byte down, so 0x205020 has
  // 0x50 of green and 0x20 of the other two, a dark green.
  ws.boje.boja3 = platform::decimal(0x205020);
  auto w = open();
  ASSERT_TRUE(testing_support::wait_active(w.get()));
  QListWidget* list = w->page_list();
  ASSERT_EQ(list->count(), w->pages()->count());
  ASSERT_EQ(list->count(), 20);
  for (int i = 0; i < list->count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list->item(i)->text(), w->pages()->tabText(i));
    // The name has to lie wholly inside the visible part of the list, so all 20 must fit without
    // scrolling.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(i))));
  }
  list->setCurrentRow(16);
  // List and pages follow each other in both directions: here the list moves the page, and below a
  // page chosen in code moves the list.
  EXPECT_EQ(w->pages()->currentIndex(), 16);
  w->pages()->setCurrentIndex(2);
  EXPECT_EQ(list->currentRow(), 2);

  // The page "opomena" holds tabs of its own, on the page's colour.
  w->pages()->setCurrentIndex(10);
  activate(w.get());
  // Lets pending events run first, so that the palettes read below are the ones in force.
  QApplication::processEvents();
  int bars = 0;
  for (QTabBar* bar : w->findChildren<QTabBar*>()) {
    // isHidden() tells of a widget hidden itself, not of one on a page that is out of view, so tab
    // bars on the other pages are measured as well.
    if (bar->isHidden()) continue;
    ++bars;
    const QPalette p = bar->palette();
    // Both text roles are measured against both background roles, so the captions read whichever
    // pair a tab is painted with.
    for (QPalette::ColorRole back : {QPalette::Window, QPalette::Button}) {
      SCOPED_TRACE(static_cast<int>(back));
      EXPECT_GE(app::ui::contrast_ratio(p.color(QPalette::WindowText), p.color(back)), 4.5);
      EXPECT_GE(app::ui::contrast_ratio(p.color(QPalette::ButtonText), p.color(back)), 4.5);
    }
  }
  // Without this the test would pass if the loop had found no tab bar at all.
  EXPECT_GE(bars, 1);
  // The captions on those tabs' pages show on the light pane the style
  // paints, not on the page's dark green.
  int captions = 0;
  const QColor pane = QApplication::palette().color(QPalette::Window);
  for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
    // Passes over the window's own pages and takes the tabs inside the page now shown, with the
    // labels of their current tab.
    if (tabs == w->pages() || !tabs->isVisible()) continue;
    for (QLabel* l : tabs->currentWidget()->findChildren<QLabel*>()) {
      if (l->text().isEmpty()) continue;
      ++captions;
      SCOPED_TRACE(l->text().toStdString());
      EXPECT_GE(app::ui::contrast_ratio(l->palette().color(QPalette::WindowText), pane), 4.5);
    }
  }
  // As with the tab bars, at least one caption must really have been measured.
  EXPECT_GE(captions, 1);
}
