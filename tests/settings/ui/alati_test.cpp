// The tools of the settings window through its buttons: the reviews hand
// their postings to the postings window, the programmes grid, the stick
// windows and the backup-list picker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ledger/ui/novitemps.h"
#include "ledger/ui/register.h"
#include "registers/ui/prozori.h"
#include "settings/alati.h"
#include "settings/ui/alati.h"
#include "settings/ui/difo.h"
#include "settings/ui/kstick.h"
#include "settings/ui/trazi2uni1.h"
#include "settings_record/files.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"

namespace {

using platform::decimal;

// Answers the settings window's dialogs without showing them and keeps each text by kind. An info
// and a warning land in the same list, so a test on infos does not tell the two apart.
struct answers : settings::ui::difo_dialogs {
  std::vector<std::string> infos, errors, questions, passing_notes;
  // A question is refused until a test sets this, so a deletion has to be allowed on purpose.
  bool yes = false;
  void info(const std::string& t) override { infos.push_back(t); }
  void warning(const std::string& t) override { infos.push_back(t); }
  void error(const app::shown_message& m) override { errors.push_back(m.text); }
  bool yes_no(const std::string& q) override {
    questions.push_back(q);
    return yes;
  }
  // The "(Da) " mark shows that the window asked with yes preselected. The answer is no whatever
  // `yes` says, so the action behind such a question does not start in these tests.
  bool yes_no_yes(const std::string& q) override {
    questions.push_back("(Da) " + q);
    return false;
  }
  void passing(const std::string& t) override { passing_notes.push_back(t); }
  // This and the four below return an empty optional, meaning no value was given, which is
  // different from an empty text or a default colour.
  std::optional<std::string> password(const std::string&) override { return {}; }
  std::optional<std::string> folder(const std::string&) override { return {}; }
  std::optional<std::string> file(const std::string&) override { return {}; }
  std::optional<settings::rgb> colour(const settings::rgb&) override { return {}; }
  std::optional<settings::izmjena_korisnika> editvod(const std::string&) override { return {}; }
};

// A control that was not found arrives as null, and qobject_cast passes null on, so a mistyped
// name fails here. The ASSERT leaves only this helper: the calling test goes on with the failure
// recorded.
void click(QWidget* w) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  ASSERT_NE(b, nullptr);
  b->click();
}

// Runs the tools on a real dataset but replaces the postings window with a recorder. What a review
// found is then read from `opened`, one entry for each time it would have opened the window.
struct tools : ::testing::Test {
  tools() {
    ledger::ui::declare_windows(ws.windows);
    ws.settings.korime1 = "Škola";
    // Declared after the ledger's own windows. The recorder builds no window and keeps only the
    // prikaz_stavki handed over, which carries the heading and the record numbers.
    ws.windows.declare(registers::ui::promet_prozor_name("promet11"),
                       [this](QWidget*, app::workspace&, const registers::ui::prikaz_stavki& p) {
                         opened.push_back(p);
                       });
  }

  // The fakes are put in before the window is shown, so no real dialog can come up and block the
  // test. They belong to the fixture, which outlives the window held by the test.
  std::unique_ptr<settings::ui::difo> open() {
    auto w = std::make_unique<settings::ui::difo>(ws);
    w->set_dialogs(&boxes);
    w->set_confirmer(&ask);
    w->show();
    // Page numbers in the settings count from 1 and the tab widget's from 0, hence the minus one.
    w->pages()->setCurrentIndex(settings::page_alati - 1);
    return w;
  }

  // Appends a posting with only the account, the debit and the date (5 May of the given year)
  // filled in. The record number it returns is what a review should list in stavke.
  uint32_t posting(const decimal& duguje, int year) {
    auto t = ws.tables.get("promet");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("racun", "11121").ok());
    EXPECT_TRUE(r.set_number("duguje", duguje).ok());
    EXPECT_TRUE(r.set_date("datum", *platform::date::from_ymd(year, 5, 5)).ok());
    return *t->append(r);
  }

  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  answers boxes;
  app::scripted_confirmer ask;
  std::vector<registers::ui::prikaz_stavki> opened;
};

