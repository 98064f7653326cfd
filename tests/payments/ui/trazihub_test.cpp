/*
 * Checks that the HUB button of the voucher window posts a payment batch into the voucher's grid.
 * The fixture fills the tables so that one batch leads to one order and, through invoice number
 * 45, to one invoice with two supplier amounts, then opens the window on a voucher holding a
 * single line. The tests click the hidden button, answer the picker from a handler set beforehand,
 * and read the result from the grid and the message recorder.
 */
#include "payments/ui/trazihub.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "../../ledger/ui/ui_support.h"
#include "ledger/columns.h"
#include "ledger/ui/promet.h"
#include "ledger/ui/register.h"
#include "payments/ui/register.h"
#include "payments/ui/trazi2vrk.h"

using ledger_ui_testing::amount;
using ledger_ui_testing::book;
using ledger_ui_testing::recorder;

namespace {

// Invoice 45 with supplier lines of 100,00 and 25,00, paid by the one
// order of batch "SERIJA01" (125,00), and a voucher holding one line.
struct hub_grid {
  // Members are destroyed in reverse order, so the window goes first, while the workspace in b and
  // the recorder it points to still exist.
  book b;
  ledger::tem h;
  recorder messages;
  std::unique_ptr<ledger::ui::promet> w;

  explicit hub_grid(bool locked = false) {
    auto& ws = b.w();
    ledger::ui::declare_windows(ws.windows);
    // The button in the ledger window brings up a payments dialog, so the windows of both are
    // declared.
    payments::ui::declare_windows(ws.windows);
    auto add = [&](const char* alias, auto fill) {
      auto t = ws.tables.get(alias);
      auto r = t->blank();
      fill(r);
      ASSERT_TRUE(t->append(r).ok()) << alias;
    };
    add("kur", [](platform::dbf::record& r) {
      for (auto st : {r.set_text("codekur", "KHUB"), r.set_number("brojkur", platform::decimal(45)),
                      r.set_number("vrstakur", platform::decimal(1)), r.set_text("racunp1", "2200"),
                      r.set_number("iznos1", amount("100")), r.set_text("racunp2", "2210"),
                      r.set_number("iznos2", amount("25"))})
        ASSERT_TRUE(st.ok());
    });
    add("vrk", [&](platform::dbf::record& r) {
      for (auto st : {r.set_date("datum", ws.env().now().day), r.set_text("opis", "plaće"),
                      r.set_text("tip", "SERIJA01")})
        ASSERT_TRUE(st.ok());
    });
    add("virman", [](platform::dbf::record& r) {
      for (auto st : {r.set_text("tip", "SERIJA01"), r.set_number("brojkur", platform::decimal(45)),
                      r.set_number("iznos", amount("125"))})
        ASSERT_TRUE(st.ok());
    });
    h = b.voucher(1, 1);
    b.posting(h.codedok, "4000", "10", "0");
    if (locked) {
      // The lock is stored before otvori() reads the voucher, so the window opens on it already
      // locked. EXPECT stands here because ASSERT cannot be used directly in a constructor.
      EXPECT_TRUE(ws.tables.get("tem")
                      ->update(h.recno, [](auto& r) { return r.set_flag("lokot", true); })
                      .ok());
    }
    auto o = ledger::otvori(ws, h.recno);
    EXPECT_TRUE(o.ok());
    w = std::make_unique<ledger::ui::promet>(ws, *o);
    w->set_messages(&messages);
    w->show();
    EXPECT_TRUE(testing_support::wait_active(w.get()));
  }

  QString cell(int row, ledger::stupac c) {
    auto* m = w->grid()->model();
    return m->data(m->index(row, ledger::indeks(c)), Qt::DisplayRole).toString();
  }
};

}  // namespace

TEST(trazihub_ui, the_hidden_hub_posts_the_batch_chosen_into_the_grid) {
  hub_grid g;
  ASSERT_NE(g.w->button("HUB"), nullptr);
  EXPECT_FALSE(g.w->button("HUB")->isVisible());
  QStringList rows;
  testing_support::when_open<payments::ui::trazi2vrk>([&](payments::ui::trazi2vrk* d) {
    EXPECT_EQ(d->windowTitle(), QString("izbor"));
    for (int i = 0; i < d->popis()->count(); ++i) rows << d->popis()->item(i)->text();
    QTest::keyClick(d->popis(), Qt::Key_Return);
  });
  // click() works on a hidden button, which a mouse could not reach; the wait then lets pending
  // events run.
  g.w->button("HUB")->click();
  QTest::qWait(5);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0].endsWith(QString::fromUtf8(" plaće"))) << rows[0].toStdString();
  // The voucher's own line stays in row 0; the invoice's 100 and 25 follow as rows 1 and 2,
  // together the 125 of the order.
  ASSERT_EQ(g.w->grid()->model()->rowCount(), 3);
  EXPECT_EQ(g.cell(1, ledger::stupac::racun), QString("2200"));
  EXPECT_EQ(g.cell(1, ledger::stupac::duguje), QString("100,00"));
  EXPECT_EQ(g.cell(2, ledger::stupac::racun), QString("2210"));
  EXPECT_EQ(g.cell(2, ledger::stupac::duguje), QString("25,00"));
  EXPECT_TRUE(g.messages.quiet());
}

TEST(trazihub_ui, esc_in_the_picker_or_a_locked_voucher_posts_nothing) {
  {
    hub_grid g;
    testing_support::when_open<payments::ui::trazi2vrk>(
        [&](payments::ui::trazi2vrk* d) { QTest::keyClick(d, Qt::Key_Escape); });
    g.w->button("HUB")->click();
    QTest::qWait(5);
    EXPECT_EQ(g.w->grid()->model()->rowCount(), 1);
    EXPECT_TRUE(g.messages.quiet());
  }
  {
    // No picker handler is set here: the lock has to be reported without the picker being
    // answered.
    hub_grid g(true);
    g.w->button("HUB")->click();
    QTest::qWait(5);
    EXPECT_EQ(g.w->grid()->model()->rowCount(), 1);
    ASSERT_EQ(g.messages.infos.size(), 1u);
    EXPECT_EQ(g.messages.infos[0], "Temeljnica je zaključana");
  }
}
