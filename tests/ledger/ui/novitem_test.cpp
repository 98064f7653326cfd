/*
 * Creates vouchers from the shown list with F5, through the dialog for the kind and then the one
 * for the header. Each test sets its callbacks before the key is pressed, since both dialogs open
 * and close within that one call. A spy takes the place of the posting window and records the
 * vouchers handed to it. The results are then read from the tables and from the recorded messages.
 * This covers what gets written, what is left alone when a dialog is closed, and which input warns
 * or is refused.
 */
#include "ledger/ui/novitem.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "ledger/ui/novitem1.h"
#include "ui_support.h"

using ledger::ui::novitem;
using ledger::ui::novitem1;
using ledger_ui_testing::book;
using ledger_ui_testing::posting_window_spy;
using ledger_ui_testing::press;
using ledger_ui_testing::shown_list;
using ledger_ui_testing::when_open;

TEST(novitem, what_the_new_voucher_dialogs_create_and_what_they_do_not) {
  struct row {
    const char* name;
    // Decides the number proposed. With 7 the list is held to kind 6, whose highest number is 3,
    // so 4 is proposed. Kind 1 already has 10 and would give 11.
    int korvrstatem;  // the list's restriction
    int preselected;
    const char* proposed;
    std::function<void(novitem1*)> kinds;
    std::function<void(novitem*)> header;  // nullptr: the header dialog must not open
    // Written as number|description|kind, in the order the vouchers were made, so a new one comes
    // last.
    std::vector<std::string> headers;      // the vouchers afterwards
    std::vector<std::string> infos;
    size_t opened;  // vouchers handed to the posting window
  } rows[] = {
      {"closing the kind dialog creates nothing",
       1,
       1,
       "",
       [](novitem1* d) { d->reject(); },
       nullptr,
       {"3|ostalo|6", "10|izvod|1"},
       {},
       0},
      {"a kind of the cash box hands over to its run, none being registered here",
       1,
       1,
       "",
       [](novitem1* d) {
         // The kind picked here ends the run without the header dialog, so the vouchers stay as
         // they were.
         d->opcija(2)->click();
         press(d, "dalje");
       },
       nullptr,
       {"3|ostalo|6", "10|izvod|1"},
       {},
       0},
      {"a blank number writes nothing and keeps the dialog open",
       1,
       1,
       "11",
       [](novitem1* d) { press(d, "dalje"); },
       [](novitem* d) {
         d->broj()->clear();
         press(d, "OK");
         EXPECT_TRUE(d->isVisible());
         // The dialog is still open after the refused OK and has to be closed by hand, or the key
         // press that started it all would not return.
         d->reject();
       },
       {"3|ostalo|6", "10|izvod|1"},
       {},
       0},
      // The number follows the list's restriction, not the kind picked; the
      // new voucher opens though the restriction hides it.
      {"a list of kind 6 proposes kind 6 and its next number",
       7,
       6,
       "4",
       [](novitem1* d) {
         d->opcija(1)->click();
         press(d, "dalje");
       },
       [](novitem* d) {
         d->opis()->setText("Nova");
         press(d, "OK");
       },
       {"3|ostalo|6", "10|izvod|1", "4|Nova|1"},
       {},
       1},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    book b;
    // Two vouchers of different kinds with numbers far apart, so that the proposed number shows
    // which kind was counted.
    b.voucher(3, 6, "ostalo");
    b.voucher(10, 1, "izvod");
    b.w().settings.korvrstatem = platform::decimal(c.korvrstatem);
    posting_window_spy spy(b.w(), "promet");
    shown_list s(b.w());
    bool header_opened = false;
    when_open<novitem1>([&](novitem1* d) {
      EXPECT_TRUE(d->opcija(c.preselected)->isChecked());
      // Set before the kind is confirmed, because that step opens the header dialog. For the rows
      // without a header function, header_opened has to stay false.
      if (c.header)
        when_open<novitem>([&](novitem* h) {
          header_opened = true;
          EXPECT_EQ(h->broj()->text(), QString(c.proposed));
          c.header(h);
        });
      c.kinds(d);
    });
    // Runs the whole chain of dialogs and returns when the last one has closed.
    s.key(Qt::Key_F5);
    EXPECT_EQ(header_opened, c.header != nullptr);
    EXPECT_EQ(b.headers(), c.headers);
    EXPECT_EQ(s.messages.infos, c.infos);
    EXPECT_TRUE(s.messages.quiet()) << s.messages.all();
    EXPECT_EQ(spy.opened.size(), c.opened);
    if (c.opened) {
      EXPECT_EQ(spy.opened[0].brojtem, 4);
      // The list stands on its first voucher: the new one is of kind 1.
      EXPECT_EQ(s.column(0), (std::vector<QString>{"3"}));
    }
  }
}