// The two postings differ in both year and amount, so each review must pick exactly one: b for a
// year other than 2026 and for 12.50, a for 250.
TEST_F(tools, reviews_open_the_postings_window_with_their_heading) {
  ws.settings.korgodina = "2026";
  uint32_t a = posting(decimal(250), 2026);
  uint32_t b = posting(*decimal::parse("12.5"), 2025);
  auto w = open();
  auto* gg = qobject_cast<QLineEdit*>(w->control("gg"));
  ASSERT_NE(gg, nullptr);
  // The field starts with korgodina from the settings, which is why that is set before the window
  // opens.
  EXPECT_EQ(gg->text(), "2026");
  click(w->control("alati_1"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].imedok, "godina datuma NIJE 2026");
  EXPECT_EQ(opened[0].stavke, std::vector<uint32_t>{b});

  auto* amount = qobject_cast<QLineEdit*>(w->control("duguje"));
  ASSERT_NE(amount, nullptr);
  // Typed with a decimal comma, while the posting was made from "12.5": the field must read the
  // local notation and compare amounts, not text.
  amount->setText("12,50");
  click(w->control("alati_2"));
  ASSERT_EQ(opened.size(), 2u);
  // The heading repeats the amount with two decimals, padded on the left to a fixed width, so the
  // blanks are part of the expected text.
  EXPECT_EQ(opened[1].imedok, "duguje=           12,50");
  EXPECT_EQ(opened[1].stavke, std::vector<uint32_t>{b});
  amount->setText("250");
  click(w->control("alati_4"));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2].stavke, std::vector<uint32_t>{a});
  // What no amount can be is refused in words, and nothing opens.
  amount->setText("12x");
  click(w->control("alati_3"));
  EXPECT_EQ(opened.size(), 3u);
  ASSERT_FALSE(boxes.infos.empty());
  // A year of two digits is refused as well: the count stays at 3 although the button was pressed.
  gg->setText("20");
  click(w->control("alati_1"));
  EXPECT_EQ(opened.size(), 3u);
}

TEST_F(tools, cash_box_check_without_the_cash_box_says_so) {
  // Points the cash box path at a folder that is not in the dataset. The check must then end with
  // one message naming the missing file.
  ws.settings.korputbl = f.dir.file("nema");
  auto w = open();
  click(w->control("alati_7"));
  ASSERT_EQ(boxes.infos.size(), 1u);
  EXPECT_NE(boxes.infos[0].find("kur.dbf"), std::string::npos);
}

TEST_F(tools, programmes_grid_adds_and_deletes_after_the_question) {
  auto w = open();
  QTableView* grid = w->grid("programi");
  ASSERT_NE(grid, nullptr);
  // Pressed twice to see the numbering go on: the first row gets 1 and the second 2.
  click(w->control("programi.novi"));
  click(w->control("programi.novi"));
  ASSERT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "1");
  EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "2");
  // The new row is current, in its name column.
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(grid->currentIndex().column(), 1);
  // The name is set through the model, as an edit in the grid would do it, because the question
  // before deleting quotes it.
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(1, 1), QString::fromUtf8("Školstvo"),
                                     Qt::EditRole));
  // With `yes` still false the question is asked and both rows stay. The second press, after `yes`
  // is set, removes the current row, number 2, and leaves number 1.
  click(w->control("programi.briši"));
  EXPECT_EQ(boxes.questions, std::vector<std::string>{"Da li želite pobrisati program Školstvo?"});
  EXPECT_EQ(grid->model()->rowCount(), 2);
  boxes.yes = true;
  click(w->control("programi.briši"));
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "1");
}

// The fake refuses the question, so the backup ends there. Comparing the whole list shows that
// nothing else was asked, and the empty errors that a refusal is not reported as a failure.
TEST_F(tools, the_backup_asks_first_with_yes_preselected) {
  auto w = open();
  click(w->control("server_backup"));
  EXPECT_EQ(boxes.questions,
            std::vector<std::string>{std::string("(Da) ") + settings::azp_pitanje});
  EXPECT_TRUE(boxes.errors.empty());
}

