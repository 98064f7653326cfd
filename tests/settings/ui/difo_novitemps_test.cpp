// The opening-balance and closing buttons of the settings window, through
// the dialog `novitemps`, to the voucher list.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/ui/grid.h"
#include "ledger/godina_fixture.h"
#include "ledger/tem.h"
#include "ledger/ui/novitemps.h"
#include "ledger/ui/register.h"
#include "ledger/ui/tem.h"
#include "settings/ui/difo.h"
#include "settings/ui/quiet_dialogs.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

namespace {

using ledger::ui::novitemps;
using settings::ui::difo;
using testing_support::when_open;

// Each test starts from new tables and a year 2020 whose previous year lies in a folder "lani" of
// the test's own directory. Last year's two balances cancel out, 500 owed on 1200 against 500
// claimed on 9111. As the tables start empty, the tests can count vouchers from zero and expect
// the first one to be number 1.
class year_end_buttons : public ::testing::Test {
 protected:
  year_end_buttons() {
    ledger::ui::declare_windows(ws.windows);
    ws.settings.korime1 = "Osnovna škola";
    // The dialog's dates follow from this year: the tests expect 01.01.2020 for an opening balance
    // and 31.12.2020 for a closing.
    ws.settings.korgodina = "2020";
    ws.ime_ = "Ana";
    // Given without a slash at the end; the first test checks that the button's work leaves the
    // setting with one.
    ws.settings.korputlane = f.dir.file("lani");
    godina_testing::write_last_year(
        f.dir.file("lani"),
        {{.racun = "1200", .duguje = "500", .skom = "7"}, {.racun = "9111", .potrazuje = "500"}});
  }

  std::unique_ptr<difo> open() {
    auto w = std::make_unique<difo>(ws);
    w->set_dialogs(&boxes);
    w->set_messages(&messages);
    w->show();
    return w;
  }

  // ASSERT_ macros need a function returning void, so a missing button is reported here with
  // EXPECT, under its action name, and comes back as null.
  QAbstractButton* button(difo& w, const char* action) {
    auto* b = qobject_cast<QAbstractButton*>(w.control(action));
    EXPECT_NE(b, nullptr) << action;
    return b;
  }

  // The voucher list's rows as "number|description".
  std::vector<std::string> listed() {
    // A list opened anew shows what the tables hold by now. The number is trimmed, because it may
    // be padded to its column's width: a padded 1 gives "1|PS iz lanjske baze".
    ledger::ui::tem list(ws);
    list.set_messages(&messages);
    list.show();
    EXPECT_TRUE(testing_support::wait_active(&list));
    std::vector<std::string> out;
    auto* m = list.model();
    for (int r = 0; r < m->rowCount(); ++r)
      out.push_back(
          m->data(m->index(r, ledger::ui::tem::c_broj), Qt::DisplayRole)
              .toString()
              .trimmed()
              .toStdString() +
          "|" +
          m->data(m->index(r, ledger::ui::tem::c_opis), Qt::DisplayRole).toString().toStdString());
    return out;
  }

  // `ws` refers into `f`, so `f` has to stay declared before it.
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  quiet_dialogs boxes;
  testing_support::message_recorder messages;
};

TEST_F(year_end_buttons, an_opening_balance_is_built_from_the_page_and_shows_in_the_voucher_list) {
  auto w = open();
  w->pages()->setCurrentIndex(14);
  ASSERT_EQ(w->pages()->tabText(14), QString::fromUtf8("početno stanje"));
  bool seen = false;
  // Armed before the click, because click() comes back after the dialog has closed; the lambda
  // works the dialog in between and may therefore use this test's locals by reference.
  when_open<novitemps>([&](novitemps* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), "NOVA TEMELJNICA");
    EXPECT_EQ(d->broj()->text(), "1");
    EXPECT_EQ(d->datum()->text(), "01.01.2020");
    EXPECT_EQ(d->opis()->text(), QString::fromUtf8("Početno stanje"));
    // Enter goes on from field to field and builds nothing; F10 is "OK".
    QTest::keyClick(d->broj(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    d->opis()->setText("PS iz lanjske baze");
    QTest::keyClick(d, Qt::Key_F10);
  });
  button(*w, "novitemps:3")->click();
  EXPECT_TRUE(seen);
  EXPECT_EQ(messages.infos, std::vector<std::string>{"Kreirana je temeljnica broj          1"})
      << messages.all();
  EXPECT_TRUE(messages.stops.empty()) << messages.all();
  auto* label = qobject_cast<QLabel*>(w->control(settings::pocetno_stanje_napredak));
  ASSERT_NE(label, nullptr);
  // The progress text must be gone again once the voucher is built.
  EXPECT_TRUE(label->text().isEmpty());
  // The button left last year's folder as it used it.
  EXPECT_EQ(ws.settings.korputlane, f.dir.file("lani") + "/");
  w->close();
  EXPECT_EQ(listed(), std::vector<std::string>{"1|PS iz lanjske baze"});
}

TEST_F(year_end_buttons, esc_and_the_close_box_build_nothing) {
  auto w = open();
  // One settings window serves both rounds, so the second also shows that a dismissed dialog
  // leaves the button working.
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "close box");
    when_open<novitemps>([esc](novitemps* d) {
      if (esc) {
        QTest::keyClick(d, Qt::Key_Escape);
      } else {
        d->close();
      }
    });
    button(*w, "novitemps:9")->click();
  }
  EXPECT_TRUE(messages.quiet()) << messages.all();
  // Both tables are checked, so rows left behind in just one of them would show as well.
  EXPECT_EQ(ws.tables.get("tem")->count(), 0u);
  EXPECT_EQ(ws.tables.get("promet")->count(), 0u);
}

