/*
 * Checks the budget list and the line grids of a budget from the screen down to the stored
 * records: which columns, buttons and rows appear, how ticks and levels are kept, and how fills
 * reach the amounts. A test sets the workspace settings, adds a budget, opens its files where a
 * grid needs them and builds the window over them. Cells are then set through the model or by
 * mouse and keyboard, and the results are read from labels and from the tables. Pickers, questions
 * and dialogs are answered by replaced or scripted helpers, which have to be in place before the
 * click that needs them.
 */
#include "plan/ui/proracun.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "../fixture.h"
#include "app/confirm.h"
#include "app/ui/lent_windows.h"
#include "plan/popuni.h"
#include "plan/proracun_redovi.h"
#include "plan/ui/proracun_stavke.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

namespace {

using plan::vrsta;

// The expense accounts are chosen so that both grid lengths give two rows: 311 and 321 with three
// characters, 3111 and 3121 with four. 6711 is there for the revenue side.
struct budzet : plan_testing::knjiga {
  budzet() {
    for (const char* r : {"311", "3111", "3121", "321", "6711"}) konto(r, std::string("ime ") + r);
    ws->settings.korgodina = "2020";
  }
  // Adds a budget of 2019 and opens its files. `poz` is the activity: left empty, the expense grid
  // works with three-character rows, and with a value such as "A1" with four-character ones. The
  // level is not set and stays 0.
  plan::otvoreni_proracun otvori(const std::string& poz = {}) {
    auto n = plan::dodaj_proracun(*ws, {*platform::date::from_ymd(2020, 1, 1), "B", 2019, "", poz});
    EXPECT_TRUE(n.ok() && *n);
    auto p = plan::procitaj_proracun(*ws, **n);
    auto o = plan::fajli_proracuna(*ws, *p);
    EXPECT_TRUE(o.ok());
    return std::move(*o);
  }
};

// Collects the headings in column order as the user sees them, so a test can compare a whole run
// of columns at once.
std::vector<QString> zaglavlja(QAbstractItemModel* m) {
  std::vector<QString> out;
  for (int c = 0; c < m->columnCount(); ++c)
    out.push_back(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
  return out;
}

// Schools and homes keep the initial and current plan in the expense grid
// with the fills from a plan; a municipality keeps the budget year and two
// projection years with its fills and prints. The revenue grid is the same
// for both.
TEST(proracun_stavke, the_kind_of_budget_user_switches_the_expense_columns_and_buttons) {
  // `ima` lists buttons the expense grid must have and `nema` those it must lack. The years differ
  // on purpose: the budget is of 2019 and korgodina is 2020. Kind 1 takes the setting's year for
  // both of its amounts, while kind 3 counts on from the budget's own year, 2019, 2020 and 2021.
  struct slucaj {
    int korucstob;
    std::vector<QString> iznosi;
    std::vector<const char*> ima, nema;
  };
  for (const slucaj& s :
       {slucaj{1,
               {"izvorni plan 2020", QString::fromUtf8("tekući plan 2020")},
               {"popuni izvorni plan", "popuni tekući plan", "izvještaj o izvršenju"},
               {"popuni proračun", "ispiši proračun", "popuni projekciju", "ispiši projekciju"}},
        slucaj{3,
               {"2019", "2020", "2021"},
               {"popuni proračun", "ispiši proračun", "popuni projekciju", "ispiši projekciju"},
               {"popuni izvorni plan", "popuni tekući plan", "izvještaj o izvršenju"}}}) {
    SCOPED_TRACE(s.korucstob);
    budzet k;
    k.ws->settings.korucstob = platform::decimal(s.korucstob);
    auto o = k.otvori();
    plan::ui::proracun_stavke r(*k.ws, vrsta::rashodi, o);
    EXPECT_EQ(r.windowTitle(), "rashodi B");
    auto h = zaglavlja(r.model());
    // Twelve source columns, the account and its name come first, so the amounts start at index
    // 14. Two amounts make 16 columns for kind 1 and three make 17 for kind 3.
    ASSERT_EQ(h.size(), 14u + s.iznosi.size());
    EXPECT_EQ(h[0], "01");
    EXPECT_EQ(h[11], "12");
    EXPECT_EQ(h[12], QString::fromUtf8("račun"));
    EXPECT_EQ(std::vector<QString>(h.begin() + 14, h.end()), s.iznosi);
    // gumb() gives null for a button the grid does not have, so the two loops check presence and
    // absence with the same call.
    for (const char* b : s.ima) EXPECT_NE(r.gumb(QString::fromUtf8(b)), nullptr) << b;
    for (const char* b : s.nema) EXPECT_EQ(r.gumb(QString::fromUtf8(b)), nullptr) << b;

    plan::ui::proracun_stavke p(*k.ws, vrsta::prihodi, o);
    EXPECT_EQ(p.windowTitle(), "B");
    auto hp = zaglavlja(p.model());
    // Nine columns come before the amounts in the revenue grid, and the three years are the same
    // in both rounds of the loop.
    EXPECT_EQ(std::vector<QString>(hp.begin() + 9, hp.end()),
              (std::vector<QString>{"2019", "2020", "2021"}));
    EXPECT_NE(p.gumb(QString::fromUtf8("popuni proračun")), nullptr);
  }
}

// The expense grid shows the three-character rows without an activity and
// the four-character rows with one; a row "novi red" adds of another
// length is stored and not shown, and the totals leave it out.
TEST(proracun_stavke, rows_of_the_order_and_a_new_row_of_another_length) {
  budzet k;
  k.ws->settings.korucstob = platform::decimal(3);
  k.ws->settings.korprornivo = platform::decimal(2);
  {
    auto o = k.otvori();
    plan::ui::proracun_stavke w(*k.ws, vrsta::rashodi, o);
    EXPECT_EQ(w.duljina(), 3u);
    EXPECT_EQ(w.model()->rowCount(), 2);  // 311, 321
  }
  auto o = k.otvori("A1");
  plan::ui::proracun_stavke w(*k.ws, vrsta::rashodi, o);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  auto* m = w.model();
  ASSERT_EQ(m->rowCount(), 2);  // 3111, 3121
  const int iznos = 14;
  // Typed the Croatian way, with a dot between thousands and a comma before decimals; the total
  // shows it in the same form.
  ASSERT_TRUE(m->setData(m->index(0, iznos), "1.250,50", Qt::EditRole));
  // Typing "x" into the first source column sets the flag L01 of the record, which is checked at
  // the end.
  ASSERT_TRUE(m->setData(m->index(0, 0), "x", Qt::EditRole));
  w.grid()->setCurrentIndex(m->index(1, iznos));
  EXPECT_EQ(w.zbrojevi()[0]->text(), "1.250,50");

  // Takes the place of the account picker and answers at once. The account comes padded with
  // blanks to ten characters, yet is found as "31111" in the file. Its five characters keep it out
  // of a grid of four-character rows.
  k.ws->windows.replace(
      app::ui::picker_window_name,
      [](QWidget*, app::workspace&, const app::pick_request&) -> std::optional<app::pick_answer> {
        return app::pick_answer{"31111     ", "x"};
      });
  w.novi_red();
  EXPECT_EQ(m->rowCount(), 2);
  auto& t = *o.rashodi;
  bool stored = false;
  // Record numbers start at 1 and the walk also meets deleted records, so those have to be left
  // out by hand.
  for (uint32_t n = 1; n <= t.count(); ++n) {
    auto r = t.read(n);
    if (!r->deleted() && r->text("racun") == "31111") stored = true;
  }
  EXPECT_TRUE(stored);
  EXPECT_EQ(w.zbrojevi()[0]->text(), "1.250,50");
  // The row in the grid is not the record number, since the file holds rows that the grid hides;
  // recno_at() translates between the two.
  auto r = t.read(m->recno_at(0));
  EXPECT_TRUE(r->flag("L01"));
  EXPECT_EQ(m->data(m->index(0, 13), Qt::DisplayRole).toString(), "ime 3111");
}

TEST(proracun_lista, labels_and_levels_of_the_current_budget) {
  budzet k;
  // The programme is added to its register before the pick list is built, so that the window can
  // show its name beside the code 1001.
  auto prog = k.ws->tables.get("programi");
  auto pr = prog->blank();
  ASSERT_TRUE(pr.set_text("sprog", "1001").ok());
  ASSERT_TRUE(pr.set_text("imeprog", "Javna uprava").ok());
  ASSERT_TRUE(prog->append(pr).ok());
  app::pick_list programi;  // as the menu's button builds it
  ASSERT_TRUE(app::build_arprog(*k.ws, programi).ok());
  ASSERT_TRUE(app::build_arpoz(*k.ws, true).ok());
  auto n =
      plan::dodaj_proracun(*k.ws, {*platform::date::from_ymd(2020, 1, 1), "B", 2021, "1001", ""});
  ASSERT_TRUE(n.ok() && *n);
  // The code 9999 is in no register row, which makes this the budget whose label must stay blank.
  auto m =
      plan::dodaj_proracun(*k.ws, {*platform::date::from_ymd(2020, 2, 1), "C", 2021, "9999", ""});
  plan::ui::proracun w(*k.ws, programi);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  EXPECT_EQ(w.model()->rowCount(), 2);
  w.grid()->setCurrentIndex(w.model()->index(0, 3));
  EXPECT_EQ(w.program()->text(), "1001 Javna uprava");
  // A level chosen as "4" is stored as 2 and shows "4".
  ASSERT_TRUE(w.model()->setData(w.model()->index(0, 6), "2", Qt::EditRole));
  // The edit hands over the stored key 2, while the display gives the label "4", so a reader of
  // nivopr must not take it for a number of characters.
  EXPECT_EQ(plan::procitaj_proracun(*k.ws, **n)->nivopr, 2);
  EXPECT_EQ(w.model()->data(w.model()->index(0, 6), Qt::DisplayRole).toString(), "4");
  // A programme the register lacks: a blank label.
  w.grid()->setCurrentIndex(w.model()->index(1, 3));
  EXPECT_EQ(w.program()->text(), "");
  // "svi programi" empties the programme.
  w.grid()->setCurrentIndex(w.model()->index(0, 3));
  ASSERT_TRUE(w.model()->setData(w.model()->index(0, 4), "", Qt::EditRole));
  EXPECT_EQ(plan::procitaj_proracun(*k.ws, **n)->sprog, "");
  EXPECT_EQ(w.program()->text(), "");
  (void)m;
}

// The column "sel." ticks with each click on its cell and with Space, as
// typing "T" does.
TEST(proracun_lista, sel_ticks_with_a_click_and_with_space) {
  budzet k;
  auto n =
      plan::dodaj_proracun(*k.ws, {*platform::date::from_ymd(2020, 1, 1), "B", 2021, "", ""});
  ASSERT_TRUE(n.ok() && *n);
  plan::ui::proracun w(*k.ws);
  w.show();
  // Key presses follow, so the window has to be active and not merely exposed.
  ASSERT_TRUE(testing_support::wait_active(&w));
  // Reads the record again on each call, so the checks see what was stored and not just what the
  // cell displays; `cell` covers the display.
  auto sel = [&] { return plan::procitaj_proracun(*k.ws, **n)->selekt; };
  auto cell = [&] { return w.model()->data(w.model()->index(0, 0), Qt::DisplayRole).toString(); };
  ASSERT_FALSE(sel());
  const QRect at = w.grid()->visualRect(w.model()->index(0, 0));
  // The click goes to the viewport because visualRect() gives coordinates within it, not within
  // the whole view with its headers.
  QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, at.center());
  EXPECT_TRUE(sel());
  EXPECT_EQ(cell(), "X");
  EXPECT_EQ(w.grid()->currentIndex().column(), 0);
  // The click left the cursor in column 0, and Space acts on the current cell. From here the tick
  // goes off, on again, and off with the last click.
  QTest::keyClick(w.grid(), Qt::Key_Space);
  EXPECT_FALSE(sel());
  EXPECT_EQ(cell(), "");
  QTest::keyClick(w.grid(), Qt::Key_Space);
  EXPECT_TRUE(sel());
  QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, at.center());
  EXPECT_FALSE(sel());
  // Space on another column ticks nothing.
  w.grid()->setCurrentIndex(w.model()->index(0, 3));
  QTest::keyClick(w.grid(), Qt::Key_Space);
  EXPECT_FALSE(sel());
}

