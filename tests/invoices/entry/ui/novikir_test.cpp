/*
 * Drives the windows for outgoing invoices with real Qt key and mouse events and checks both what
 * they show and what the invoice table holds afterwards. The first test goes through the menu, the
 * book, the entry window and the edit window, each opened from the one before; the other two build
 * the entry window directly from a prepared invoice. A window opened by a key or a click is
 * reached through a callback given to when_open, which has to be registered before the event that
 * opens it. The fixture supplies the settings, two accounts and one customer whose template fills
 * the codes.
 */
#include "invoices/entry/ui/novikir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/menu.h"
#include "app/ui/verudidiv_.h"
#include "invoices/entry/spremi_kir.h"
#include "invoices/entry/ui/editkir.h"
#include "invoices/ui/kir.h"
#include "invoices/ui/register.h"
#include "support/dataset_fixture.h"
#include "support/menu_login.h"
#include "support/ui_fakes.h"
#include "support/values.h"
#include "unos_fixture.h"

using invoices::polje_kir;
using invoices::vrsta_kir;
using invoices_ui_testing::add;
using invoices_ui_testing::settle;
using invoices_ui_testing::tab_to;
using invoices_ui_testing::type_into;
using testing_support::amount;
using testing_support::message_recorder;
using testing_support::when_open;

namespace {

struct book : testing_support::dataset_fixture {
  book() {
    app::workspace& w = *ws;
    // The book year is the year of the environment's clock; a fixed year would fall behind the
    // dates the windows work with.
    w.settings.korgodina = std::to_string(w.env().now().day.year());
    w.settings.korvrstakir = 1;
    w.settings.korporkir = 3;
    w.settings.korsaldokir = 2;
    w.settings.korobveznikpdv = true;
    add(w, "kpl", {{"racun", "1200"}, {"imerac", "Kupci u zemlji"}});
    add(w, "kpl", {{"racun", "7600"}, {"imerac", "Prihodi od prodaje"}});
    // Customer 7 carries a template: entering the code 7 is expected to fill the debit account
    // 1200, the credit account 7600 and the income code 7600 of the first line. The credit account
    // is also in the register above, so that the label can name it.
    add(w, "kom",
        {{"skom", "7"},
         {"komitent", "Kupac d.o.o."},
         {"racund1kir", "1200"},
         {"racunp1kir", "7600"},
         {"prihod1", "7600"}});
  }
};

}  // namespace

