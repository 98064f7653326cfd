// The budget windows' prints: the list's three buttons, the grids' print
// and projection windows, the realisation from a school's expense grid, and
// the window "izvještaj o izvršenju".
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "../fixture.h"
#include "app/selections.h"
#include "plan/ioi.h"
#include "plan/proracun_ispis.h"
#include "plan/proracun_redovi.h"
#include "plan/ui/ioi.h"
#include "plan/ui/kprorpri.h"
#include "plan/ui/proracun.h"
#include "plan/ui/proracun_stavke.h"
#include "reports/page_reader.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

namespace {

using plan::vrsta;
using platform::decimal;

// Workspace of 2021 with expense accounts of three and four characters and one revenue account.
// korucstob starts at 3, the kind whose expense grid has the print and the projection; the
// school's test sets it to 1 before it adds a budget.
struct budzeti : plan_testing::knjiga {
  budzeti() {
    for (const char* r : {"311", "3111", "6711"}) konto(r, std::string("ime ") + r);
    ws->settings.korgodina = "2021";
    ws->settings.korucstob = decimal(3);
  }
  // Adds a budget and returns its record number. With `oznacen` the field "selekt" is set to "T",
  // which is the tick the realisation goes by when it chooses budgets.
  uint32_t budzet(const std::string& naziv, bool oznacen) {
    auto n = plan::dodaj_proracun(*ws, {*platform::date::from_ymd(2020, 1, ++dan), naziv, 2021, "", ""});
    EXPECT_TRUE(n.ok() && *n);
    if (oznacen) {
      EXPECT_TRUE(plan::uredi_proracun(*ws, **n, "selekt", "T").ok());
    }
    return **n;
  }
  // Gives the caller the opened tables, so that a test can put amounts in before a grid is built
  // and read the same file again after the grid has written to it.
  plan::otvoreni_proracun otvori(uint32_t recno) {
    auto p = plan::procitaj_proracun(*ws, recno);
    auto o = plan::fajli_proracuna(*ws, *p);
    EXPECT_TRUE(o.ok());
    return std::move(*o);
  }
  // Sets `iznos` and `iz03` of the file's row of that account.
  void iznos(platform::dbf::table& t, const std::string& racun, const char* iznos,
             const char* iz03 = "0") {
    // Only rows of the account's own length are looked at, so "311" skips 3111, and the text must
    // then match exactly. Both fields are written each time: a call without `iz03` sets it to 0.
    // An ASSERT here leaves just this helper, while the test that called it runs on with the
    // failure recorded.
    auto rows = plan::redovi_duljine(t, racun.size());
    ASSERT_TRUE(rows.ok());
    for (uint32_t n : *rows)
      if (t.read(n)->text("racun") == racun) {
        ASSERT_TRUE(plan::upisi_iznos_proracuna(t, n, "iznos", *decimal::parse(iznos)).ok());
        ASSERT_TRUE(plan::upisi_iznos_proracuna(t, n, "iz03", *decimal::parse(iz03)).ok());
        return;
      }
    ADD_FAILURE() << "no row " << racun;
  }
  // Day of January 2020 given to the last budget. It is raised before use, so the first budget
  // gets the 1st and the second the 2nd, and one fixture has dates for 31 budgets.
  int dan = 0;
};

TEST(proracun, the_lists_three_prints_write_their_pages_and_open_them) {
  budzeti k;
  auto o = k.otvori(k.budzet("opći", true));
  k.iznos(*o.rashodi, "3111", "100");
  testing_support::message_recorder messages;
  testing_support::recording_viewer viewer;
  plan::ui::proracun w(*k.ws);
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  // The budget and the realisation share one file name, so the name alone does not tell their
  // prints apart. Emptying `opened` before each round and expecting one entry after it shows that
  // each print opened a page itself.
  struct slucaj {
    bool (plan::ui::proracun::*ispis)();
    const char* ime;
  } slucajevi[] = {{&plan::ui::proracun::ispisi_proracun, plan::ime_proracuna},
                   {&plan::ui::proracun::ispisi_posebni_dio, plan::ime_posebnog_dijela},
                   {&plan::ui::proracun::ispisi_realizaciju, plan::ime_proracuna}};
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.ime);
    viewer.opened.clear();
    // The outer parentheses are needed because a call binds tighter than `.*`.
    EXPECT_TRUE((w.*c.ispis)());
    EXPECT_TRUE(messages.quiet()) << messages.all();
    ASSERT_EQ(viewer.opened.size(), 1u);
    EXPECT_TRUE(viewer.opened[0].ends_with(c.ime));
    auto v = reports_test::read_page(viewer.opened[0]);
    EXPECT_FALSE(v.tables.empty());
  }
}

