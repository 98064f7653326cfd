/*
 * Works the edit window of an incoming invoice with real clicks and keys, once opened from the
 * book's list and once built directly on an invoice in memory. In the first test when_open must be
 * given its callback before the key or click that opens the window, because the callback does the
 * editing and closes it. Control then returns to the list, where the test checks the rows, the
 * messages and the stored records.
 */
#include "invoices/entry/ui/editkur.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "invoices/entry/spremi_kur.h"
#include "invoices/ui/kur.h"
#include "ledger/trazi.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"
#include "support/values.h"
#include "unos_fixture.h"

using invoices::polje_kur;
using testing_support::amount;
using testing_support::message_recorder;
using testing_support::when_open;

using invoices_ui_testing::settle;

namespace {

// A dataset set to business year 2019 and book 1, so the list window opens on the invoices that
// the tests put into book 1.
struct books : testing_support::dataset_fixture {
  books() {
    ws->settings.korgodina = "2019";
    ws->settings.korvrstakur = 1;
    ws->settings.korporkur = 1;
  }
  // An invoice of book `knjiga` numbered `broj`, its balance as `aldo`.
  uint32_t invoice(const char* code, int64_t knjiga, int64_t broj, const char* svota,
                   const char* aldo) {
    auto t = ws->tables.get("kur");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codekur", code).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_number("brojkur", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaufa", amount(svota)).ok());
    // The balance is given apart from the amount, so that a test can store one that does not match
    // it.
    EXPECT_TRUE(r.set_number("aldo", amount(aldo)).ok());
    EXPECT_TRUE(r.set_text("brojufa", std::string("R-") + code).ok());
    EXPECT_TRUE(t->append(r).ok());
    // Records are numbered from 1 and new ones go to the end, so the count is the new invoice's
    // record number.
    return t->count();
  }
  invoices::kur read(uint32_t recno) {
    return *invoices::procitaj_kur(*ws->tables.get("kur"), recno);
  }
};

}  // namespace