// F5 in the book, a customer with a template, the total 1.250,00 at
// "PDV 25%", OK: the invoice is in the book with its VAT; then F9 opens it
// in the edit window, which moves it to book 2 with F10.
TEST(novikir_window, f5_a_customer_a_total_at_25_percent_and_ok_then_f9_and_another_book) {
  book f;
  app::workspace& ws = *f.ws;
  testing_support::add_only_user(ws, "lozinka");
  invoices::ui::declare_windows(ws.windows);
  app::ui::verudidiv_ menu(ws);
  message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());

  // Expectations inside a callback count for nothing if its window never opens, so each callback
  // sets a flag that is checked after the opening event.
  bool book_seen = false, entry_seen = false, edit_seen = false;
  message_recorder messages;
  when_open<invoices::ui::kir>([&](invoices::ui::kir* w) {
    book_seen = true;
    w->set_messages(&messages);
    EXPECT_EQ(w->model()->rowCount(), 0);

    when_open<invoices::ui::novikir>([&](invoices::ui::novikir* n) {
      entry_seen = true;
      settle();
      EXPECT_EQ(n->windowTitle(), QString::fromUtf8("novi izlazni račun"));
      // A box is addressed by its field and a line index counted from 0; the fields of the
      // invoice's head use index 0.
      QLineEdit* broj = n->box({vrsta_kir::brojkir, 0});
      EXPECT_EQ(n->focusWidget(), broj);
      EXPECT_EQ(broj->text(), QString("1"));
      EXPECT_EQ(n->name_label()->text(), QString::fromUtf8("naziv jedinice / računa"));
      EXPECT_FALSE(n->note_label()->isVisible());
      // Categories are numbered from 1, the check boxes of the eight lines from 0.
      for (int i = 1; i <= 3; ++i) EXPECT_FALSE(n->category(i)->isChecked()) << i;
      for (int i = 0; i < 8; ++i) EXPECT_TRUE(n->taxable(i)->isChecked()) << i;
      EXPECT_TRUE(n->box({vrsta_kir::placeno, 0})->isVisible());

      type_into(n, n->box({vrsta_kir::skom, 0}), "7");
      EXPECT_EQ(n->box({vrsta_kir::komitent, 0})->text(), QString("Kupac d.o.o."));
      EXPECT_EQ(n->box({vrsta_kir::racund, 0})->text(), QString("1200"));
      EXPECT_EQ(n->box({vrsta_kir::prihod, 0})->text(), QString("7600"));

      type_into(n, n->box({vrsta_kir::svotaifa, 0}), "1250,00");
      EXPECT_EQ(n->box({vrsta_kir::iznos, 0})->text(), QString("1.250,00"));
      QTest::mouseClick(n->category(3), Qt::LeftButton);
      settle();
      // The tax is taken out of the total, not added to it: 1250 * 25 / 125 = 250.
      EXPECT_EQ(n->box({vrsta_kir::porez23, 0})->text(), QString("250,00"));
      EXPECT_FALSE(n->note_label()->isVisible());

      // The label names the account of the code field entered.
      tab_to(n, n->box({vrsta_kir::racunp, 0}));
      EXPECT_EQ(n->name_label()->text(), QString("Prihodi od prodaje"));
      QTest::mouseClick(n->ok_button(), Qt::LeftButton);
    });
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_TRUE(entry_seen);
    EXPECT_TRUE(messages.quiet()) << messages.all();
    ASSERT_EQ(w->model()->rowCount(), 1);
    // A failed ASSERT leaves only this lambda, not the test. It is needed here because the read
    // below dereferences its result at once.
    ASSERT_NE(w->current_recno(), 0u);
    // Read from the table rather than from the window, so the checks cover what was really stored.
    const invoices::kir k = *invoices::procitaj_kir(*ws.tables.kir().table(), w->current_recno());
    EXPECT_EQ(k.brojkir, 1);
    EXPECT_EQ(k.vrstakir, 1);
    EXPECT_EQ(k.skom, "7");
    EXPECT_EQ(k.svotaifa, amount("1250.00"));
    EXPECT_EQ(k.pdv, 3);
    EXPECT_EQ(k.porez23, amount("250.00"));
    // The line keeps the gross 1250, while the 250 of tax is held once, in the head's porez23.
    EXPECT_EQ(k.linije[0].iznos, amount("1250.00"));
    EXPECT_EQ(k.linije[0].racunp, "7600");
    EXPECT_TRUE(k.linije[0].pdv);

    when_open<invoices::ui::editkir>([&](invoices::ui::editkir* e) {
      edit_seen = true;
      settle();
      EXPECT_EQ(e->windowTitle(), QString::fromUtf8("izmjena izlaznog računa"));
      EXPECT_TRUE(e->box({vrsta_kir::brojkir, 0})->isReadOnly());
      // With the number read-only, the focus starts at the customer's code, not at the number as
      // in the entry window.
      EXPECT_EQ(e->focusWidget(), e->box({vrsta_kir::skom, 0}));
      EXPECT_TRUE(e->category(3)->isChecked());
      // The colours tell which book is chosen: orange for the chosen one, grey for another. The
      // style sheets are compared as text, so even a change of spacing fails here.
      EXPECT_EQ(e->book_button(1)->styleSheet(),
                QString("background-color: rgb(255, 128, 64); color: black;"));
      QTest::mouseClick(e->book_button(2), Qt::LeftButton);
      EXPECT_EQ(e->book_button(2)->styleSheet(),
                QString("background-color: rgb(255, 128, 64); color: black;"));
      EXPECT_EQ(e->book_button(1)->styleSheet(),
                QString("background-color: rgb(240, 240, 240); color: black;"));
      e->box({vrsta_kir::skom, 0})->setFocus(Qt::OtherFocusReason);
      settle();
      QTest::keyClick(e, Qt::Key_F10);
    });
    // Back in the book, which takes keys again once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_TRUE(edit_seen);
    EXPECT_TRUE(messages.quiet()) << messages.all();
    // Moved to book 2: the book shown is empty again.
    EXPECT_EQ(w->model()->rowCount(), 0);
    // Record 1 is the only invoice in the table. It is read by its number because the book on
    // screen, still book 1, no longer lists it.
    EXPECT_EQ(invoices::procitaj_kir(*ws.tables.kir().table(), 1)->vrstakir, 2);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QTest::mouseClick(menu.button("kir"), Qt::LeftButton);
  EXPECT_TRUE(book_seen);
  EXPECT_TRUE(menu_messages.quiet()) << menu_messages.all();
}

// A refused number keeps the window open with what was typed; Esc closes
// it storing nothing.
TEST(novikir_window, a_number_in_use_is_refused_and_esc_stores_nothing) {
  book f;
  app::workspace& ws = *f.ws;
  // Number 4 of book 1 is taken by a row inserted straight into the table, without the entry
  // window.
  auto r = ws.tables.kir().table()->blank();
  ASSERT_TRUE(r.set_text("codekir", "PRVI").ok());
  ASSERT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
  ASSERT_TRUE(r.set_number("brojkir", platform::decimal(4)).ok());
  ASSERT_TRUE(ws.tables.kir().insert(r).ok());
  auto m = invoices::pripremi_novi_kir(ws, 1, 3, {});
  ASSERT_TRUE(m.ok());
  // Overrides the number that was proposed, so that F10 must meet the one in use.
  m->brojkir = 4;
  // Declared before the window, which writes the user's choice back into it, so it outlives the
  // window.
  int komizboroibiban = 1;
  invoices::ui::novikir w(ws, *m, 1, komizboroibiban);
  message_recorder messages;
  w.set_messages(&messages);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  settle();
  type_into(&w, w.box({vrsta_kir::brojifa, 0}), "R-4");
  QTest::keyClick(&w, Qt::Key_F10);
  settle();
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(messages.infos.size(), 1u) << messages.all();
  EXPECT_EQ(messages.infos[0], invoices::broj_knjige_postoji);
  EXPECT_EQ(w.box({vrsta_kir::brojifa, 0})->text(), QString("R-4"));
  QTest::keyClick(&w, Qt::Key_Escape);
  settle();
  EXPECT_FALSE(w.isVisible());
  // Just the row inserted at the start: neither the refused F10 nor Esc added another.
  EXPECT_EQ(ws.tables.kir().table()->count(), 1u);
}

// The partner picker's option and the VAT category are two choices of
// their own: the option follows and sets the window's setting, and picking
// a category leaves it as it was.
TEST(novikir_window, the_oib_or_iban_option_and_the_vat_category_do_not_clear_each_other) {
  book f;
  app::workspace& ws = *f.ws;
  int komizboroibiban = 2;  // the entry windows' shared option
  auto m = invoices::pripremi_novi_kir(ws, 1, 3, {});
  ASSERT_TRUE(m.ok());
  invoices::ui::novikir w(ws, *m, 1, komizboroibiban);
  message_recorder messages;
  w.set_messages(&messages);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  settle();
  // The buttons are found by their captions; a changed caption leaves a pointer null and stops the
  // test at the ASSERT below.
  QRadioButton *oib = nullptr, *iban = nullptr;
  for (QRadioButton* r : w.findChildren<QRadioButton*>()) {
    if (r->text() == "naziv+oib") oib = r;
    if (r->text() == "naziv+iban") iban = r;
  }
  ASSERT_TRUE(oib && iban);
  EXPECT_TRUE(iban->isChecked());
  EXPECT_FALSE(oib->isChecked());
  // If the category and the option belonged to one exclusive group, this click would switch
  // "naziv+iban" off.
  w.category(3)->click();
  settle();
  EXPECT_TRUE(w.category(3)->isChecked());
  EXPECT_TRUE(iban->isChecked());
  oib->click();
  settle();
  // 1 stands for "naziv+oib" and 2 for "naziv+iban". The variable changes on the click itself,
  // while the window is still open.
  EXPECT_EQ(komizboroibiban, 1);
  EXPECT_TRUE(w.category(3)->isChecked());
  iban->click();
  EXPECT_EQ(komizboroibiban, 2);
  EXPECT_FALSE(oib->isChecked());
  QTest::keyClick(&w, Qt::Key_Escape);
  settle();
}