// From the list of pages, by the keyboard alone: the page chosen with the
// arrows, Tab to the button, and Space or Enter open what a click opens.
TEST_F(year_end_buttons, the_opening_balance_is_started_from_the_keyboard) {
  auto w = open();
  QListWidget* list = w->page_list();
  QAbstractButton* wanted = button(*w, "novitemps:9");
  ASSERT_EQ(wanted->text(), QString::fromUtf8("početno stanje"));
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
    // Active again once the dialog before has closed.
    ASSERT_TRUE(testing_support::wait_active(w.get()));
    list->setFocus();
    list->setCurrentRow(0);
    // The button is visible once its page is the one shown. The bound on the row ends the walk at
    // the last page, so a button that never appears fails the assertion below instead of looping
    // for ever.
    while (!wanted->isVisible() && list->currentRow() + 1 < list->count())
      QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(w->pages()->tabText(w->pages()->currentIndex()), QString::fromUtf8("početno stanje"));
    QTest::keyClick(list, Qt::Key_Tab);
    // At most 20 presses of Tab, so a focus that goes round without meeting the button ends in a
    // failure.
    for (int i = 0; i < 20 && QApplication::focusWidget() != wanted; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), wanted);
    bool seen = false;
    when_open<novitemps>([&](novitemps* d) {
      seen = true;
      EXPECT_EQ(d->windowTitle(), "NOVA TEMELJNICA");
      EXPECT_EQ(d->opis()->text(), QString::fromUtf8("Početno stanje"));
      QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::keyClick(wanted, key);
    EXPECT_TRUE(seen);
  }
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_EQ(ws.tables.get("tem")->count(), 0u);
}

TEST_F(year_end_buttons, a_closing_is_proposed_once_and_refused_the_second_time) {
  auto w = open();
  when_open<novitemps>([](novitemps* d) {
    EXPECT_EQ(d->datum()->text(), "31.12.2020");
    EXPECT_EQ(d->opis()->text(), "Zatvaranje kartica");
    // The first test ends the dialog with F10; here "OK" itself is clicked, found by its caption.
    for (auto* b : d->findChildren<QPushButton*>())
      if (b->text() == "OK") b->click();
  });
  button(*w, "novitemps:7")->click();
  ASSERT_EQ(messages.infos.size(), 1u) << messages.all();
  // The same closing of the other group opens no dialog: a voucher holds
  // the code.
  button(*w, "novitemps:7:npf")->click();
  ASSERT_EQ(messages.stops.size(), 1u) << messages.all();
  EXPECT_NE(messages.stops[0].find("„zaključak“ već postoji"), std::string::npos);
  EXPECT_EQ(ws.tables.get("tem")->count(), 1u);
}

TEST_F(year_end_buttons, without_last_years_folder_no_dialog_opens) {
  // No when_open is armed here: the refusal has to come before a dialog exists, and one that did
  // open would have nobody to close it.
  ws.settings.korputlane = f.dir.file("nema");
  auto w = open();
  button(*w, "novitemps:1")->click();
  ASSERT_EQ(messages.stops.size(), 1u) << messages.all();
  EXPECT_NE(messages.stops[0].find("ne postoji"), std::string::npos) << messages.stops[0];
  EXPECT_EQ(ws.tables.get("tem")->count(), 0u);
}

}  // namespace
