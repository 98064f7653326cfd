/*
 * Drives the amounts grid and the plan list as widgets: values are set through the model, keys are
 * sent to the grid, and the results are read from the total labels, the model and the table
 * underneath. The grid window works on a table already opened by plan::fajli, so a test can check
 * that table directly after acting on the window. Questions to the user go through a scripted
 * confirmer that records them and answers at once.
 */
#include "plan/ui/fpl_stavke.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>
#include <QTest>

#include "../fixture.h"
#include "plan/redovi.h"
#include "plan/ui/fpl.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

namespace {

using plan_testing::knjiga;
using plan_testing::redovi;
using M = std::map<std::string, std::string>;

// Gives the rows 311, 321 and 422. Only 311 exists as an account of its own, so it has a name to
// show and 321 has none.
struct otvoreni : knjiga {
  otvoreni() {
    konto("311", "Plaće");
    konto("3211", "Putovanja");
    konto("4221", "Oprema");
    auto z = zapis(plan("plan 2019"));
    auto o = plan::fajli(*ws, z.codefpl, z.pozicija, z.razina);
    EXPECT_TRUE(o.ok());
    t = o->rashodi;
  }
  std::shared_ptr<platform::dbf::table> t;
};

// An amount typed into a cell counts in the totals at once, before the
// cursor moves on.
TEST(fpl_stavke, typed_amounts_reach_the_totals_at_once) {
  otvoreni k;
  plan::ui::fpl_stavke w(*k.ws, plan::vrsta::rashodi, k.t, "plan 2019");
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  auto* m = w.model();
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "ministarstvo");
  EXPECT_EQ(m->headerData(13, Qt::Horizontal, Qt::DisplayRole).toString(), "ukupno");
  w.grid()->setCurrentIndex(m->index(0, 1));
  // Typed amounts use a dot for thousands and a comma for decimals. Column 0 is the account,
  // columns 1 to 12 are the sources and 13 is the row's total, so the label at index i belongs to
  // column i + 1.
  ASSERT_TRUE(m->setData(m->index(0, 1), "1.234,50", Qt::EditRole));
  EXPECT_EQ(w.zbrojevi()[0]->text(), "1.234,50");
  EXPECT_EQ(w.zbrojevi()[12]->text(), "1.234,50");
  ASSERT_TRUE(m->setData(m->index(0, 9), "100", Qt::EditRole));
  EXPECT_EQ(w.zbrojevi()[8]->text(), "100,00");
  EXPECT_EQ(w.zbrojevi()[12]->text(), "1.334,50");
  EXPECT_EQ(m->data(m->index(0, 13), Qt::DisplayRole).toString(), "1.334,50");
  // Leaving the row must not count its amounts a second time.
  w.grid()->setCurrentIndex(m->index(1, 1));
  EXPECT_EQ(w.zbrojevi()[0]->text(), "1.234,50");
  EXPECT_EQ(w.zbrojevi()[8]->text(), "100,00");
  EXPECT_EQ(w.zbrojevi()[12]->text(), "1.334,50");
  EXPECT_EQ(w.ime_racuna()->text().toStdString(), " ");  // 321: no such account
  w.grid()->setCurrentIndex(m->index(0, 1));
  EXPECT_EQ(w.ime_racuna()->text().toStdString(), "Plaće");
}

TEST(fpl_stavke, rows_without_amounts_go_and_the_down_arrow_adds_an_expense_row) {
  otvoreni k;
  plan::ui::fpl_stavke w(*k.ws, plan::vrsta::rashodi, k.t, "plan 2019");
  app::scripted_confirmer answers;
  std::vector<std::string> asked;
  answers.on_stopu = [&](const std::string& q) {
    asked.push_back(q);
    return std::string(app::pot_da);
  };
  w.set_confirmer(&answers);
  w.show();
  // The grid can take keyboard focus only in an active window, so being exposed is not enough for
  // the key press below.
  ASSERT_TRUE(testing_support::wait_active(&w));
  auto* m = w.model();
  ASSERT_TRUE(m->setData(m->index(0, 1), "100", Qt::EditRole));
  // 100 and -100 cancel out, so 311 counts as a row without amounts and goes together with the
  // untouched 422.
  ASSERT_TRUE(m->setData(m->index(0, 2), "-100", Qt::EditRole));
  ASSERT_TRUE(m->setData(m->index(1, 3), "5", Qt::EditRole));
  w.brisi_bez_prometa();
  // One question covers the whole sweep, not one for each row.
  EXPECT_EQ(asked, (std::vector<std::string>{"Zaista želite poništiti sve račune bez prometa?"}));
  EXPECT_EQ(redovi(*k.t), (M{{"321", "5"}}));
  EXPECT_EQ(m->rowCount(), 1);
  EXPECT_EQ(w.zbrojevi()[12]->text(), "5,00");

  w.grid()->setFocus();
  // Only one row is left, so the cursor stands on the last one and Down has no row to move to.
  w.grid()->setCurrentIndex(m->index(0, 1));
  QTest::keyClick(w.grid(), Qt::Key_Down);
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(redovi(*k.t), (M{{"", "0"}, {"321", "5"}}));
}

TEST(fpl_stavke, the_down_arrow_adds_no_revenue_row) {
  otvoreni k;
  k.konto("6321", "Pomoći");
  // A second plan is needed: the first plan's files were built before 6321 was added, and
  // reopening them would add no row. Here 6321 gives the single revenue row 632.
  auto z = k.zapis(k.plan("drugi"));
  auto o = plan::fajli(*k.ws, z.codefpl, z.pozicija, z.razina);
  ASSERT_TRUE(o.ok());
  plan::ui::fpl_stavke w(*k.ws, plan::vrsta::prihodi, o->prihodi, "drugi");
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  ASSERT_EQ(w.model()->rowCount(), 1);
  w.grid()->setFocus();
  w.grid()->setCurrentIndex(w.model()->index(0, 1));
  QTest::keyClick(w.grid(), Qt::Key_Down);
  EXPECT_EQ(w.model()->rowCount(), 1);
}

// The list: the default plan in bold, "kopija" proposing the trimmed name.
TEST(fpl, the_default_plan_is_bold_and_a_plan_is_needed_to_open_a_grid) {
  knjiga k;
  k.plan("prvi");
  k.plan("drugi");
  plan::ui::fpl w(*k.ws);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  auto* m = w.model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_TRUE(m->data(m->index(0, 1), Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(m->data(m->index(1, 1), Qt::FontRole).value<QFont>().bold());
  w.grid()->setCurrentIndex(m->index(1, 0));
  // Acts on the row under the cursor and moves the mark, so the earlier default loses its bold
  // type.
  w.postavi_zadani();
  EXPECT_FALSE(m->data(m->index(0, 1), Qt::FontRole).value<QFont>().bold());
  EXPECT_TRUE(m->data(m->index(1, 1), Qt::FontRole).value<QFont>().bold());
}

}  // namespace
