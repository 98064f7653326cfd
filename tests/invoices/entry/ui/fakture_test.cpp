#include "invoices/entry/ui/fakture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ui/entry_grid.h"
#include "app/ui/verudidiv_.h"
#include "invoices/books/fakture.h"
#include "invoices/ui/kir.h"
#include "invoices/ui/register.h"
#include "support/dataset_fixture.h"
#include "support/grid_typing.h"
#include "support/log_reading.h"
#include "support/menu_login.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::cell;
using testing_support::message_recorder;
using testing_support::type;
using testing_support::when_open;

// The book's "fakturiranje" on an invoice of 62,50 without lines: the
// window starts with one empty line and the warning; two lines typed cell
// by cell (3 × 10 at 25 % and 1 × 20 at 25 %) bring the total to the
// invoice amount and the warning goes; F7 answered "X" keeps the line; Esc
// closes, and only lines with a total stay.
TEST(fakture_window, two_lines_typed_from_the_book_match_the_invoice_amount) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korgodina = "2019";
  ws.settings.korvrstakir = 1;
  ws.settings.korobveznikpdv = true;
  ws.settings.korpostopdv = platform::decimal(25);
  ws.settings.korupizdug = false;
  testing_support::add_only_user(ws, "lozinka");
  {
    auto r = ws.tables.kir().table()->blank();
    ASSERT_TRUE(r.set_text("codekir", "R1-1").ok());
    ASSERT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
    ASSERT_TRUE(r.set_number("brojkir", platform::decimal(1)).ok());
    ASSERT_TRUE(r.set_number("svotaifa", amount("62.50")).ok());
    ASSERT_TRUE(r.set_text("skom", "7").ok());
    ASSERT_TRUE(ws.tables.kir().insert(r).ok());
  }
  invoices::ui::declare_windows(ws.windows);
  app::ui::verudidiv_ menu(ws);
  message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());

  bool seen = false;
  std::vector<std::string> questions;
  when_open<invoices::ui::kir>([&](invoices::ui::kir* book) {
    when_open<invoices::ui::fakture>([&](invoices::ui::fakture* w) {
      seen = true;
      EXPECT_EQ(w->windowTitle(), QString::fromUtf8("izlazni račun"));
      w->pitaj = [&](const std::string& q) {
        questions.push_back(q);
        return std::string("X");
      };
      QTableView* g = w->grid();
      // The window opens in the grid, so the first keys type a line.
      EXPECT_EQ(w->focusWidget(), g);
      ASSERT_EQ(g->model()->columnCount(), 7);  // a VAT payer sees both VAT columns
      ASSERT_EQ(w->rows().size(), 1u);
      EXPECT_TRUE(w->warning()->isVisible());
      EXPECT_EQ(w->warning()->text(),
                QString::fromUtf8("Iznos za naplatu ne odgovara iznosu fakture"));

      type(g, 0, 0, "Olovka");
      type(g, 0, 1, "kom");
      type(g, 0, 2, "3");
      type(g, 0, 3, "10");
      type(g, 0, 4, "25");
      EXPECT_EQ(cell(g, 0, 5), QString("12,50000"));
      EXPECT_EQ(cell(g, 0, 6), QString("37,50"));
      // Down from the last line adds an empty one.
      QTest::keyClick(g, Qt::Key_Down);
      QTest::qWait(5);
      ASSERT_EQ(w->rows().size(), 2u);
      EXPECT_EQ(g->currentIndex().row(), 1);
      type(g, 1, 0, "Papir");
      type(g, 1, 2, "1");
      type(g, 1, 6, "25");  // the total split at the default rate
      EXPECT_EQ(cell(g, 1, 3), QString("20,00000"));
      EXPECT_TRUE(w->warning()->isVisible());
      QTest::keyClick(g, Qt::Key_Up);
      QTest::qWait(5);
      EXPECT_EQ(w->total_label()->text(), QString("62,50"));
      EXPECT_FALSE(w->warning()->isVisible());

      // F7 answered "X": the line stays.
      QTest::keyClick(w, Qt::Key_F7);
      EXPECT_EQ(questions, std::vector<std::string>{"Zaista želite poništiti stavku?"});
      EXPECT_EQ(w->rows().size(), 2u);
      QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(book->button("fakturiranje"), Qt::LeftButton);
    QTest::keyClick(book, Qt::Key_Escape);
  });
  QTest::mouseClick(menu.button("kir"), Qt::LeftButton);
  EXPECT_TRUE(seen);

  auto lines = invoices::linije_racuna(ws, "R1-1");
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].stavka.naziv.substr(0, 6), "Olovka");
  EXPECT_EQ((*lines)[0].stavka.iznosi.zanaplatu, amount("37.50"));
  EXPECT_EQ((*lines)[1].stavka.iznosi.cijena, amount("25"));
  EXPECT_EQ((*lines)[0].rb, static_cast<int64_t>((*lines)[0].recno) * 1000);
  const std::string log = testing_support::todays_log(ws.program_dir());
  EXPECT_NE(log.find("FAKTURE.Grid"), std::string::npos) << log;
  EXPECT_NE(log.find("KIR.FAKTURIRANJE"), std::string::npos) << log;
  EXPECT_EQ(log.find("FAKTURE.BRIŠI"), std::string::npos);
}
