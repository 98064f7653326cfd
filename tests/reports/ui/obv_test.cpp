/*
 * Opens the liabilities window from the menu and checks its period, printing with F10 and closing
 * by button or Esc. The `obveze` ledger adds postings in February to the shared one, which lets
 * the tests tell the period of the liabilities from that of the whole ledger.
 */
#include "reports/ui/obv.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QTest>

#include "app/ui/bound_controls.h"
#include "ui_support.h"

using reports::ui::obv;
using namespace reports_ui_testing;

namespace {

// The units' ledger and two liabilities, the first on 1 February.
struct obveze : knjiga {
  obveze() {
    // The number is the day in February, so the two postings fall on 1 and 2 February.
    for (auto [datum, racun, iznos] : std::vector<std::tuple<int, const char*, const char*>>{
             {1, "2310", "60.00"}, {2, "2410", "40.00"}}) {
      auto r = ws->tables.promet().table()->blank();
      // EXPECT and not ASSERT, because a fatal googletest assertion cannot be used in a
      // constructor.
      EXPECT_TRUE(r.set_text("codepro", std::string("_O") + racun).ok());
      EXPECT_TRUE(r.set_date("datum", *platform::date::from_ymd(2024, 2, datum)).ok());
      EXPECT_TRUE(r.set_text("racun", racun).ok());
      EXPECT_TRUE(r.set_number("potrazuje", *platform::decimal::parse(iznos)).ok());
      EXPECT_TRUE(ws->tables.promet().insert(r).ok());
    }
    ws->settings.korpr_obv = 1;
  }
};

}  // namespace

TEST(obv_window, the_menu_sets_the_liabilities_period_and_f10_prints) {
  obveze f;
  recorder messages;
  viewer opened;
  ASSERT_TRUE(open_from_menu<obv>(f.w(), "obv", messages, opened, [&](obv* w) {
    EXPECT_EQ(w->windowTitle(), "obveze");
    // The whole ledger runs from 10 January to 20 March, so these dates can come only from the two
    // liabilities.
    EXPECT_EQ(w->datod()->text().toStdString(), platform::date::from_ymd(2024, 2, 1)->to_string());
    EXPECT_EQ(w->datdo()->text().toStdString(), platform::date::from_ymd(2024, 2, 2)->to_string());
    w->crte()->button(1)->click();
    EXPECT_EQ(f.w().settings.korcrte, platform::decimal(1));
    QTest::keyClick(w, Qt::Key_F10);
    EXPECT_TRUE(w->isVisible()) << "the window stays open for another print";
    w->gumb_x()->click();
    EXPECT_FALSE(w->isVisible());
  }));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened[0], f.page_path("obveze.html"));
  page_view page = read_page(f.page_path("obveze.html"));
  EXPECT_TRUE(page.errors.empty());
  ASSERT_EQ(page.tables.size(), 1u);
  // Group 23 has a row of its own above account 2310, while 1111 is not a liability and stays out.
  EXPECT_NE(page.row(0, "23"), nullptr);
  EXPECT_NE(page.row(0, "2410"), nullptr);
  EXPECT_EQ(page.row(0, "1111"), nullptr);
}

TEST(obv_window, esc_closes_without_printing) {
  obveze f;
  recorder messages;
  viewer opened;
  ASSERT_TRUE(open_from_menu<obv>(f.w(), "obv", messages, opened, [&](obv* w) {
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }));
  EXPECT_TRUE(opened.opened.empty());
  // The file is checked as well as the viewer, since a page could be written without being opened.
  EXPECT_FALSE(f.w().env().exists(f.page_path("obveze.html")));
}
