/*
 * Drives the print window of a plan's line grids in two ways. Opened from the expense grid, its
 * ticks and level shape an HTML page whose path goes to the viewer; opened on its own with an
 * impossible date, it must stop before any page is made. Both tests start from a plan with one
 * amount on its expense row, and judge the result by what the message recorder and the recording
 * viewer collected, the first also by reading the page back.
 */
#include "plan/ui/kfpl.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QTest>

#include "../fixture.h"
#include "app/ui/bound_controls.h"
#include "plan/redovi.h"
#include "plan/ui/fpl_stavke.h"
#include "reports/page_reader.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

namespace {

using plan_testing::knjiga;

// The only expense account gives the expense file exactly one live row, and that row gets 70. The
// page test later finds this amount as "70,00".
struct plan_s_redom : knjiga {
  plan_s_redom() {
    konto("311", "Plaće");
    konto("671", "Prihodi iz proračuna");
    auto z = zapis(plan("plan 2019"));
    auto o = plan::fajli(*ws, z.codefpl, z.pozicija, z.razina);
    EXPECT_TRUE(o.ok());
    files = *o;
    auto rows = plan::zivi_redovi(*files.rashodi);
    EXPECT_TRUE(rows.ok() && rows->size() == 1);
    EXPECT_TRUE(plan::upisi_iznos(*files.rashodi, rows->front(), 2, platform::decimal(70)).ok());
  }
  plan::otvoreni_plan files;
};

// "piši" of a line grid opens "PLAN"; the ticks are the settings and
// "piši" there writes the page with the columns ticked and hands it on.
TEST(kfpl, the_grids_print_opens_the_window_whose_ticks_make_the_page) {
  plan_s_redom k;
  testing_support::message_recorder messages;
  testing_support::recording_viewer viewer;
  plan::ui::fpl_stavke grid(*k.ws, plan::vrsta::rashodi,
                            {k.files.prihodi, k.files.rashodi, "plan 2019", ""});
  grid.set_messages(&messages);
  grid.set_viewer(&viewer);
  grid.show();
  ASSERT_TRUE(testing_support::wait_exposed(&grid));
  bool seen = false;
  // Registered before pisi(), because that call opens the window. `seen` shows that the callback
  // ran, as its checks would otherwise be skipped in silence.
  testing_support::when_open<plan::ui::kfpl>(
      [&](plan::ui::kfpl* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), "PLAN");
        EXPECT_EQ(w->izvori()[1]->text().toStdString(), "županija");
        w->izvori()[0]->click();  // "ministarstvo" off
        EXPECT_FALSE(k.ws->settings.korprintm);
        w->nivo()->button(2)->click();
        EXPECT_TRUE(w->pisi());
        EXPECT_TRUE(w->isVisible()) << "the window stays open for another print";
      },
      testing_support::left_open::closed);
  grid.pisi();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(viewer.opened.size(), 1u);
  EXPECT_NE(viewer.opened[0].find("financijski_plan.html"), std::string::npos);
  EXPECT_TRUE(k.ws->settings.korexcel.ends_with("financijski_plan.html"));
  auto v = reports_test::read_page(viewer.opened[0]);
  ASSERT_EQ(v.tables.size(), 2u);
  // Two cells come before the sources, so with "ministarstvo" unticked "županija" moves up to
  // index 2.
  const auto& head = v.tables[1].front().second;
  ASSERT_GE(head.size(), 3u);
  EXPECT_EQ(reports_test::text_of(head[2]), "županija");
  const auto* row = v.row(1, "31");
  ASSERT_TRUE(row);
  EXPECT_EQ(reports_test::text_of((*row)[2]), "70,00");
}

TEST(kfpl, a_wrong_date_prints_nothing) {
  plan_s_redom k;
  testing_support::message_recorder messages;
  testing_support::recording_viewer viewer;
  plan::ui::kfpl w(*k.ws, {k.files.prihodi, k.files.rashodi, "plan 2019", ""}, messages, viewer);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  // The shape is right but there is no month 13, so the value itself is refused.
  w.na_datum()->setText("31.13.2019");
  EXPECT_FALSE(w.pisi());
  EXPECT_EQ(messages.stops, (std::vector<std::string>{"Neispravan datum."}));
  EXPECT_TRUE(viewer.opened.empty());
}

}  // namespace