// "popuni izvorni plan" of a budget whose level was never chosen says so
// instead of filling rows the grid does not show.
TEST(proracun_stavke, the_fill_from_a_plan_asks_for_the_level_first) {
  budzet k;
  k.ws->settings.korucstob = platform::decimal(1);
  auto o = k.otvori();
  ASSERT_EQ(o.zapis.nivopr, 0);
  plan::ui::proracun_stavke r(*k.ws, vrsta::rashodi, o);
  testing_support::message_recorder messages;
  r.set_messages(&messages);
  bool picked = false;
  // Notes that the picker was asked for and returns no answer, as when the user leaves it without
  // choosing. Nothing is filled, so `picked` alone tells how far the button got.
  k.ws->windows.replace(app::ui::picker_window_name,
                        [&](QWidget*, app::workspace&, const app::pick_request&) {
                          picked = true;
                          return std::optional<app::pick_answer>();
                        });
  r.gumb("popuni izvorni plan")->click();
  EXPECT_EQ(messages.stops, (std::vector<std::string>{plan::nivo_nije_odabran}));
  EXPECT_FALSE(picked);
  // With a level the plans are offered.
  o.zapis.nivopr = 2;
  // Drops the message of the first click, so that quiet() speaks for the second one alone.
  messages = {};
  r.gumb(QString::fromUtf8("popuni tekući plan"))->click();
  EXPECT_TRUE(picked);
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

}  // namespace

