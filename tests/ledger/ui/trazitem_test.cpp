/*
 * Presses F3 over a shown list, types a voucher number into the search dialog and checks on which
 * voucher the list then stands. One match moves the list at once, several go through a picker, and
 * no match leaves the dialog open with a message. Each handler is queued before the press that
 * opens its dialog.
 */
#include "ledger/ui/trazitem.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "ledger/ui/trazi2tem.h"
#include "ui_support.h"

using ledger::ui::trazi2tem;
using ledger::ui::trazitem;
using ledger_ui_testing::book;
using ledger_ui_testing::press;
using ledger_ui_testing::shown_list;
using ledger_ui_testing::when_open;

TEST(trazitem, f3_finds_a_voucher_by_number_even_when_two_share_the_number) {
  struct row {
    const char* name;
    int picked;  // row chosen in the picker
  } rows[] = {{"the first of the two", 1}, {"the second of the two", 2}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    book b;
    const auto day = ledger_ui_testing::day;
    auto five_a = b.voucher(5, 1, "Žiro", day(2019, 3, 1));
    auto nine = b.voucher(9, 1, "Devet");
    auto five_b = b.voucher(5, 3, "Ura", day(2019, 4, 2));
    shown_list s(b.w());
    s.select(nine.recno);
    std::vector<QString> shown;
    when_open<trazitem>([&](trazitem* d) {
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8("upišite što želite pronaći"));
      d->broj()->setText("5");
      when_open<trazi2tem>([&](trazi2tem* p) {
        EXPECT_EQ(p->windowTitle(), QString("izbor"));
        for (int i = 0; i < p->popis()->count(); ++i) shown.push_back(p->popis()->item(i)->text());
        EXPECT_EQ(p->i(), 1);
        // `picked` counts from one and the widget's rows from zero, so 2 selects row 1, the
        // voucher of 2 April.
        p->popis()->setCurrentRow(c.picked - 1);
        press(p, "OK");
      });
      press(d, "OK");
    });
    s.key(Qt::Key_F3);
    // The number is right-aligned in ten characters, and the date tells apart two vouchers
    // numbered 5.
    EXPECT_EQ(shown, (std::vector<QString>{"         5 01.03.2019", "         5 02.04.2019"}));
    EXPECT_EQ(s.list.current_recno(), c.picked == 1 ? five_a.recno : five_b.recno);
    EXPECT_TRUE(s.messages.quiet()) << s.messages.all();
  }
}

TEST(trazitem, no_hit_says_so_and_keeps_the_search_which_shows_again_next_time) {
  book b;
  auto nine = b.voucher(9, 1, "Devet");
  auto three = b.voucher(3, 3, "Tri");
  shown_list s(b.w());
  when_open<trazitem>([&](trazitem* d) {
    EXPECT_EQ(d->broj()->text(), QString("0"));
    EXPECT_EQ(d->datum()->text(), QString(""));
    d->broj()->setText("42");
    press(d, "OK");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(s.messages.infos, (std::vector<std::string>{"Nema pronađenih."}));
    // The dialog stays open after a search without a match, so the handler has to close it itself.
    press(d, "X");
  });
  s.key(Qt::Key_F3);
  EXPECT_EQ(s.list.current_recno(), nine.recno);

  // One hit moves the list at once; under a restriction that hides it the
  // list stands on its first voucher.
  when_open<trazitem>([&](trazitem* d) {
    EXPECT_EQ(d->broj()->text(), QString("42"));
    d->broj()->setText("3");
    press(d, "OK");
  });
  s.key(Qt::Key_F3);
  EXPECT_EQ(s.list.current_recno(), three.recno);
  s.list.izaberi_vrstu(2);
  // The dialog still holds "3", so OK alone repeats the search. The list now shows kind 1 only,
  // and voucher 3 is of kind 3.
  when_open<trazitem>([&](trazitem* d) { press(d, "OK"); });
  s.key(Qt::Key_F3);
  EXPECT_EQ(s.list.current_recno(), nine.recno);
}
