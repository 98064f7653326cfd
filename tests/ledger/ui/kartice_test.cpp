// The card windows as the user works them: the main menu opens each, the
// boxes and ticks change the working values and settings, F10 and "piši"
// write and open the page, Esc closes, and the account list's buttons tick
// and move as they say.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTableView>
#include <QTest>

#include "app/menu.h"
#include "app/ui/bound_controls.h"
#include "app/ui/selection_grid.h"
#include "ledger/ui/k1gax.h"
#include "ledger/priprema.h"
#include "ledger/ui/kontokartice.h"
#include "ledger/ui/kontokarticecl.h"
#include "ledger/ui/register.h"
#include "ui_support.h"

using namespace ledger_ui_testing;

namespace {

using testing_support::recording_viewer;

// A book with three accounts, one partner and four postings on a single voucher. The debits of
// 100, 40 and 7 equal the credit of 147, so the voucher balances. The units differ on purpose, so
// that a range of units can split one account.
struct cards_book : book {
  cards_book() {
    ledger::ui::declare_windows(ws->windows);
    // Appends one record to the named table, setting the given fields as text and leaving the rest
    // blank.
    auto add = [&](const char* alias,
                   std::initializer_list<std::pair<const char*, std::string>> fields) {
      auto t = ws->tables.get(alias);
      auto r = t->blank();
      for (const auto& [f, v] : fields) EXPECT_TRUE(r.set_text(f, v).ok()) << f;
      EXPECT_TRUE(t->append(r).ok());
    };
    add("kpl", {{"racun", "4001"}, {"imerac", "Plaće"}});
    add("kpl", {{"racun", "4002"}, {"imerac", "Naknade"}});
    add("kpl", {{"racun", "1200"}, {"imerac", "Kupci"}});
    add("kom", {{"skom", "1"}, {"komitent", "Kupac"}, {"fax", "GAX"}});
    ws->settings.korime1 = "Škola";
    ws->settings.korkontokupci = "1200";
    const std::string v = voucher(1, 1).codedok;
    // Sets the unit and partner of a posting already written, found by the record number that
    // posting() gives back. The lambda also makes ASSERT_TRUE possible, which cannot return out of
    // a constructor. A failure leaves just the lambda.
    auto unit = [&](uint32_t recno, const char* soje, const char* skom = "") {
      ASSERT_TRUE(ws->tables.promet()
                      .update_where([&](const platform::dbf::record_view& r) { return r.recno() == recno; },
                                    [&](platform::dbf::record& r) {
                                      // The partner is set after the unit was accepted, and the
                                      // first status that fails is the one handed on.
                                      auto st = r.set_text("soje", soje);
                                      return st.ok() ? r.set_text("skom", skom) : st;
                                    })
                      .ok());
    };
    // Account 4001 has one posting in unit 3 and one in unit 10. Units compare as text, so "10"
    // comes before "3" and a range starting at "3" leaves the 40 out.
    unit(posting(v, "4001", "100", "0", day(2019, 3, 1)), "3");
    unit(posting(v, "4001", "40", "0", day(2019, 3, 2)), "10");
    unit(posting(v, "4002", "7", "0", day(2019, 3, 3)), "3");
    unit(posting(v, "1200", "0", "147", day(2019, 3, 4)), "", "1");
  }
};

}  // namespace

// Goes through the registered openers, as the menu does, so a window missing from the declarations
// fails here by name.
TEST(kartice_windows, the_main_menu_opens_each_card_window) {
  cards_book b;
  for (const char* name : {"kontokarticecl", "kontokartice", "k1gax"}) {
    SCOPED_TRACE(name);
    const app::window_opener* open = b.w().windows.opener(name);
    ASSERT_NE(open, nullptr);
    // The turnover window is opened without the prepare step that the other two go through first.
    if (std::string(name) != "k1gax") (void)app::prepare(b.w(), name);
    bool seen = false;
    // The callback has to be set before the opener is called, because the window is shown and
    // closed within that call.
    when_open<QDialog>([&](QDialog* d) {
      seen = true;
      // Esc closes, as the close box does.
      QTest::keyClick(d, Qt::Key_Escape);
      EXPECT_FALSE(d->isVisible());
    });
    (*open)(nullptr, b.w());
    // Without this check a window that never appeared would pass, as the expectations in the
    // callback would not have run.
    EXPECT_TRUE(seen);
  }
}