// The warning informs and does not block: the focus moves on, OK writes the voucher, and the date
// of 2018 is stored in a book of 2019.
TEST(novitem, a_date_outside_the_year_warns_on_leaving_each_field_and_is_accepted) {
  book b;
  b.w().settings.kork1 = true;
  b.w().settings.korgodina = "2019";
  b.w().settings.korracziro = "1000";
  posting_window_spy spy(b.w(), "promet");
  shown_list s(b.w());
  when_open<novitem1>([&](novitem1* d) {
    when_open<novitem>([&](novitem* h) {
      ASSERT_TRUE(testing_support::wait_active(h));
      h->datum()->setFocus();
      h->datum()->setText("01.03.2018");
      QTest::keyClick(h->datum(), Qt::Key_Return);  // on to the description
      EXPECT_TRUE(h->opis()->hasFocus());
      h->duguje()->setFocus();
      // The point groups thousands and the comma marks the decimals, so this is stored as 1234.50.
      h->duguje()->setText("1.234,50");
      QTest::keyClick(h->duguje(), Qt::Key_Tab);
      // Both warnings have come before OK is pressed, and the list must hold exactly these two.
      EXPECT_EQ(s.messages.infos,
                (std::vector<std::string>{"godina nije 2019", "godina nije 2019"}));
      press(h, "OK");
    });
    press(d, "dalje");
  });
  s.key(Qt::Key_F5);
  // The spy's entry gives the record number by which the header is read back, so there must be
  // exactly one.
  ASSERT_EQ(spy.opened.size(), 1u);
  auto h = ledger::read_tem(b.w(), spy.opened[0].recno);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(h->datumtem, ledger_ui_testing::day(2018, 3, 1));
  EXPECT_EQ(h->tduguje, ledger_ui_testing::amount("1234.50"));
  EXPECT_TRUE(h->tpotrazuje.is_zero());
  // The statement's debit is the first posting, on the bank account.
  auto lines = ledger::read_voucher(b.w(), h->codedok);
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 1u);
  // The account comes from the korracziro setting, since the dialog was given no account.
  EXPECT_EQ((*lines)[0].racun, "1000");
  EXPECT_EQ((*lines)[0].duguje, ledger_ui_testing::amount("1234.50"));
}

TEST(novitem, an_amount_that_is_not_one_is_refused_and_nothing_is_written) {
  book b;
  shown_list s(b.w());
  when_open<novitem1>([&](novitem1* d) {
    when_open<novitem>([&](novitem* h) {
      // Two digits between the point and the comma make no group of thousands, so the text is not
      // an amount.
      h->potrazuje()->setText("1.00,5");
      press(h, "OK");
      EXPECT_TRUE(h->isVisible());
      h->reject();
    });
    press(d, "dalje");
  });
  s.key(Qt::Key_F5);
  // The book started without vouchers, so an empty list shows that the refused OK wrote nothing.
  EXPECT_TRUE(b.headers().empty());
  EXPECT_EQ(s.messages.stops, (std::vector<std::string>{"Upisani iznos nije ispravan."}));
}
