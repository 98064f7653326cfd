/*
 * Follows one outgoing invoice from the voucher window into the list of unpaid invoices and back.
 * The "IRA" button opens the picker, the callback ticks invoice 12 and presses "upiši", and the
 * voucher then gets a line for each account stored on the invoice. The result is checked in the
 * grid, in the stored voucher and on the invoice itself. The window registration and the message
 * sink are set outside the window, so the test puts both back before it ends.
 */
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "app/ui/windows.h"
#include "invoices/fixture.h"
#include "invoices/placanje_ufa.h"
#include "invoices/ui/ktraziufa1.h"
#include "invoices/ui/register.h"
#include "ledger/grid.h"
#include "ledger/otvori.h"
#include "ledger/promet.h"
#include "ledger/ui/promet.h"
#include "ledger/ui/register3.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

using invoices_testing::amount;
using testing_support::message_recorder;
using testing_support::when_open;

TEST(ktraziifa1, ira_ticked_and_written_shows_the_receipts_in_the_grid) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  ws.settings.korsaldokir = platform::decimal(2);
  ws.settings.kortagpromet = platform::decimal(1);
  b.partner("7", "Kupac");
  const uint32_t k =
      b.invoice_kir({.knjiga = 1, .broj = 12, .svota = "150", .skom = "7", .brojifa = "12-1-1"},
                    "KI12");
  // Splits the 150 over two accounts, 100 on 1200 and 50 on 1210. This split is why one ticked
  // invoice must later give two voucher lines.
  ASSERT_TRUE(ws.tables.get("kir")
                  ->update(k,
                           [](platform::dbf::record& r) -> platform::status {
                             // All four setters run while the list is built; the loop then returns
                             // the first failure, which the ASSERT_TRUE around the update reports.
                             for (auto st : {r.set_text("racund1", "1200"),
                                             r.set_number("iznos1", amount("100")),
                                             r.set_text("racund2", "1210"),
                                             r.set_number("iznos2", amount("50"))})
                               if (!st.ok()) return st;
                             return {};
                           })
                  .ok());
  // A second unpaid invoice that is never ticked. It makes the picker show two rows, and the
  // voucher must end up with no line for it.
  b.invoice_kir({.knjiga = 1, .broj = 13, .svota = "40", .skom = "7"}, "KI13");
  auto h = b.voucher(1, 1);
  auto o = ledger::otvori(ws, h.recno);
  ASSERT_TRUE(o.ok());
  ledger::ui::promet w(ws, *o);
  message_recorder messages;
  w.set_messages(&messages);
  // This sink is not tied to the window `w`, and it points at a local recorder, so it has to be
  // reset to null before the test returns.
  ledger::ui::postavi_poruke_prometa(&messages, nullptr);
  invoices::ui::register_windows();
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));

  int rows = -1;
  QString title, proposed;
  // The picker class is ktraziufa1 for outgoing invoices too; the title and the "broj ifa" heading
  // show which kind it lists.
  when_open<invoices::ui::ktraziufa1>([&](invoices::ui::ktraziufa1* d) {
    title = d->windowTitle();
    auto* m = d->grid()->model();
    rows = m->rowCount();
    ASSERT_EQ(rows, 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "broj ifa");
    // Invoice 12 stands in the second row although it was entered first, so row 1 is the one to
    // tick.
    EXPECT_EQ(m->data(m->index(1, 1), Qt::DisplayRole).toString(), "12");
    EXPECT_EQ(m->data(m->index(1, 6), Qt::DisplayRole).toString(), "12-1-1");
    ASSERT_TRUE(m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // Lets the event loop run once the tick is set, before the proposed amount is read from column
    // 8.
    QTest::qWait(10);
    proposed = m->data(m->index(1, 8), Qt::DisplayRole).toString();
    testing_support::press(d, QString::fromUtf8("upiši"));
  });
  w.button("IRA")->click();
  QTest::qWait(10);
  app::ui::register_window("ktraziifa1", {});
  ledger::ui::postavi_poruke_prometa(nullptr, nullptr);
  // Checked after the picker has closed; had it never opened, `rows` would still be -1 and the
  // title empty.
  EXPECT_EQ(title, QString::fromUtf8("neplaćeni izlazni računi"));
  EXPECT_EQ(rows, 2);
  // Nothing has been paid yet, so the whole 150 is proposed.
  EXPECT_EQ(proposed, "150,00");
  EXPECT_TRUE(messages.quiet()) << messages.all();
  auto* m = w.grid()->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->data(m->index(0, ledger::indeks(ledger::stupac::racun)), Qt::DisplayRole).toString(),
            "1200");
  EXPECT_EQ(m->data(m->index(1, ledger::indeks(ledger::stupac::racun)), Qt::DisplayRole).toString(),
            "1210");
  // Read back from the tables, so the lines are known to be stored and not just shown in the grid.
  auto lines = ledger::read_voucher(ws, h.codedok);
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 2u);
  // Both parts land on the credit side, and 100 + 50 adds up to the 150 marked as paid on the
  // invoice.
  EXPECT_EQ((*lines)[0].potrazuje, amount("100"));
  EXPECT_EQ((*lines)[1].potrazuje, amount("50"));
  EXPECT_EQ((*lines)[1].ifaufa, 12);
  EXPECT_EQ(b.read_kir(k).placeno, amount("150"));
  w.done(QDialog::Rejected);
}
