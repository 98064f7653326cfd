/*
 * Drives the unit and position register windows with key presses, buttons and direct model edits,
 * over a workspace that the test fills before any window is built. Results are checked from
 * several sides: the cells shown, the stored tables and log, and the recorded messages and
 * questions. Dialogs are handled by callbacks registered with when_open before the action that
 * opens them, as their steps run while the dialog is open. The last test opens windows by name
 * through the workspace's window table instead.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/confirm.h"
#include "app/ui/grid.h"
#include "ledger/ui/promet2.h"
#include "registers/ui/kpoz.h"
#include "registers/ui/novioje.h"
#include "registers/ui/novipoz.h"
#include "registers/ui/oje.h"
#include "registers/ui/poz.h"
#include "registers/ui/prozori.h"
#include "registers/ui/register.h"
#include "registers/ui/trazi2.h"
#include "registers/ui/trazi2uni.h"
#include "registers/ui/trazikom.h"
#include "ui_support.h"

using registers::ui::oje;
using registers::ui::poz;
using registers_ui_testing::press;
using registers_ui_testing::recorder;
using registers_ui_testing::registri;
using registers_ui_testing::settle;
using registers_ui_testing::viewer;
using registers_ui_testing::when_open;

namespace {

// A register window with every message, question and viewer recorded;
// rows are chosen in the name column.
template <class Window>
struct prozor : registers_ui_testing::recorded_window<Window> {
  using base = registers_ui_testing::recorded_window<Window>;
  // The window works on the fixture's own workspace, so the registri object has to be declared
  // before the prozor and outlive it.
  explicit prozor(registri& f) : base(f.w()) {}
  void to_row(int row) { base::to_row(row, 1); }
};

}  // namespace

TEST(oje_window, adds_edits_and_deletes_units_and_picks_the_source_from_its_list) {
  registri f;
  // Text that the source list shows at position 3, as the izvor edit below proves: "3" is typed,
  // the number 3 is stored and the cell reads "županija".
  f.w().settings.korfpl02 = "županija";
  f.add("oje", {{"soje", "1"}, {"poje", "Uprava"}});
  const uint32_t kitchen = f.add("oje", {{"soje", "2"}, {"poje", "Kuhinja"}});
  // This one posting serves two checks: it blocks the deletion of unit 1, and it has to follow
  // when that unit's code changes from 1 to 10.
  f.add("promet", {{"soje", "1"}, {"racun", "4000"}});
  prozor<oje> p(f);
  p.show();
  EXPECT_EQ(p.w.windowTitle(), QString("jedinice"));
  EXPECT_EQ(p.cell(0, oje::c_izvor), QString("- - -"));

  // The source is stored as its position in the list.
  auto* m = p.w.model();
  ASSERT_TRUE(m->setData(m->index(1, oje::c_izvor), "3", Qt::EditRole));
  EXPECT_EQ(f.w().tables.get("oje")->read(kitchen)->whole("izvor"), 3);
  EXPECT_EQ(p.cell(1, oje::c_izvor), QString::fromUtf8("županija"));

  when_open<registers::ui::novioje_dialog>([&](registers::ui::novioje_dialog* d) {
    EXPECT_EQ(d->windowTitle(), QString("nova jedinica"));
    EXPECT_EQ(d->soje()->text(), QString("3"));
    // Blanks around the code don't get it past the duplicate check: " 2 " collides with unit 2,
    // the dialog stays open and exactly one message is recorded.
    d->soje()->setText(" 2 ");
    QTest::keyClick(d, Qt::Key_F10);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(p.messages.infos, std::vector<std::string>{"Šifra već postoji."});
    d->soje()->setText("3");
    d->poje()->setText("Knjižnica");
    press(d, "OK (F10)");
  });
  QTest::keyClick(&p.w, Qt::Key_F5);
  settle();
  EXPECT_EQ(p.w.model()->rowCount(), 3);
  EXPECT_EQ(f.text("oje", p.w.current_recno(), "poje"), "Knjižnica");
  EXPECT_EQ(f.count_in_log("OJE.NOVI 3 Knjižnica"), 1u);

  // A unit that postings name stays; another goes after the question.
  p.w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&p.w));
  p.to_row(0);
  QTest::keyClick(&p.w, Qt::Key_F7);
  EXPECT_EQ(p.messages.infos.back(), "Jedinicu nije moguće izbrisati jer ima promet.");
  // The check for postings comes before the question, so a refused deletion asks nothing.
  EXPECT_TRUE(p.questions.asked.empty());
  p.to_row(1);
  p.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  QTest::keyClick(&p.w, Qt::Key_F7);
  EXPECT_EQ(p.questions.asked, std::vector<std::string>{"Zaista želite poništiti jedinicu 2 ?"});
  EXPECT_TRUE(f.deleted("oje", kitchen));
  EXPECT_EQ(p.w.model()->rowCount(), 2);

  // A new code rewrites the postings.
  ASSERT_TRUE(m->setData(m->index(0, oje::c_soje), "10", Qt::EditRole));
  settle();
  // Record 1 of promet is the only posting; it named unit 1 and now carries the new code, so it
  // isn't left pointing at a code that is gone.
  EXPECT_EQ(f.text("promet", 1, "soje"), "10");
  // infos isn't tested here because the duplicate code and the refused deletion have already put
  // messages there.
  EXPECT_TRUE(p.messages.stops.empty() && p.messages.errors.empty()) << p.messages.all();
}

TEST(poz_window, shows_plans_against_realised_amounts_and_adds_and_deletes_positions) {
  registri f;
  f.w().period.datdo = *platform::date::from_ymd(2026, 12, 31);
  const uint32_t energy =
      f.add("poz", {{"pozicija", "1"}, {"imepoz", "Energija"}, {"planirano", "100"}});
  const uint32_t spare = f.add("poz", {{"pozicija", "2"}, {"imepoz", "Rezerva"}});
  // A debit of 100 on account 3223 counts into ostvareno, a credit of 40 on account 6361 into
  // ostvarenop; the two sides are kept apart rather than netted to 60.
  f.add("promet",
        {{"pozicija", "1"}, {"racun", "3223"}, {"duguje", "100"}, {"datum", "15.03.2026"}});
  f.add("promet",
        {{"pozicija", "1"}, {"racun", "6361"}, {"potrazuje", "40"}, {"datum", "15.03.2026"}});
  prozor<poz> p(f);
  p.show();
  EXPECT_EQ(p.w.windowTitle(), QString("pozicije"));
  EXPECT_EQ(p.cell(0, poz::c_stavki), QString("2"));
  EXPECT_EQ(p.cell(0, poz::c_planirano), QString("100,00"));
  EXPECT_EQ(p.cell(0, poz::c_ostvareno), QString("100,00"));
  EXPECT_EQ(p.cell(0, poz::c_razlika), QString("0,00"));  // shown even when zero
  EXPECT_EQ(p.cell(0, poz::c_planiranop), QString());
  EXPECT_EQ(p.cell(0, poz::c_ostvarenop), QString("40,00"));
  // A missing plan counts as zero in the difference: 0 - 40 = -40,00, although the plan's own cell
  // stays blank.
  EXPECT_EQ(p.cell(0, poz::c_razlikap), QString("-40,00"));
  EXPECT_EQ(p.cell(1, poz::c_razlikap), QString());  // blank when zero

  // A plan typed with the separators in force.
  auto* m = p.w.model();
  ASSERT_TRUE(m->setData(m->index(0, poz::c_planiranop), "1.234,50", Qt::EditRole));
  // The dot groups thousands and the comma marks decimals, so 1.234,50 is stored as 1234.50 and
  // the difference becomes 1234.50 - 40 = 1194.50.
  EXPECT_EQ(f.w().tables.get("poz")->read(energy)->number("planiranop"),
            *platform::decimal::parse("1234.50"));
  EXPECT_EQ(p.cell(0, poz::c_razlikap), QString("1.194,50"));

  when_open<registers::ui::novipoz_dialog>([&](registers::ui::novipoz_dialog* d) {
    EXPECT_EQ(d->windowTitle(), QString("nova pozicija"));
    EXPECT_EQ(d->pozicija()->text(), QString("3"));
    d->pozicija()->setText("1");
    QTest::keyClick(d, Qt::Key_F10);
    EXPECT_EQ(p.messages.infos, std::vector<std::string>{"Pozicija već postoji već postoji."});
    d->pozicija()->setText("3");
    d->imepoz()->setText("Prijevoz");
    press(d, "OK");
  });
  QTest::keyClick(&p.w, Qt::Key_F5);
  settle();
  // m was fetched before the insertion, so the window has to keep the same model object and extend
  // it rather than replace it.
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_EQ(f.count_in_log("POZ.NOVI 3 Prijevoz"), 1u);

  p.w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&p.w));
  p.to_row(0);
  QTest::keyClick(&p.w, Qt::Key_F7);
  EXPECT_EQ(p.messages.infos.back(), "Poziciju nije moguće izbrisati jer ima promet.");
  p.to_row(1);
  p.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  QTest::keyClick(&p.w, Qt::Key_F7);
  EXPECT_TRUE(f.deleted("poz", spare));
  EXPECT_EQ(p.questions.asked, std::vector<std::string>{"Zaista želite poništiti poziciju 2 ?"});
}

// "promet" opens the position's postings in the plain posting grid, under
// the position's heading; a position without postings opens nothing.
TEST(poz_window, promet_opens_the_positions_postings) {
  registri f;
  registers::ui::declare_windows(f.w().windows);
  f.add("poz", {{"pozicija", "1"}, {"imepoz", "Energija"}});
  f.add("poz", {{"pozicija", "2"}, {"imepoz", "Rezerva"}});
  f.add("promet",
        {{"pozicija", "1"}, {"racun", "3223"}, {"duguje", "100"}, {"datum", "15.03.2026"}});
  // Position 3 has no record of its own, and its posting lies between the two of position 1; the
  // grid has to leave it out and show two rows, not three.
  f.add("promet", {{"pozicija", "3"}, {"racun", "3223"}, {"duguje", "7"}});
  f.add("promet",
        {{"pozicija", "1"}, {"racun", "6361"}, {"potrazuje", "40"}, {"datum", "16.03.2026"}});
  prozor<poz> p(f);
  p.show();
  p.to_row(0);
  // Expectations inside the callback run only if the grid opens, so this counter shows that they
  // did run.
  int opened = 0;
  when_open<ledger::ui::promet2>([&](ledger::ui::promet2* g) {
    ++opened;
    EXPECT_EQ(g->redovi().size(), 2u);
    EXPECT_EQ(g->stanje().skup.pozicija, "1");
    EXPECT_NE(g->stanje().imedok.find("Energija"), std::string::npos) << g->stanje().imedok;
    g->done(QDialog::Rejected);
  });
  press(&p.w, "promet");
  settle();
  EXPECT_EQ(opened, 1);
  // front() is evaluated only when the expectation fails, and then infos has an element to return.
  EXPECT_TRUE(p.messages.infos.empty()) << p.messages.infos.front();
  EXPECT_EQ(f.count_in_log("POZ.PROMET2"), 1u);

  p.to_row(1);
  press(&p.w, "promet");
  settle();
  EXPECT_EQ(opened, 1);
}

TEST(poz_window, the_search_stays_open_and_the_print_writes_the_list) {
  registri f;
  f.add("poz", {{"pozicija", "10"}, {"imepoz", "Prva"}});
  f.add("poz", {{"pozicija", "21"}, {"imepoz", "Druga"}});
  // The only position whose code holds a 3, so the search below has one hit.
  const uint32_t third = f.add("poz", {{"pozicija", "3"}, {"imepoz", "Treća"}});
  prozor<poz> p(f);
  p.show();
  when_open<registers::ui::trazikom>([&](registers::ui::trazikom* d) {
    d->trazi01()->setText("3");
    press(d, "OK");
    // One hit: the dialog stays open for another search.
    EXPECT_TRUE(d->isVisible());
    press(d, "X");
  });
  QTest::keyClick(&p.w, Qt::Key_F3);
  settle();
  EXPECT_EQ(p.w.current_recno(), third);

  when_open<registers::ui::kpoz>([&](registers::ui::kpoz* d) {
    d->na_dan()->setText("31.12.2026");
    // Dalje leaves the dialog open, so the callback has to close it with X.
    press(d, "Dalje");
    EXPECT_TRUE(d->isVisible());
    press(d, "X");
  });
  p.w.button(QString::fromUtf8("piši"))->click();
  ASSERT_EQ(p.desk.opened.size(), 1u);
  EXPECT_NE(p.desk.opened[0].find("pozicije.html"), std::string::npos);
  EXPECT_EQ(f.count_in_log("POZ.PIŠI"), 1u);
  EXPECT_TRUE(p.messages.quiet()) << p.messages.all();
}

TEST(partner_windows, the_main_menu_opens_the_units_and_the_positions_by_name) {
  registri f;
  // One unit and no positions: this decides the codes proposed at the end, 2 for units and 1 for
  // positions.
  f.add("oje", {{"soje", "1"}, {"poje", "Uprava"}});
  registers::ui::declare_windows(f.w().windows);
  for (const char* name : {"kom", "oje", "poz"}) {
    SCOPED_TRACE(name);
    const app::window_opener* open = f.w().windows.opener(name);
    ASSERT_NE(open, nullptr);
    bool seen = false;
    when_open<QDialog>([&](QDialog* w) {
      seen = true;
      w->done(QDialog::Rejected);
    });
    (*open)(nullptr, f.w());
    EXPECT_TRUE(seen);
  }
  // The picker's "novi" proposes each register's next code.
  for (auto popis : {registers::izbor_popis::jedinice, registers::izbor_popis::pozicije}) {
    // The dialog is rejected, yet the call still returns the code it proposed.
    when_open<QDialog>([](QDialog* d) { d->done(QDialog::Rejected); });
    EXPECT_EQ(registers::ui::novi_zapis_izbora(nullptr, f.w(), popis),
              popis == registers::izbor_popis::jedinice ? "2" : "1");
  }
}
