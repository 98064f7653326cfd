/*
 * Checks the entry window for incoming invoices: what it proposes, how a supplier's template and a
 * total fill the first line, which settings hide or disable fields, how Tab moves, and how the
 * partner option is shared. Some tests go through the book, where F5 or "novi" opens the entry
 * window and a callback registered beforehand works in it; others build the window from an invoice
 * prepared by pripremi_novi_kur. The option lives outside the window, which reads it when it opens
 * and writes it on a click, and this is how it passes from one window to the next.
 */
#include "invoices/entry/ui/novikur.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/pick_lists.h"
#include "app/ui/verudidiv_.h"
#include "invoices/entry/spremi_kur.h"
#include "invoices/entry/ui/novikir.h"
#include "invoices/ui/kir.h"
#include "invoices/ui/kur.h"
#include "invoices/ui/register.h"
#include "registers/ui/register.h"
#include "registers/ui/trazi2uni.h"
#include "support/dataset_fixture.h"
#include "support/menu_login.h"
#include "support/ui_fakes.h"
#include "support/values.h"
#include "unos_fixture.h"

using invoices::polje;
using invoices::polje_kur;
using invoices_ui_testing::add;
using invoices_ui_testing::settle;
using invoices_ui_testing::tab_to;
using invoices_ui_testing::type_into;
using testing_support::amount;
using testing_support::message_recorder;
using testing_support::when_open;

namespace {

// The unit, both accounts and the position named in supplier 15's template are first added to
// their own registers, so that the labels can find names for them.
struct book : testing_support::dataset_fixture {
  book() {
    app::workspace& w = *ws;
    w.settings.korgodina = std::to_string(w.env().now().day.year());
    w.settings.korvrstakur = 1;
    w.settings.korporkur = 7;
    w.settings.korobveznikpdv = true;
    add(w, "oje", {{"soje", "1"}, {"poje", "Uprava"}});
    add(w, "kpl", {{"racun", "42211"}, {"imerac", "Uredski materijal"}});
    add(w, "kpl", {{"racun", "2211"}, {"imerac", "Dobavljači u zemlji"}});
    add(w, "poz", {{"pozicija", "P1"}, {"imepoz", "Materijal"}});
    add(w, "kom",
        {{"skom", "15"},
         {"komitent", "Papirnica d.o.o."},
         {"sojekur", "1"},
         {"racund1kur", "42211"},
         {"racunp1kur", "2211"},
         {"poz1kur", "P1"},
         {"napomenaku", "uredski materijal"}});
    // The VAT rate is set as a number in a second step. Records count from 1, so read(count())
    // gives the last one, the supplier just added, and the change holds only once it is written
    // back. This 25 is what later splits 125,00 into 100,00 and 25,00.
    auto kom = w.tables.get("kom");
    auto r = kom->read(kom->count());
    EXPECT_TRUE(r->set_number("pdv1kur", amount("25")).ok());
    EXPECT_TRUE(kom->write(*r).ok());
  }
};

}  // namespace