TEST(proracun_stavke, the_grids_print_window_stays_open_and_the_projection_closes) {
  budzeti k;
  auto o = k.otvori(k.budzet("B", false));
  k.iznos(*o.rashodi, "311", "100");
  testing_support::message_recorder messages;
  testing_support::recording_viewer viewer;
  plan::ui::proracun_stavke grid(*k.ws, vrsta::rashodi, o);
  grid.set_messages(&messages);
  grid.set_viewer(&viewer);
  grid.show();
  ASSERT_TRUE(testing_support::wait_exposed(&grid));
  bool seen = false;
  // The callback has to be in place before ispisi(), which opens the window; the checks on `seen`
  // right after that call rely on this.
  testing_support::when_open<plan::ui::kprorpri>(
      [&](plan::ui::kprorpri* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), "ispis");
        // A click on an output choice goes straight into the settings, without waiting for the
        // print. Choice 1 is then restored because it is the one that hands the page to the
        // viewer, where the test looks for it.
        w->izlaz()->button(3)->click();
        EXPECT_EQ(k.ws->settings.korpr_kproras, decimal(3));
        w->izlaz()->button(1)->click();
        EXPECT_TRUE(w->pisi());
        EXPECT_TRUE(w->isVisible());
      },
      testing_support::left_open::closed);
  grid.ispisi(false);
  ASSERT_TRUE(seen);
  ASSERT_EQ(viewer.opened.size(), 1u);
  EXPECT_TRUE(viewer.opened[0].ends_with("proracun_rashodi.html"));

  // Still true from the first window, so without this reset the next ASSERT would pass even if no
  // projection window opened.
  seen = false;
  testing_support::when_open<plan::ui::kprorpri>([&](plan::ui::kprorpri* w) {
    seen = true;
    EXPECT_TRUE(w->pisi());
    EXPECT_FALSE(w->isVisible()) << "the projection window closes after its print";
  });
  // The same window class serves both calls; the flag turns it into the projection, which closes
  // itself after printing and writes a file with another name.
  grid.ispisi(true);
  ASSERT_TRUE(seen);
  ASSERT_EQ(viewer.opened.size(), 2u);
  EXPECT_TRUE(viewer.opened[1].ends_with("projekcija_rashodi.html"));
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

// A school's expense grid prints the ticked budgets and keeps editing its
// own, which is not ticked.
TEST(proracun_stavke, the_realisation_from_a_schools_grid_leaves_the_grid_on_its_budget) {
  budzeti k;
  k.ws->settings.korucstob = decimal(1);
  // The two budgets carry different amounts on the same account, 777 in the ticked one and 555 in
  // the grid's own, so the number on the page tells which budget was read.
  auto drugi = k.otvori(k.budzet("drugi", true));
  k.iznos(*drugi.rashodi, "311", "0", "777");
  auto o = k.otvori(k.budzet("svoj", false));
  k.iznos(*o.rashodi, "311", "0", "555");
  testing_support::message_recorder messages;
  testing_support::recording_viewer viewer;
  plan::ui::proracun_stavke grid(*k.ws, vrsta::rashodi, o);
  grid.set_messages(&messages);
  grid.set_viewer(&viewer);
  grid.show();
  ASSERT_TRUE(testing_support::wait_exposed(&grid));
  ASSERT_TRUE(grid.gumb(QString::fromUtf8("izvještaj o izvršenju")));
  EXPECT_TRUE(grid.izvjestaj());
  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(viewer.opened.size(), 1u);
  auto v = reports_test::read_page(viewer.opened[0]);
  const auto* row = v.row(1, "311");
  ASSERT_TRUE(row);
  EXPECT_EQ(reports_test::text_of((*row)[12]), "777,00");
  // The grid's current-plan cell writes into its own budget's file.
  auto* m = grid.model();
  // The column is found by the start of its heading, and -1 stands for not found, which the ASSERT
  // below catches before the index is used.
  int stupac = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().startsWith(QString::fromUtf8("tekući")))
      stupac = c;
  ASSERT_GE(stupac, 0);
  ASSERT_TRUE(m->setData(m->index(0, stupac), "600", Qt::EditRole));
  // Read from the files and not from the grid: had the print left the grid on the ticked budget,
  // 600 would have replaced 777 there and 555 would still stand here.
  auto mine = plan::linije_proracuna(*o.rashodi);
  auto theirs = plan::linije_proracuna(*drugi.rashodi);
  ASSERT_TRUE(mine.ok() && theirs.ok());
  EXPECT_EQ(plan::zbroj_pod(*mine, "311").iz03, decimal(600));
  EXPECT_EQ(plan::zbroj_pod(*theirs, "311").iz03, decimal(777));
}