// Prints twice from one window, first a range of units and then with the tick on, and last tries a
// wrong date. The viewer's list grows through the whole test, so its size is 1, then 2, and stays
// 2 after the refusal.
TEST(kartice_windows, the_account_cards_window_prints_the_unit_range_and_layout_chosen) {
  cards_book b;
  (void)app::prepare(b.w(), "kontokarticecl");
  recorder messages;
  recording_viewer opened;
  ledger::ui::kontokarticecl w(b.w(), messages, opened);
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  EXPECT_EQ(w.windowTitle(), "ispis");
  EXPECT_EQ(w.datod()->text().toStdString(), day(2019, 3, 1).to_string());
  w.sojeod()->setFocus();
  QTest::keyClicks(w.sojeod(), "3");
  // The working value follows the typing while the box still has the focus.
  EXPECT_EQ(w.jedinice().sojeod, "3");
  w.datdo()->clear();
  QTest::keyClick(&w, Qt::Key_F10);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened[0], b.dir.path() + "/kartice.html");
  // The empty box shows the far date the open end was given.
  EXPECT_EQ(w.datdo()->text().toStdString(), day(9009, 12, 31).to_string());
  auto plaće = b.w().env().read_file(b.dir.path() + "/4001.html");
  ASSERT_TRUE(plaće.ok());
  // The 100 belongs to unit 3 and is on the card of 4001. The 40 on the same account belongs to
  // unit 10 and must be missing.
  EXPECT_NE(plaće->find("100,00"), std::string::npos);
  EXPECT_EQ(plaće->find("40,00"), std::string::npos) << "unit 10 lies below 3";

  // The tick sets the setting at once, and the next print goes to karticesve.html in place of
  // kartice.html.
  w.sve()->click();
  EXPECT_TRUE(b.w().settings.korsvekartice);
  press(&w, QString::fromUtf8("piši"));
  ASSERT_EQ(opened.opened.size(), 2u);
  EXPECT_EQ(opened.opened[1], b.dir.path() + "/karticesve.html");
  EXPECT_TRUE(w.isVisible()) << "the window stays open for another print";

  // A date that is none is refused and nothing is written.
  w.datod()->setText("31.02.2019");
  press(&w, QString::fromUtf8("piši"));
  EXPECT_EQ(messages.stops, (std::vector<std::string>{"Neispravan datum."}));
  EXPECT_EQ(opened.opened.size(), 2u);
  w.close();
}