TEST_F(tools, the_tools_window_reviews_and_saves_the_settings_on_x) {
  uint32_t b = posting(*decimal::parse("12.5"), 2019);
  settings::ui::alati w(ws);
  w.set_dialogs(&boxes);
  w.set_confirmer(&ask);
  w.show();
  EXPECT_EQ(w.windowTitle(), "alati");
  // The proposed year depends on today's date, so it is compared with the same function instead of
  // a fixed number. The test then types 2026 to be independent of the day it runs.
  EXPECT_EQ(w.godina()->text().toInt(),
            settings::predlozena_godina(platform::default_env().now().day));
  w.godina()->setText("2026");
  click(w.gumb("knjiženja kojima godina datuma NIJE"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].imedok, "godina datuma NIJE 2026");
  EXPECT_EQ(opened[0].stavke, std::vector<uint32_t>{b});
  w.iznos()->setText("12,50");
  click(w.gumb("potražuje"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].imedok, "potražuje=           12,50");
  // The only posting has no credit amount, so the review finds nothing. The window is opened even
  // so, with its heading and an empty list.
  EXPECT_TRUE(opened[1].stavke.empty());
  click(w.gumb("duguje"));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2].stavke, std::vector<uint32_t>{b});
  // gumb looks a button up by its caption and gives null when there is none, so this shows that
  // the window has no such button.
  EXPECT_EQ(w.gumb("i D i P"), nullptr);
  // The voucher buttons open the voucher dialog with what the settings
  // pages propose; closing it builds nothing.
  testing_support::message_recorder said;
  w.set_messages(&said);
  QString proposed;
  // Must be set up before the click: it waits for the voucher dialog, notes the proposed
  // description and closes it with Esc. Set up afterwards, it would come too late for a dialog
  // that holds up the click.
  testing_support::when_open<ledger::ui::novitemps>([&](ledger::ui::novitemps* d) {
    proposed = d->opis()->text();
    QTest::keyClick(d, Qt::Key_Escape);
  });
  click(w.gumb("zatvaranje kartica"));
  EXPECT_EQ(proposed, "Zatvaranje kartica");
  EXPECT_TRUE(said.quiet()) << said.all();
  // Esc in the dialog must leave the table tem without a single record.
  EXPECT_EQ(ws.tables.get("tem")->count(), 0u);

  // "X" (and Esc, the close box) saves the settings while the organisation
  // has a name.
  auto& e = platform::default_env();
  // The file is removed next, so that finding it later can only mean that closing the window wrote
  // it.
  const std::string file = ws.settings_files().path_of(settings::korisnik_mem);
  (void)e.remove(file);
  ws.settings.korime1 = "";
  {
    // A second window on the same workspace closes while the organisation has no name, and the
    // file must not appear. The first window is still open and is closed below, once the name is
    // back.
    settings::ui::alati unnamed(ws);
    unnamed.show();
    QTest::keyClick(&unnamed, Qt::Key_Escape);
    EXPECT_FALSE(unnamed.isVisible());
  }
  EXPECT_FALSE(e.exists(file));
  ws.settings.korime1 = "Škola";
  w.close();
  EXPECT_TRUE(e.exists(file));
}