TEST(ioi, the_window_keeps_its_rows_and_hides_its_report) {
  budzeti k;
  // These two texts come back in the legend behind their source numbers: source 1 at index 0 as
  // "01 - Opći prihodi" and source 12 at index 11 as "12 - Ostalo".
  k.ws->settings.korfpl01 = "Opći prihodi";
  k.ws->settings.korfpl12 = "Ostalo";
  ASSERT_TRUE(app::ensure_ioi(*k.ws).ok());
  auto t = plan::otvori_ioi(*k.ws);
  ASSERT_TRUE(t.ok());
  // The chart gave one row of 311; another without amounts and one with
  // only source 12.
  auto a = plan::novi_red_ioi(*k.ws, **t, "312");
  auto b = plan::novi_red_ioi(*k.ws, **t, "313");
  ASSERT_TRUE(a.ok() && b.ok());
  ASSERT_TRUE((*t)->update(*b, [](platform::dbf::record& r) { return r.set_flag("L12", true); }).ok());
  testing_support::message_recorder messages;
  testing_support::recording_viewer viewer;
  app::scripted_confirmer answers;
  std::vector<std::string> asked;
  // Answers each question with yes and keeps its text, so that the wording and the number of
  // questions can be checked later.
  answers.on_stopu = [&](const std::string& q) {
    asked.push_back(q);
    return std::string(app::pot_da);
  };
  plan::ui::ioi w(*k.ws, *t);
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.set_confirmer(&answers);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("izvještaj o izvršenju"));
  EXPECT_EQ(w.legenda()[0]->text(), QString::fromUtf8("01 - Opći prihodi"));
  EXPECT_EQ(w.legenda()[11]->text(), QString::fromUtf8("12 - Ostalo"));
  EXPECT_EQ(w.model()->headerData(15, Qt::Horizontal, Qt::DisplayRole).toString(), "izvorni plan 2021");
  ASSERT_TRUE(w.gumb(QString::fromUtf8("izvještaj o izvršenju")));
  // The button exists but stays hidden, so the report is started further down by calling
  // izvjestaj() directly.
  EXPECT_FALSE(w.gumb(QString::fromUtf8("izvještaj o izvršenju"))->isVisible());
  EXPECT_EQ(w.model()->rowCount(), 3);
  ASSERT_TRUE(w.model()->setData(w.model()->index(0, 16), "1234", Qt::EditRole));
  // The amount columns start at 15, so the 1234 typed into column 16 shows in the total at index
  // 1. The cursor is moved to another row before the total is read.
  w.grid()->setCurrentIndex(w.model()->index(1, 16));
  EXPECT_EQ(w.zbrojevi()[1]->text(), "1.234,00");
  // A typed amount the column cannot take is told and stores nothing.
  ASSERT_FALSE(w.model()->setData(w.model()->index(0, 15), "1.234", Qt::EditRole));
  ASSERT_EQ(messages.all().empty(), false);
  // The refused amount left a message behind. It has to go, or the quiet() check after the report
  // would fail because of it.
  messages.stops.clear();
  messages.errors.clear();
  // A row goes only if it has neither an amount nor a ticked source. Of the three, 311 stays for
  // its 1234 and 313 for its L12, so 312 is the one deleted.
  w.brisi_bez_iznosa();
  EXPECT_EQ(asked, (std::vector<std::string>{"Zaista želite poništiti sve račune bez iznosa?"}));
  EXPECT_EQ(w.model()->rowCount(), 2);
  EXPECT_TRUE((*t)->read(*a)->deleted());
  EXPECT_FALSE((*t)->read(*b)->deleted());

  // The report opens in the spreadsheet program whatever the settings say.
  k.ws->settings.korputtk = "/bin/true";
  // Choice 1 sends the budget grid's print to the viewer. Here the viewer must stay empty all the
  // same, and korexcel must name the report's file.
  k.ws->settings.korpr_kproras = decimal(1);
  EXPECT_TRUE(w.izvjestaj());
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_TRUE(viewer.opened.empty());
  EXPECT_EQ(k.ws->settings.korexcel, "ioi.html");
}

}  // namespace