// Follows the ticks through the class buttons, the space bar and the printed page. The state
// carries over from step to step, so the order of the calls matters.
TEST(kartice_windows, the_class_buttons_tick_and_move_the_account_list) {
  cards_book b;
  // The units the menu's button builds, kept here as the ledger's
  // declaration keeps them for its window.
  app::selection jedinice;
  // The new declaration takes the place of the one the fixture registered. Its callback holds
  // jedinice by reference, so the selection must live for as long as prepare can be called. The
  // window below is given the same object.
  b.w().windows.replace({.name = "kontokartice",
                         .log_name = "KONTO KARTICE PO POZICIJAMA",
                         .prepare = [&jedinice](app::workspace& ws, app::preparing& p) {
                           ledger::pripremi_kontokartice(ws, p, jedinice);
                         }});
  (void)app::prepare(b.w(), "kontokartice");
  recorder messages;
  recording_viewer opened;
  ledger::ui::kontokartice w(b.w(), messages, opened, jedinice);
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  EXPECT_EQ(w.windowTitle(), "konto kartice");
  auto* model = w.model_racuna();
  // The accounts were added as 4001, 4002, 1200 and are listed as 1200, 4001, 4002. The row
  // numbers used below rest on that order.
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "1200");
  EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString(), "Kupci");
  // Gives one sign per account in list order, "+" for ticked. It reads the rows in the workspace
  // and not the model, so it shows that the window changes the shared state.
  auto ticks = [&] {
    std::string out;
    for (const auto& r : b.w().iis.rows) out += r.dali ? '+' : '-';
    return out;
  };
  // With -1 the change applies to all three accounts, and the first row becomes current.
  w.oznaci(-1, false);
  EXPECT_EQ(ticks(), "---");
  EXPECT_EQ(w.racuni()->currentIndex().row(), 0);
  EXPECT_EQ(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
  // Class 4 takes in 4001 and 4002, so 1200 keeps its state and the current row moves to the first
  // account of the class, row 1.
  w.oznaci(4, true);
  EXPECT_EQ(ticks(), "-++");
  EXPECT_EQ(w.racuni()->currentIndex().row(), 1);
  EXPECT_EQ(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(),
            QColor(222, 255, 222));
  // The tick cell takes the space bar.
  w.racuni()->setFocus();
  // Column 0 holds the tick. Row 2 is 4002, so the space bar turns "-++" into "-+-" and one
  // account is left to print.
  w.racuni()->setCurrentIndex(model->index(2, 0));
  QTest::keyClick(w.racuni(), Qt::Key_Space);
  EXPECT_EQ(ticks(), "-+-");
  press(&w, QString::fromUtf8("piši"));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(opened.opened.size(), 1u);
  auto page = b.w().env().read_file(b.dir.path() + "/kartice.html");
  // The page has to follow the tick taken off by hand and not the class button pressed before it.
  EXPECT_NE(page->find("4001"), std::string::npos);
  EXPECT_EQ(page->find("4002"), std::string::npos);
  // Unticking the last ticked class leaves no current row.
  w.oznaci(4, false);
  EXPECT_EQ(ticks(), "---");
  EXPECT_FALSE(w.racuni()->currentIndex().isValid());
  w.close();
}

TEST(kartice_windows, the_turnover_window_bears_the_firm_and_prints_from_the_keyboard) {
  cards_book b;
  // This test does not call prepare, so it sets the period itself. The month covers the dates of
  // the four postings.
  b.w().period.datod = day(2019, 3, 1);
  b.w().period.datdo = day(2019, 3, 31);
  recorder messages;
  recording_viewer opened;
  ledger::ui::k1gax w(b.w(), messages, opened);
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  // The title is put together from the firm's name in the settings, "Škola", and the word
  // "stanje".
  EXPECT_EQ(w.windowTitle().toStdString(), "Škola stanje");
  // Enter moves from box to box and then to "piši", which Enter presses.
  w.datod()->setFocus();
  // Each key goes to the widget that should have the focus at that moment, and the focus is
  // checked before the next one is sent.
  QTest::keyClick(w.datod(), Qt::Key_Return);
  EXPECT_TRUE(w.datdo()->hasFocus());
  QTest::keyClick(w.datdo(), Qt::Key_Return);
  // Has to hold before going on, as the next Enter is meant to press this button.
  ASSERT_TRUE(w.gumb_pisi()->hasFocus());
  QTest::keyClick(w.gumb_pisi(), Qt::Key_Return);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened[0], b.dir.path() + "/gax.html");
  EXPECT_TRUE(w.isVisible());
  // Sent to the window itself, so F10 prints without the focus being on the button.
  QTest::keyClick(&w, Qt::Key_F10);
  EXPECT_EQ(opened.opened.size(), 2u);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(opened.opened.size(), 2u) << "Esc closes without printing";
}
