/*
 * Drives the offer windows by clicks and keys from the main menu down to the lines grid, then
 * reads the outcome back from the tables and the day's log. Each window is handled inside the
 * handler of the one that opened it, so the checks nest as the windows do. A handler has to be set
 * with when_open before the click or key that brings its window up. The handlers share the
 * workspace, the new offer's key and a flag that the innermost window was reached.
 */
#include "invoices/offers/ui/kpo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ui/entry_grid.h"
#include "app/ui/verudidiv_.h"
#include "invoices/books/fakture.h"
#include "invoices/offers/ponude.h"
#include "invoices/offers/ui/novikpo.h"
#include "invoices/offers/ui/ponude.h"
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

namespace {

// The first button whose caption matches wins; the caption is read as UTF-8, so Croatian letters
// compare correctly. Without a match the test is marked failed but keeps running, and the caller
// gets null.
QPushButton* button(QWidget* w, const char* caption) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(caption)) return b;
  ADD_FAILURE() << "no button " << caption;
  return nullptr;
}

}  // namespace

// The main menu's "ponude" opens the list; "novi" proposes the next number,
// "OK" stores the offer and opens its lines; a line typed there (2 × 50 at
// 25 %) makes the list's total 250,00 when the lines close; the tick
// "predračun" in the list is stored at once and keeps the number.
TEST(kpo_window, a_new_offer_with_one_line_from_the_main_menu) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korobveznikpdv = true;
  ws.settings.korpostopdv = platform::decimal(25);
  testing_support::add_only_user(ws, "lozinka");
  {
    // This stored offer, number 6, makes 7 the next number for an offer, while the pro-forma
    // invoices have none yet and start at 1. It is also the second row counted in the list later.
    auto t = ws.tables.get("kpo");
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("codekir", "STARA").ok());
    ASSERT_TRUE(r.set_text("brojifa", "6").ok());
    ASSERT_TRUE(t->append(r).ok());
  }
  invoices::ui::declare_windows(ws.windows);
  app::ui::verudidiv_ menu(ws);
  message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());

  // Checked after the menu click: if the lines window never opened, its nested checks would be
  // skipped and nothing else would say so.
  bool lines_seen = false;
  std::string key;
  when_open<invoices::ui::kpo>([&](invoices::ui::kpo* list) {
    EXPECT_EQ(list->windowTitle(), QString("ponude"));
    when_open<invoices::ui::novikpo>([&](invoices::ui::novikpo* d) {
      EXPECT_EQ(d->windowTitle(), QString("nova ponuda"));
      EXPECT_EQ(d->broj()->text(), QString("7"));
      // Ticking "predračun" numbers it among the pro-forma invoices.
      d->predracun()->click();
      EXPECT_EQ(d->broj()->text(), QString("1"));
      d->predracun()->click();
      EXPECT_EQ(d->broj()->text(), QString("7"));
      // Kept from the dialog because the row in kpo, its lines and the log entry are all looked up
      // by it after the windows have closed.
      key = d->ponuda().codekir;
      when_open<invoices::ui::ponude>([&](invoices::ui::ponude* w) {
        lines_seen = true;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("ponuda / predračun"));
        QTableView* g = w->grid();
        ASSERT_EQ(g->model()->columnCount(), 7);
        ASSERT_EQ(w->rows().size(), 1u);
        // Net 2 × 100 = 200, plus 25 % VAT of 50, gives the 250,00 expected in column 6.
        type(g, 0, 0, "Stolica");
        type(g, 0, 1, "kom");
        type(g, 0, 2, "2");
        type(g, 0, 3, "100");
        type(g, 0, 4, "25");
        EXPECT_EQ(cell(g, 0, 6), QString("250,00"));
        // Leaving the cell and letting the event loop run for a moment lets pending updates finish
        // before the total label is read.
        QTest::keyClick(g, Qt::Key_Up);
        QTest::qWait(5);
        EXPECT_EQ(w->total_label()->text(), QString("250,00"));
        QTest::keyClick(w, Qt::Key_Escape);
      });
      QTest::keyClick(d, Qt::Key_F10);
    });
    QTest::mouseClick(button(list, "novi"), Qt::LeftButton);
    QTableView* g = list->grid();
    ASSERT_EQ(g->model()->rowCount(), 2);
    // The new offer is current, with its total.
    const int row = g->currentIndex().row();
    EXPECT_EQ(cell(g, row, 3), QString("7"));
    EXPECT_EQ(cell(g, row, 5), QString("250,00"));
    // The tick is stored at once, the number kept.
    const QModelIndex tick = g->model()->index(row, 4);
    // Goes through the model with the check-state role, as a click on the tick would, and must be
    // accepted there.
    ASSERT_TRUE(g->model()->setData(tick, Qt::Checked, Qt::CheckStateRole));
    QTest::keyClick(list, Qt::Key_Escape);
  });
  QTest::mouseClick(menu.button("kpo"), Qt::LeftButton);
  EXPECT_TRUE(lines_seen);

  auto recno = invoices::ponuda_s_kljucem(ws, key);
  ASSERT_TRUE(recno.ok());
  // The lookup can succeed and still give 0, which is no record, since dbf records count from 1.
  ASSERT_NE(*recno, 0u);
  auto p = invoices::procitaj_ponudu(ws, *recno);
  ASSERT_TRUE(p.ok());
  EXPECT_TRUE(p->predracun);
  // Still 7, although the same tick in the new-offer dialog changed the proposed number to 1.
  EXPECT_EQ(p->k.brojifa, "7");
  auto lines = invoices::linije_racuna(ws, key, "ponude");
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 1u);
  // The stored price includes VAT: the typed 100 plus 25 %.
  EXPECT_EQ((*lines)[0].stavka.iznosi.cijena, amount("125"));
  const std::string log = testing_support::todays_log(ws.program_dir());
  EXPECT_NE(log.find("ulazim u PONUDE"), std::string::npos) << log;
  EXPECT_NE(log.find("KPO.NOVI " + key), std::string::npos);
  EXPECT_NE(log.find("PONUDE.Grid"), std::string::npos);
}