TEST(kstick_window, copies_to_the_stick_and_says_gotovo) {
  testing_support::dataset_fixture f;
  testing_support::temp_dir stick, backups;
  f.ws->settings.korstick = stick.path();
  // The second argument sets the direction: false copies to the stick, true reads back from it,
  // with another title and another button text.
  settings::ui::kstick w(*f.ws, false);
  app::scripted_confirmer ask;
  w.set_confirmer(&ask);
  w.set_backup_dir(backups.path());
  EXPECT_EQ(w.windowTitle(), "SNIMANJE NA STICK");
  EXPECT_EQ(w.diskovi()->currentText().toStdString(), stick.path());
  EXPECT_EQ(w.gumb()->text(), "snimi");
  w.show();
  // F10 does the work of the window's button. The stick has no copy yet, so nothing has to be
  // confirmed.
  QTest::keyClick(&w, Qt::Key_F10);
  EXPECT_EQ(w.napredak()->text(), "gotovo");
  EXPECT_TRUE(w.ishod().kopirano);
  EXPECT_TRUE(platform::default_env().exists(settings::mapa_sticka(stick.path(), f.dir.path()) +
                                             "promet.dbf"));
  EXPECT_TRUE(w.isVisible());  // it stays open after its action

  // No stick: the window says so and copies nothing.
  f.ws->settings.korstick = "";
  {
    settings::ui::kstick none(*f.ws, false);
    testing_support::message_recorder said;
    none.set_messages(&said);
    none.set_backup_dir(backups.path());
    none.show();
    QTest::keyClick(&none, Qt::Key_F10);
    EXPECT_EQ(said.infos, std::vector<std::string>{settings::nema_usb});
    EXPECT_EQ(none.napredak()->text().toStdString(), settings::nema_usb);
    EXPECT_FALSE(none.ishod().kopirano);
  }
  // A file the stick refuses: the count and its name, never "gotovo".
  f.ws->settings.korstick = stick.path();
  const std::string on_stick = settings::mapa_sticka(stick.path(), f.dir.path());
  // The first copy left kpl.dbf on the stick. A folder of the same name takes its place, so
  // writing that one file fails while the others can be copied.
  ASSERT_TRUE(platform::default_env().remove(on_stick + "kpl.dbf").ok());
  ASSERT_TRUE(platform::default_env().make_dirs(on_stick + "kpl.dbf").ok());
  {
    settings::ui::kstick failing(*f.ws, false);
    testing_support::message_recorder said;
    failing.set_messages(&said);
    failing.set_confirmer(&ask);
    failing.set_backup_dir(backups.path());
    // The stick now holds a copy from the first run, so the window asks before overwriting;
    // without this answer it would stop there and never reach the failing file.
    ask.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
    failing.show();
    QTest::keyClick(&failing, Qt::Key_F10);
    EXPECT_EQ(failing.napredak()->text(), "1 datoteka nije kopirana: kpl.dbf.");
    ASSERT_EQ(said.stops.size(), 1u);
    // rfind with position 0 tests only the start of the text. The message must open with the same
    // sentence as the progress line, and further lines may follow it.
    EXPECT_EQ(said.stops[0].rfind("1 datoteka nije kopirana: kpl.dbf.\n", 0), 0u) << said.stops[0];
  }

  settings::ui::kstick back(*f.ws, true);
  EXPECT_EQ(back.windowTitle(), QString::fromUtf8("UČITAVANJE SA STICKA"));
  EXPECT_EQ(back.gumb()->text(), "Dalje");
  // This direction has no close box in its title bar, but Esc must still close the window.
  EXPECT_FALSE(back.windowFlags() & Qt::WindowCloseButtonHint);
  back.show();
  QTest::keyClick(&back, Qt::Key_Escape);
  EXPECT_FALSE(back.isVisible());
}

TEST(trazi2uni1_window, ok_enter_and_double_click_choose_the_current_row) {
  const std::vector<std::string> rows = {"05/01/2020 08:00:00         99 Vrtic",
                                         "21/12/2019 14:30:05       1234 Skola"};
  {
    settings::ui::trazi2uni1 w(rows);
    EXPECT_EQ(w.windowTitle(), "izbor");
    EXPECT_EQ(w.popis()->currentRow(), 0);
    w.show();
    w.popis()->setCurrentRow(1);
    click(w.ok());
    // The choice is the position in the list handed to the window, counted from 0, and not the
    // text of the row.
    EXPECT_EQ(w.izbor(), std::optional<size_t>(1));
  }
  {
    settings::ui::trazi2uni1 w(rows);
    w.show();
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(w.izbor(), std::optional<size_t>(0));
  }
  {
    settings::ui::trazi2uni1 w(rows);
    w.show();
    // The second row is made current first, to show that a current row is not yet a choice: after
    // Esc, izbor stays empty.
    w.popis()->setCurrentRow(1);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.izbor());
    EXPECT_FALSE(w.isVisible());
  }
  {
    // The window gets only the second text, so the expected 0 is its place in this shorter list.
    // The signal is emitted directly, which needs no mouse position.
    settings::ui::trazi2uni1 w({rows[1]});
    w.show();
    emit w.popis()->itemDoubleClicked(w.popis()->item(0));
    EXPECT_EQ(w.izbor(), std::optional<size_t>(0));
  }
}

}  // namespace
