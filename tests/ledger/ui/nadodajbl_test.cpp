/*
 * Takes documents from the tables of the "blagajna" folder into a voucher through the window's
 * keyboard. The fixture sets up an empty voucher and a folder with one document not yet posted.
 * One test goes the whole way from the posting grid through the import window and confirms with
 * F10. The other starts at the import window and leaves with Esc. Both then read the voucher back
 * from the tables, so they check what was stored and not just what was shown.
 */
#include "ledger/ui/nadodajbl.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "../sibling_fixture.h"
#include "ledger/promet.h"
#include "ledger/ui/promet.h"
#include "ledger/ui/register.h"
#include "ledger/ui/umetni.h"
#include "ui_support.h"

using ledger_ui_testing::book;
using ledger_ui_testing::posting_grid;
using ledger_ui_testing::recorder;

namespace {

struct desk {
  book b;
  ledger::tem h;
  desk() {
    auto& ws = b.w();
    const platform::date d = *platform::date::from_ymd(2026, 3, 1);
    h = b.voucher(1, 1, "opis", d);
    const std::string dir = b.dir.file("bl");
    ws.settings.korputbl = dir;
    ws.settings.korracblagajna = "11311";
    // The document is dated 2 March and the voucher 1 March. The period offered at first, 1 March
    // to 1 March, would miss it, so the test has to move the end date.
    sibling_testing::make(
        dir + "/kur.dbf", sibling_testing::blagajna_fields("kur"),
        R"([{"codekur": "U1", "brojkur": 1, "datumufa": "2026-03-02", "knjizeno": false,
             "racunp1": "63611", "iznos1": 40}])");
    // No documents here, so the lines taken over can come from kur alone.
    sibling_testing::make(dir + "/kir.dbf", sibling_testing::blagajna_fields("kir"), "[]");
  }
};

}  // namespace

TEST(nadodajbl_window, ok_from_the_keyboard_takes_the_period_and_closes_both_windows) {
  desk f;
  auto& ws = f.b.w();
  ledger::ui::declare_windows(ws.windows);
  recorder messages;
  auto g = posting_grid(ws, f.h, messages);
  bool seen = false;
  // The callbacks are nested as the windows are: the outer one is set before "umetni" is clicked,
  // the inner one before "blagajna " is clicked inside that window.
  ledger_ui_testing::when_open<ledger::ui::umetni>([&](ledger::ui::umetni* w) {
    ledger_ui_testing::when_open<ledger::ui::nadodajbl>([&](ledger::ui::nadodajbl* d) {
      seen = true;
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8("nadodaj blagajnu"));
      // A voucher without postings: both ends are its date.
      EXPECT_EQ(d->od()->text(), QString("01.03.2026"));
      EXPECT_EQ(d->do_()->text(), QString("01.03.2026"));
      d->do_()->setFocus();
      // The box already holds a date, and selecting it makes the typing replace it.
      d->do_()->selectAll();
      QTest::keyClicks(d->do_(), "31.03.2026");
      QTest::keyClick(d, Qt::Key_F10);
    });
    w->button("blagajna ")->click();
  });
  g->button("umetni")->click();
  // Lets the event loop run for a moment, so that work queued while the windows were closing is
  // done before the checks.
  QTest::qWait(5);
  EXPECT_TRUE(seen);
  EXPECT_EQ(ws.period.datdo, *platform::date::from_ymd(2026, 3, 31));
  EXPECT_TRUE(messages.quiet());
  auto lines = ledger::read_voucher(ws, f.h.codedok);
  ASSERT_TRUE(lines.ok());
  // One document gives two lines: its own, which carries the code U1, and the counter line on
  // account 11311 from the settings.
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].codebl, "U1");
  EXPECT_EQ((*lines)[1].racun, "11311");
  // The grid behind the windows must show the new lines without being opened again.
  EXPECT_EQ(g->grid()->model()->rowCount(), 2);
}

TEST(nadodajbl_window, esc_writes_nothing_and_leaves_the_import_window_open) {
  desk f;
  auto& ws = f.b.w();
  auto o = ledger::otvori(ws, f.h.recno);
  ASSERT_TRUE(o.ok());
  // The import window is built directly here, so the test fills in the context with the opened
  // voucher itself.
  ledger::ui::kontekst_prometa k;
  k.temeljnica = *o;
  recorder m;
  ledger::ui::umetni window(ws, k, m);
  window.show();
  ledger_ui_testing::when_open<ledger::ui::nadodajbl>(
      [&](ledger::ui::nadodajbl* d) { QTest::keyClick(d, Qt::Key_Escape); });
  window.button("blagajna ")->click();
  EXPECT_TRUE(window.isVisible());
  auto lines = ledger::read_voucher(ws, f.h.codedok);
  ASSERT_TRUE(lines.ok());
  // Only the blank first line the opened voucher got.
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_TRUE((*lines)[0].codebl.empty());
  // The source document keeps its mark of not being posted, so it can still be taken over later.
  EXPECT_EQ(sibling_testing::value(sibling_testing::dump(f.b.dir.file("bl") + "/kur.dbf")[0],
                                   "knjizeno"),
            "F");
  window.close();
}