// The fill from postings on five-character sub-accounts shows in the rows
// of the expense grid of a budget without an activity (three characters),
// its totals say the same, and the projection works from them.
TEST(proracun_stavke, a_fill_from_sub_account_postings_shows_in_the_rows_and_the_projection) {
  budzet k;
  k.konto("31111", "ime 31111");
  k.konto("31112", "ime 31112");
  k.ws->settings.korucstob = platform::decimal(3);
  k.ws->settings.korminnivo = platform::decimal(2);
  k.ws->settings.korpopuni = platform::decimal(2);
  // Both percentages apply to the filled amount of the first year: 110 % of 1.200 gives 1.320 and
  // 50 % gives 600. Taken from the second year instead, the last one would be 660.
  k.ws->settings.korpostotak1 = platform::decimal(110);
  k.ws->settings.korpostotak2 = platform::decimal(50);
  // The postings share a document code but get their own "codepro", P31111 and P31112. Neither
  // account has the three characters of a grid row, so their 1.000 and 200 can show up only in the
  // row 311 above them.
  for (const auto& [racun, iznos] : {std::pair{"31111", "1000"}, std::pair{"31112", "200"}}) {
    auto t = k.ws->tables.promet().table();
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("racun", racun).ok());
    ASSERT_TRUE(r.set_text("codedok", "T1").ok());
    ASSERT_TRUE(r.set_text("codepro", std::string("P") + racun).ok());
    ASSERT_TRUE(r.set_number("duguje", *platform::decimal::parse(iznos)).ok());
    ASSERT_TRUE(k.ws->tables.promet().insert(r).ok());
  }
  auto o = k.otvori();
  plan::ui::proracun_stavke w(*k.ws, vrsta::rashodi, o);
  app::scripted_confirmer answers;
  answers.on_da_ne = [](const std::string&) { return true; };
  w.set_confirmer(&answers);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  // The order matters: the projection works from the amounts that the first fill stores. Each
  // round sets its callback before the click, since the click opens the dialog.
  for (const char* gumb : {"popuni proračun", "popuni projekciju"}) {
    testing_support::when_open<app::ui::dialog>([](app::ui::dialog* d) {
      // The return ends the callback at the first button called "popuni", so the failure below is
      // reached only when the dialog has none.
      for (auto* b : d->findChildren<QPushButton*>())
        if (b->text() == "popuni") return b->click();
      ADD_FAILURE() << "no popuni";
    });
    w.gumb(QString::fromUtf8(gumb))->click();
  }
  // Each fill asks exactly one question, in the order of the clicks.
  EXPECT_EQ(answers.asked, (std::vector<std::string>{plan::pitanje_popune,
                                                      plan::pitanje_projekcije}));
  auto* m = w.model();
  ASSERT_EQ(m->rowCount(), 2);  // 311, 321
  // The row is the three-character 311, and its first total is the sum of both sub-accounts, 1.000
  // + 200.
  EXPECT_EQ(o.rashodi->read(m->recno_at(0))->text("racun"), "311");
  EXPECT_EQ(w.zbrojevi()[0]->text(), "1.200,00");
  EXPECT_EQ(w.zbrojevi()[1]->text(), "1.320,00");
  EXPECT_EQ(w.zbrojevi()[2]->text(), "600,00");
}