TEST(editkur_window, f9_moves_an_invoice_to_book_3_and_a_number_used_there_is_refused) {
  books f;
  app::workspace& ws = *f.ws;
  const uint32_t a = f.invoice("A", 1, 1, "100.00", "100.00");
  // The balance 7.00 is wrong on purpose for an amount of 200.00, so working it out again leaves a
  // visible trace.
  const uint32_t b = f.invoice("B", 1, 2, "200.00", "7.00");
  // Takes number 2 in book 3, which lets invoice A with number 1 move there and stops B with
  // number 2.
  f.invoice("C", 3, 2, "300.00", "300.00");
  ledger::pretraga last;
  invoices::ui::kur w(ws, last);
  message_recorder messages;
  w.set_messages(&messages);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  settle();
  ASSERT_EQ(w.model()->rowCount(), 2);
  // F9 edits the current row, so the list has to stand on A first.
  w.idi(a);
  ASSERT_EQ(w.current_recno(), a);

  bool seen = false;
  when_open<invoices::ui::editkur>([&](invoices::ui::editkur* e) {
    seen = true;
    settle();
    EXPECT_EQ(e->windowTitle(), QString::fromUtf8("izmjena ulaznog računa"));
    EXPECT_EQ(e->pages()->currentIndex(), 0);
    QLineEdit* number = e->box({polje_kur::brojkur, 0});
    EXPECT_EQ(number->text(), QString("1"));
    // The number is shown but cannot be typed over, and the cursor starts in the partner box
    // instead.
    EXPECT_TRUE(number->isReadOnly());
    EXPECT_EQ(e->focusWidget(), e->box({polje_kur::skom, 0}));
    // The chosen book is known only by this colour in its button's style, and exactly one of the
    // two buttons compared may have it.
    EXPECT_TRUE(e->book_button(1)->styleSheet().contains("255, 128, 64"));
    EXPECT_FALSE(e->book_button(3)->styleSheet().contains("255, 128, 64"));
    QTest::mouseClick(e->book_button(3), Qt::LeftButton);
    EXPECT_TRUE(e->book_button(3)->styleSheet().contains("255, 128, 64"));
    EXPECT_FALSE(e->book_button(1)->styleSheet().contains("255, 128, 64"));
    QTest::keyClick(e, Qt::Key_F10);
  });
  QTest::keyClick(&w, Qt::Key_F9);
  settle();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  // Gone from book 1's list, stored in book 3 with its number.
  ASSERT_EQ(w.model()->rowCount(), 1);
  // With A gone from the list, the current row becomes B, which the next part edits without
  // selecting it.
  EXPECT_EQ(w.current_recno(), b);
  EXPECT_EQ(f.read(a).vrstakur, 3);
  EXPECT_EQ(f.read(a).brojkur, 1);
  EXPECT_EQ(f.read(a).aldo, amount("100.00"));

  // Number 2 is taken in book 3: refused, the window stays; its close box
  // then stores nothing, and the balance is worked out again anyway.
  bool refused = false;
  when_open<invoices::ui::editkur>([&](invoices::ui::editkur* e) {
    settle();
    QLineEdit* amount_box = e->box({polje_kur::svotaufa, 0});
    // The box must have the focus and its events must have settled before the text is selected;
    // only then do the typed keys replace the old amount.
    amount_box->setFocus(Qt::OtherFocusReason);
    settle();
    amount_box->selectAll();
    QTest::keyClicks(amount_box, "999,00");
    e->izaberi_knjigu(3);
    QTest::mouseClick(e->ok_button(), Qt::LeftButton);
    settle();
    // Noted before the window is closed, as this is the only moment that shows the refusal kept it
    // open.
    refused = e->isVisible();
    e->close();
  });
  QTest::mouseClick(w.button("promjeni"), Qt::LeftButton);
  settle();
  EXPECT_TRUE(refused);
  ASSERT_EQ(messages.infos.size(), 1u) << messages.all();
  EXPECT_EQ(messages.infos[0], invoices::broj_knjige_postoji);
  EXPECT_EQ(f.read(b).vrstakur, 1);
  EXPECT_EQ(f.read(b).svotaufa, amount("200.00"));
  // The balance went from 7.00 to 200.00, the stored amount, and not to the 999,00 that was typed
  // and dropped.
  EXPECT_EQ(f.read(b).aldo, amount("200.00"));
  EXPECT_EQ(w.model()->rowCount(), 1);

  // "privici" opens the window on its attachments page.
  bool attachments = false;
  when_open<invoices::ui::editkur>([&](invoices::ui::editkur* e) {
    attachments = e->pages()->currentIndex() == 1;
    QTest::keyClick(e, Qt::Key_Escape);
  });
  QTest::mouseClick(w.button("privici"), Qt::LeftButton);
  settle();
  EXPECT_TRUE(attachments);
}

// Each showing of the page "faktura" makes the gross net + VAT again.
TEST(editkur_window, the_page_faktura_rebuilds_the_gross_of_every_line) {
  books f;
  app::workspace& ws = *f.ws;
  ws.settings.korpoljapdv = true;
  // The invoice exists only in memory; the window works on this copy and needs no record for what
  // is checked here.
  invoices::kur k;
  k.codekur = "A";
  k.vrstakur = 1;
  k.brojkur = 4;
  k.svotaufa = amount("125.00");
  k.linije[0].iznos = amount("100.00");
  k.linije[0].iznospdv = amount("25.00");
  k.linije[10].iznos = amount("8.00");
  k.linije[10].iznospdv = amount("2.00");
  k.linije[10].sapdv = amount("1.00");
  int komizboroibiban = 1;
  // Opening on the attachments page keeps "faktura" unshown, so the wrong gross can still be seen
  // before the page rebuilds it.
  invoices::ui::editkur e(ws, k, 0, 1, invoices::ui::editkur::stranica::privici, komizboroibiban);
  message_recorder messages;
  e.set_messages(&messages);
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
  settle();
  EXPECT_EQ(e.pages()->currentIndex(), 1);
  EXPECT_EQ(static_cast<const invoices::ui::obrazac_kur&>(e).unos().radna().linije[10].sapdv, amount("1.00"));
  e.pages()->setCurrentIndex(0);
  settle();
  EXPECT_EQ(e.box({polje_kur::sapdv, 0})->text(), QString("125,00"));
  EXPECT_EQ(e.box({polje_kur::sapdv, 10})->text(), QString("10,00"));
  e.close();
}
