// The partner cards as the user works them: the main menu opens the
// selection window, "dalje" (F10) opens the list, the order and the ticks
// change it, "piši" and "rekapitulacija" write and open their pages, Esc
// closes both windows.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "app/menu.h"
#include "ledger/ui/karticedobavljaca.h"
#include "ledger/ui/kkomi.h"
#include "ledger/ui/register.h"
#include "ui_support.h"

using namespace ledger_ui_testing;

namespace {

// Two partners with one credit each on account 2200: 100 for partner 7 and 30 for partner 12. The
// codes have different lengths, so ordering them as text and as numbers gives different results.
struct partners_book : book {
  partners_book() {
    ledger::ui::declare_windows(ws->windows);
    for (auto [code, name] : {std::pair{"7", "Sedmi"}, std::pair{"12", "Dvanaesti"}}) {
      auto t = ws->tables.get("kom");
      auto r = t->blank();
      EXPECT_TRUE(r.set_text("skom", code).ok());
      EXPECT_TRUE(r.set_text("komitent", name).ok());
      EXPECT_TRUE(t->append(r).ok());
    }
    ws->settings.korgodina = "2019";
    const std::string v = voucher(1, 1).codedok;
    for (auto [code, credit] : {std::pair{"7", "100"}, std::pair{"12", "30"}}) {
      // posting() takes no partner, so the code is written afterwards into the record whose number
      // it returned.
      const uint32_t n = posting(v, "2200", "0", credit, day(2019, 3, 1));
      EXPECT_TRUE(
          ws->tables.promet()
              .update_where([&](const platform::dbf::record_view& r) { return r.recno() == n; },
                            [&](platform::dbf::record& r) { return r.set_text("skom", code); })
              .ok());
    }
  }
};

}  // namespace

TEST(karticedobavljaca_window, the_main_menu_opens_it_and_esc_closes_it) {
  partners_book b;
  const app::window_opener* open = b.w().windows.opener("karticedobavljaca");
  ASSERT_NE(open, nullptr);
  (void)app::prepare(b.w(), "karticedobavljaca");
  // The fixture gives just the year 2019. The start date comes from prepare and is the day of the
  // two postings.
  EXPECT_EQ(b.w().settings.korkomidatod, day(2019, 3, 1));
  bool seen = false;
  // Looks for the exact window type, so another dialog opening under this name would leave seen
  // false.
  when_open<ledger::ui::karticedobavljaca>([&](ledger::ui::karticedobavljaca* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), "kartice komitenata");
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  (*open)(nullptr, b.w());
  EXPECT_TRUE(seen);
}

// The list opens from within the first window, so its whole course is in the callback. The pages
// it wrote are read after both calls have returned.
TEST(karticedobavljaca_window, dalje_opens_the_list_that_writes_the_cards_and_balances) {
  partners_book b;
  (void)app::prepare(b.w(), "karticedobavljaca");
  // Set after prepare and before the window is built, so prepare cannot replace these values.
  b.w().settings.kork3 = platform::decimal(2);
  b.w().settings.korpork3 = platform::decimal(1);
  recorder messages;
  testing_support::recording_viewer opened;
  ledger::ui::karticedobavljaca w(b.w(), messages, opened);
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  bool list_seen = false;
  when_open<ledger::ui::kkomi>([&](ledger::ui::kkomi* k) {
    list_seen = true;
    // Must hold before the rows are read by index below.
    ASSERT_EQ(k->popis().redovi.size(), 2u);
    EXPECT_EQ(k->popis().redovi[0].skom, "12");  // the code as text
    // Order 2 brings partner 7 to the top. Row 0 is then 7, and that is the row the space bar
    // works on next.
    k->poredaj(2);
    EXPECT_EQ(k->popis().redovi[0].skom, "7");
    // The space bar takes the tick of the current row off.
    k->grid()->setFocus();
    k->grid()->setCurrentIndex(k->grid()->model()->index(0, 1));
    QTest::keyClick(k->grid(), Qt::Key_Space);
    // The summary is written before the cards, and the list of opened pages further down expects
    // them in this order.
    press(k, "rekapitulacija");
    EXPECT_FALSE(k->popis().redovi[0].dali);
    // F10 writes the cards and leaves the list open, so Esc still has a window to close.
    QTest::keyClick(k, Qt::Key_F10);
    QTest::keyClick(k, Qt::Key_Escape);
    EXPECT_FALSE(k->isVisible());
  });
  // The key press returns after the list has closed, which is why list_seen can be read straight
  // away.
  QTest::keyClick(&w, Qt::Key_F10);
  EXPECT_TRUE(list_seen);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_EQ(opened.opened, (std::vector<std::string>{b.dir.path() + "/komitenti_rekap.html",
                                                     b.dir.path() + "/komitenti.html"}));
  auto recap = b.w().env().read_file(b.dir.path() + "/komitenti_rekap.html");
  ASSERT_TRUE(recap.ok());
  // The balance is debit less credit, so a credit of 30 with no debit reads -30,00. The 100 of
  // partner 7 would read -100,00 and must not appear.
  EXPECT_NE(recap->find("-30,00"), std::string::npos);
  EXPECT_EQ(recap->find("-100,00"), std::string::npos) << "7 was unticked";
  auto cards = b.w().env().read_file(b.dir.path() + "/komitenti.html");
  ASSERT_TRUE(cards.ok());
  // The cards must respect the same ticks as the summary: 12 has a card, 7 has none.
  EXPECT_NE(cards->find("12 - Dvanaesti"), std::string::npos);
  EXPECT_EQ(cards->find("7 - Sedmi"), std::string::npos);
  w.close();
}
