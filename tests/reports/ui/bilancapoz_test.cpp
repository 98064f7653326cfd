/*
 * Checks the trial balance by positions, a window with two selections: positions in `iis1` and
 * units in `iis`. The page gets a table for each ticked position, counting only postings of ticked
 * units. Most of its settings have a twin with a similar name that belongs to the `bilanca`
 * window, so the tests check that a click changes one and leaves the other. The last test covers
 * both windows when the page cannot be written.
 */
#include "reports/ui/bilancapoz.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QTableView>
#include <QTest>

#include "app/errors.h"
#include "app/menu.h"
#include "reports/ui/bilanca.h"
#include "app/ui/selection_grid.h"
#include "ui_support.h"

using reports::ui::bilancapoz;
using namespace reports_ui_testing;

TEST(bilancapoz_window, a_table_per_ticked_position_without_the_unticked_unit) {
  knjiga f;
  f.w().settings.korpr_bilanca = 0;  // the other window's viewer: not this one's
  recorder messages;
  viewer opened;
  ASSERT_TRUE(open_from_menu<bilancapoz>(f.w(), "bilancapoz", messages, opened, [&](bilancapoz* w) {
    EXPECT_EQ(w->windowTitle(), "ispis");
    auto* positions = w->pozicije();
    ASSERT_EQ(positions->model()->rowCount(), 3);
    EXPECT_EQ(positions->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              "pozicija");
    const int none = row_of(f.w().iis1, "***");
    // The exact row is asserted because the lines around it use `rows[2]` directly.
    ASSERT_EQ(none, 2);
    EXPECT_FALSE(f.w().iis1.rows[2].dali) << "the menu leaves it unticked";
    toggle_row(positions, none);
    EXPECT_TRUE(f.w().iis1.rows[2].dali);
    const int j2 = row_of(f.w().iis, "J2");
    ASSERT_GE(j2, 0);
    toggle_row(w->jedinice(), j2);
    EXPECT_FALSE(f.w().iis.rows[static_cast<size_t>(j2)].dali);
    press(w, QString::fromUtf8("piši"));
    EXPECT_TRUE(w->isVisible()) << "the window stays open for another print";
  }));

  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened[0], f.page_path("bilancapoz.html"));
  page_view page = read_page(f.page_path("bilancapoz.html"));
  EXPECT_TRUE(page.errors.empty());
  EXPECT_TRUE(page.has_heading("A100 Redovna djelatnost"));
  EXPECT_TRUE(page.has_heading("B200 Investicije"));
  EXPECT_TRUE(page.has_heading("*** knjiženja bez upisane pozicije"));
  // A ticked position keeps its table even when the units leave it no postings. The 40,00 of B200
  // belong to J2, so its table shows zeros, and the other two add up to 107,00, the total of the
  // `bilanca` window without J2.
  ASSERT_EQ(page.tables.size(), 3u);
  EXPECT_EQ(page.totals(0), (std::vector<std::string>{"100,00", "100,00", "0,00"}));
  EXPECT_EQ(page.totals(1), (std::vector<std::string>{"0,00", "0,00", "0,00"}))
      << "B200 holds only postings of unit J2";
  EXPECT_EQ(page.totals(2), (std::vector<std::string>{"7,00", "7,00", "0,00"}));
}