TEST(novikur_window, f5_in_the_book_a_supplier_with_templates_an_amount_and_ok) {
  book f;
  app::workspace& ws = *f.ws;
  testing_support::add_only_user(ws, "lozinka");
  invoices::ui::declare_windows(ws.windows);
  app::ui::verudidiv_ menu(ws);
  message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());

  // The flags start false and are set inside the callbacks, so a window that never opened fails
  // the test instead of passing unnoticed.
  bool book_seen = false, entry_seen = false, refused_seen = false;
  message_recorder messages;
  when_open<invoices::ui::kur>([&](invoices::ui::kur* w) {
    book_seen = true;
    w->set_messages(&messages);
    EXPECT_TRUE(w->button("novi")->isEnabled());
    EXPECT_EQ(w->model()->rowCount(), 0);

    when_open<invoices::ui::novikur>([&](invoices::ui::novikur* n) {
      entry_seen = true;
      settle();
      EXPECT_EQ(n->windowTitle(), QString::fromUtf8("novi ulazni račun"));
      QLineEdit* broj = n->box({polje_kur::brojkur, 0});
      EXPECT_EQ(n->focusWidget(), broj);
      // The book is empty, so the first number proposed is 1; the second entry further down gets
      // 2.
      EXPECT_EQ(broj->text(), QString("1"));
      EXPECT_FALSE(n->warning()->isVisible());
      // `korpoljapdv` off: the VAT columns are hidden, the net is shown.
      EXPECT_FALSE(n->box({polje_kur::postopdv, 0})->isVisible());
      EXPECT_TRUE(n->box({polje_kur::iznos, 0})->isVisible());
      EXPECT_FALSE(n->box({polje_kur::placeno, 0})->isVisible() &&
                   ws.settings.korsaldokur == platform::decimal(1));

      // Only the code is typed; the name, both accounts and the unit come from the supplier's
      // record.
      type_into(n, n->box({polje_kur::skom, 0}), "15");
      EXPECT_EQ(n->box({polje_kur::komitent, 0})->text(), QString("Papirnica d.o.o."));
      EXPECT_EQ(n->box({polje_kur::racund, 0})->text(), QString("42211"));
      EXPECT_EQ(n->box({polje_kur::racunp, 0})->text(), QString("2211"));
      EXPECT_EQ(n->box({polje_kur::soje, 0})->text(), QString("1"));

      type_into(n, n->box({polje_kur::svotaufa, 0}), "125,00");
      // At the template's 25 percent the net is 125 / 1.25 = 100, and the line's gross comes back
      // to 125.
      EXPECT_EQ(n->box({polje_kur::iznos, 0})->text(), QString("100,00"));
      EXPECT_EQ(n->box({polje_kur::sapdv, 0})->text(), QString("125,00"));
      EXPECT_FALSE(n->warning()->isVisible());

      // The labels name line 1's codes once one of its fields is entered.
      tab_to(n, n->box({polje_kur::racund, 0}));
      // Label 1 names the debit account and label 0 the unit.
      EXPECT_EQ(n->name_label(1)->text(), QString("Uredski materijal"));
      EXPECT_EQ(n->name_label(0)->text(), QString("Uprava"));

      QTest::keyClick(n, Qt::Key_F10);
    });
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_TRUE(entry_seen);
    EXPECT_TRUE(messages.quiet()) << messages.all();
    ASSERT_EQ(w->model()->rowCount(), 1);
    // The read below dereferences its result, so a missing current record has to stop the callback
    // here.
    ASSERT_NE(w->current_recno(), 0u);
    const invoices::kur k = *invoices::procitaj_kur(*ws.tables.get("kur"), w->current_recno());
    EXPECT_EQ(k.brojkur, 1);
    EXPECT_EQ(k.vrstakur, 1);
    EXPECT_EQ(k.skom, "15");
    EXPECT_EQ(k.komitent, "Papirnica d.o.o.");
    EXPECT_EQ(k.svotaufa, amount("125.00"));
    // Never typed: aldo starts out as the whole total of the invoice.
    EXPECT_EQ(k.aldo, amount("125.00"));
    // The note was not typed either; it comes from the supplier's napomenaku.
    EXPECT_EQ(k.napomena, "uredski materijal");
    EXPECT_EQ(k.linije[0].racund, "42211");
    EXPECT_EQ(k.linije[0].racunp, "2211");
    EXPECT_EQ(k.linije[0].poz, "P1");
    EXPECT_EQ(k.linije[0].iznos, amount("100.00"));
    EXPECT_EQ(k.linije[0].iznospdv, amount("25.00"));
    // No deductible share was given, so the whole tax of 25 counts as not deductible; net and tax
    // together make the 125 of sapdv.
    EXPECT_EQ(k.linije[0].neodbi, amount("25.00"));
    EXPECT_EQ(k.linije[0].sapdv, amount("125.00"));

    // Again, with the number turned back to 1 by the wheel: refused, the
    // window stays with what was typed; Esc closes it storing nothing.
    when_open<invoices::ui::novikur>([&](invoices::ui::novikur* n) {
      settle();
      QLineEdit* broj = n->box({polje_kur::brojkur, 0});
      EXPECT_EQ(broj->text(), QString("2"));
      // One notch of the wheel towards the user is an angle delta of -120, which takes the number
      // from 2 down to 1, the one already stored.
      QWheelEvent down(QPointF(5, 5), broj->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(broj, &down);
      settle();
      EXPECT_EQ(broj->text(), QString("1"));
      type_into(n, n->box({polje_kur::brojufa, 0}), "R-2");
      QTest::mouseClick(n->ok_button(), Qt::LeftButton);
      settle();
      // Taken after OK and before Esc, since only this moment tells a refusal from a normal close.
      // If the callback never ran, the flag stays false and the test fails as well.
      refused_seen = n->isVisible();
      EXPECT_EQ(n->box({polje_kur::brojufa, 0})->text(), QString("R-2"));
      QTest::keyClick(n, Qt::Key_Escape);
    });
    QTest::mouseClick(w->button("novi"), Qt::LeftButton);
    EXPECT_TRUE(refused_seen);
    // The entry window was given no recorder of its own: its refusal arrives in the one set on the
    // book.
    ASSERT_EQ(messages.infos.size(), 1u) << messages.all();
    EXPECT_EQ(messages.infos[0], invoices::broj_knjige_postoji);
    EXPECT_EQ(w->model()->rowCount(), 1);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QTest::mouseClick(menu.button("kur"), Qt::LeftButton);
  EXPECT_TRUE(book_seen);
  EXPECT_TRUE(menu_messages.quiet()) << menu_messages.all();
}

TEST(novikur_window, the_settings_decide_what_is_shown_tab_goes_line_by_line_and_izbor_returns) {
  book f;
  app::workspace& ws = *f.ws;
  // The settings are changed before the window is built. The first disables the position fields,
  // the second hides the fields for payment, the third shows the VAT columns.
  ws.settings.korbezpoz = true;
  ws.settings.korsaldokur = 1;
  ws.settings.korpoljapdv = true;
  // No menu runs in this test, so it builds the pick lists itself.
  ASSERT_TRUE(app::build_aroje(ws).ok());
  ASSERT_TRUE(app::build_arpoz(ws, false).ok());
  // "izbor" opens the registers' picker, found by name.
  registers::ui::declare_windows(ws.windows);
  invoices::zapamcene_napomene notes;
  auto m = invoices::pripremi_novi_kur(ws, 1, notes);
  ASSERT_TRUE(m.ok());
  int komizboroibiban = 1;
  invoices::ui::novikur w(ws, *m, 1, notes, komizboroibiban);
  message_recorder messages;
  w.set_messages(&messages);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  settle();

  // The form has twelve lines, indexes 0 to 11, and the setting has to reach each of them.
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(w.box({polje_kur::poz, i})->isEnabled()) << i;
  EXPECT_FALSE(w.box({polje_kur::placeno, 0})->isVisible());
  EXPECT_FALSE(w.box({polje_kur::placdat, 0})->isVisible());
  EXPECT_TRUE(w.box({polje_kur::postopdv, 11})->isVisible());

  // Within a line the fields in their order, the disabled position passed
  // by; from a line's gross on to the next line's unit, line 10 after 9.
  QWidget* from = w.box({polje_kur::soje, 8});
  from->setFocus(Qt::OtherFocusReason);
  settle();
  // The fields expected after the unit. The unit is missing because Tab starts from it, the
  // position because it is disabled.
  const polje_kur order[] = {polje_kur::racund,   polje_kur::racunp,   polje_kur::iznos,
                             polje_kur::postopdv, polje_kur::iznospdv, polje_kur::postoodbi,
                             polje_kur::odbi,     polje_kur::neodbi,   polje_kur::sapdv};
  for (polje_kur v : order) {
    // Each key goes to the widget that has the focus at that moment, so the loop walks the form's
    // own chain; the message names the field where it leaves the expected order.
    QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), w.box({v, 8})) << invoices::ime_polja({v, 8});
  }
  QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(w.focusWidget(), w.box({polje_kur::soje, 9}));
  settle();

  // "izbor" after line 11's credit account: the account list, the choice
  // in that field and the focus back on it.
  w.box({polje_kur::racunp, 10})->setFocus(Qt::OtherFocusReason);
  settle();
  bool picked = false;
  when_open<registers::ui::trazi2uni>([&](registers::ui::trazi2uni* p) {
    picked = true;
    EXPECT_EQ(p->john(), 3041);
    // Accepted without moving in the list, so the picker returns the row it opened on, expected to
    // be 42211, the first account the fixture adds.
    p->ok();
  });
  QTest::mouseClick(w.izbor_button(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(picked);
  EXPECT_EQ(w.box({polje_kur::racunp, 10})->text(), QString("42211"));
  // The click on the button must not make the form forget which field asked for the list.
  EXPECT_EQ(w.focusWidget(), w.box({polje_kur::racunp, 10}));

  // Esc closes the window, storing nothing.
  QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  // The prepared invoice existed in memory only; without OK no row is written.
  EXPECT_EQ(ws.tables.get("kur")->count(), 0u);
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

// The option "naziv+oib" / "naziv+iban" belongs to the entry windows of
// both books: the one a window was left on is the one the next window
// shows, in either book, as long as the program runs.
TEST(novikur_window, the_oib_or_iban_option_carries_over_to_the_next_entry_window_of_either_book) {
  book f;
  app::workspace& ws = *f.ws;
  // Registers the books under the names by which opener finds them below, so it has to come first.
  invoices::ui::declare_windows(ws.windows);
  message_recorder messages;
  // Counts the entry windows the callbacks really worked in: two for incoming invoices and one for
  // outgoing, 3 in all.
  int entries = 0;
  when_open<invoices::ui::kur>([&](invoices::ui::kur* w) {
    w->set_messages(&messages);
    when_open<invoices::ui::novikur>([&](invoices::ui::novikur* n) {
      ++entries;
      settle();
      EXPECT_FALSE(n->iban_option()->isChecked());
      // Changed and then left with Esc: the invoice is dropped, but the option must stay.
      n->iban_option()->click();
      settle();
      QTest::keyClick(n, Qt::Key_Escape);
    });
    QTest::mouseClick(w->button("novi"), Qt::LeftButton);
    when_open<invoices::ui::novikur>([&](invoices::ui::novikur* n) {
      ++entries;
      settle();
      // Nothing was clicked in this window; the choice comes from the one closed before it.
      EXPECT_TRUE(n->iban_option()->isChecked());
      QTest::keyClick(n, Qt::Key_Escape);
    });
    QTest::mouseClick(w->button("novi"), Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  (*ws.windows.opener("kur"))(nullptr, ws);
  // The first book is closed by now, so the option has to be kept somewhere that outlives a book's
  // window.
  when_open<invoices::ui::kir>([&](invoices::ui::kir* w) {
    w->set_messages(&messages);
    when_open<invoices::ui::novikir>([&](invoices::ui::novikir* n) {
      ++entries;
      settle();
      EXPECT_TRUE(n->iban_option()->isChecked());
      QTest::keyClick(n, Qt::Key_Escape);
    });
    QTest::mouseClick(w->button("novi"), Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  (*ws.windows.opener("kir"))(nullptr, ws);
  EXPECT_EQ(entries, 3);
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

// The partner picker's option shows the window's setting and sets it.
TEST(novikur_window, the_oib_or_iban_option_follows_and_sets_the_setting) {
  // Both starting values are tried, each with a fresh dataset, so neither round sees what the
  // other left.
  for (int setting : {1, 2}) {
    SCOPED_TRACE(setting);
    book f;
    app::workspace& ws = *f.ws;
    int komizboroibiban = setting;  // the entry windows' shared option
    invoices::zapamcene_napomene notes;
    auto m = invoices::pripremi_novi_kur(ws, 1, notes);
    ASSERT_TRUE(m.ok());
    invoices::ui::novikur w(ws, *m, 1, notes, komizboroibiban);
    message_recorder messages;
    w.set_messages(&messages);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    settle();
    QRadioButton* oib = nullptr;
    for (QRadioButton* r : w.findChildren<QRadioButton*>())
      if (r->text() == "naziv+oib") oib = r;
    ASSERT_TRUE(oib);
    // 2 shows "naziv+iban" and 1 shows "naziv+oib".
    EXPECT_EQ(w.iban_option()->isChecked(), setting == 2);
    EXPECT_EQ(oib->isChecked(), setting != 2);
    (setting == 2 ? oib : w.iban_option())->click();
    settle();
    // The click went to the button that was not chosen, so the value must turn over: 1 becomes 2
    // and 2 becomes 1.
    EXPECT_EQ(komizboroibiban, setting == 2 ? 1 : 2);
    // Exactly one of the two is on after the click.
    EXPECT_NE(oib->isChecked(), w.iban_option()->isChecked());
    QTest::keyClick(&w, Qt::Key_Escape);
    settle();
  }
}