TEST(bilancapoz_window, each_grid_and_control_changes_its_own_selection_or_setting) {
  knjiga f;
  (void)app::prepare(f.w(), "bilancapoz");
  recorder messages;
  viewer opened;
  bilancapoz w(f.w());
  show_recording(w, messages, opened);
  settings::record& k = f.w().settings;

  // The positions' "makni sve oznake" leaves the units as they are.
  press(w.pozicije(), "makni sve oznake");
  for (const auto& r : f.w().iis1.rows) EXPECT_FALSE(r.dali) << r.code;
  for (const auto& r : f.w().iis.rows) EXPECT_TRUE(r.dali) << r.code;
  press(&w, QString::fromUtf8("piši"));
  // With no position ticked there is no table at all, unlike the `bilanca` window, where no ticked
  // unit still gives a table of zeros.
  EXPECT_TRUE(read_page(f.page_path("bilancapoz.html")).tables.empty());
  // Pressed within the positions' list and not the whole window, since the units' list has buttons
  // of its own.
  press(w.pozicije(), QString::fromUtf8("označi sve"));
  for (const auto& r : f.w().iis1.rows) EXPECT_TRUE(r.dali) << r.code;

  struct row {
    const char* name;
    std::function<void()> act;
    std::function<bool()> holds;
  };
  // The conditions pair a setting of this window with its twin in the other: the first must have
  // changed, the second must still have the value the ledger started with.
  const row rows[] = {
      // Captions 2 to 5 are the values 1 to 4.
      {"NIVO ZBROJA: 4", [&] { w.nivozbroj()->button(3)->click(); },
       [&] {
         // Caption 4 is value 3, where the same caption in the `bilanca` window would be value 1,
         // as the captions there start at 4.
         return w.nivozbroj()->button(3)->text() == "4" &&
                k.kornivozbrojpoz == platform::decimal(3) && k.kornivozbroj == platform::decimal(1);
       }},
      {"NIVO: 3", [&] { w.nivo()->button(3)->click(); },
       [&] { return k.kornivopoz == platform::decimal(3) && k.kornivo == platform::decimal(6); }},
      {"class 9", [&] { tick_of(&w, "9")->click(); },
       [&] { return !k.korispklase9poz && k.korispklase9; }},
      {"bilanca po komitentima", [&] { tick_of(&w, "bilanca po komitentima")->click(); },
       [&] { return !k.korbilkomipoz && k.korbilkomi; }},
      {"broj stavki", [&] { tick_of(&w, "broj stavki")->click(); },
       [&] { return k.korbilbrojstavkipoz && !k.korbilbrojstavki; }},
      {"firefox", [&] { w.izlaz()->button(5)->click(); },
       [&] {
         return k.korpr_bilancapoz == platform::decimal(5) &&
                k.korpr_bilanca == platform::decimal(1);
       }},
  };
  // The rows share one window and are not reset in between, so a condition may rely only on
  // settings that no earlier row has changed.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    r.act();
    EXPECT_TRUE(r.holds());
  }
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

TEST(trial_balance_windows, a_report_that_cannot_be_written_shows_the_message_and_opens_nothing) {
  struct row {
    const char* window;
    const char* page;
  };
  const row rows[] = {{"bilanca", "bilanca.html"}, {"bilancapoz", "bilancapoz.html"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.window);
    knjiga f;
    (void)app::prepare(f.w(), r.window);
    // A folder where the page should be: the finished page cannot replace it.
    ASSERT_TRUE(platform::default_env().make_dirs(f.page_path(r.page)).ok());
    recorder messages;
    viewer opened;
    // Starts as true, so the false expected below can come only from `pisi`.
    bool written = true;
    if (std::string(r.window) == "bilanca") {
      reports::ui::bilanca w(f.w());
      // The window gets pointers, so the recorders are declared outside this block and outlive it.
      w.set_messages(&messages);
      w.set_viewer(&opened);
      written = w.pisi();
    } else {
      bilancapoz w(f.w());
      show_recording(w, messages, opened);
      written = w.pisi();
    }
    EXPECT_FALSE(written);
    // Exactly one message: the failure is reported once, and the checks below make sure that no
    // viewer is started on a page that was not written.
    ASSERT_EQ(messages.errors.size(), 1u) << messages.all();
    EXPECT_FALSE(messages.errors[0].empty());
    EXPECT_TRUE(opened.opened.empty());
    EXPECT_TRUE(opened.messages.empty());
    // The error handler logged it.
    auto log = platform::default_env().read_file(
        app::error_log_path(f.dir.path(), platform::default_env().now().day));
    // The log is looked for in the ledger's folder under the current day, so it must have been
    // written there during this run.
    EXPECT_TRUE(log.ok());
  }
}
