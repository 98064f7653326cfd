/*
 * Works the window of the PDV return through its real boxes, buttons and Tab key, against a small
 * book whose totals can be worked out by hand. Two kinds of recalculation are kept apart:
 * computing fills lines from the book and is counted by izracuna(), while re-totalling after a
 * typed line just adds up again. The helpers bring a box's page to the front, type into it and
 * move the focus away, since leaving the box is what makes the window take the value. Messages and
 * opened files land in the fixture's recorders, which several tests clear between steps so that a
 * later check sees just the later messages.
 */
#include "tax/ui/pdv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../fixture.h"
#include "app/texts.h"
#include "support/focus_walk.h"
#include "support/recording_viewer.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"
#include "tax/radna_knjiga_pdv.h"
#include "tax/ui/okviri_pdv.h"
#include "tax/ui/register.h"

using namespace tax_testing;
using tax::ui::pdv;

namespace {

// A book of March 2019: one outgoing invoice of 1,250.00 at 25 % and one
// incoming one of 1,250.00 with all its VAT deductible.
struct prozor : knjige {
  prozor() {
    // 1000 at 25 % gives 250 of tax and 1250 to pay, so podatak203v opens at 1.000,00.
    izlazni({{"brojkir", "1"}, {"datumifa", "2019-03-05"}},
            {{{"porez", "25"}, {"kol", "1"}, {"cijenabp", "1000"}, {"zanaplatu", "1250"}}});
    // The base of 500 and the tax of 125 make the 625 of the invoice, and odbi1 deducts the whole
    // tax. podatak400 therefore opens at 250 - 125 = 125.
    ulazni({{"vrstakur", "1"},
            {"brojkur", "1"},
            {"datumufa", "2019-03-06"},
            {"svotaufa", "625"},
            {"postopdv1", "25"},
            {"iznos1", "500"},
            {"iznospdv1", "125"},
            {"odbi1", "125"},
            {"racund1", "4111"}});
  }

  // Shows the window and waits until it takes keys.
  std::unique_ptr<pdv> otvori() {
    // The recorders are handed over as pointers, so the fixture must live longer than the window.
    auto w = std::make_unique<pdv>(ws(), nullptr, &poruke, &otvoreno);
    w->show();
    EXPECT_TRUE(testing_support::wait_active(w.get()));
    QCoreApplication::processEvents();
    return w;
  }

  testing_support::message_recorder poruke;
  testing_support::recording_viewer otvoreno;
};

// The box of `ime`, its page brought to the front.
QLineEdit* box(pdv& w, const char* ime) {
  QWidget* b = w.okvir(ime);
  EXPECT_NE(b, nullptr) << ime;
  // EXPECT_NE records the failure but does not leave the function, hence the explicit return;
  // upisi() checks for the null.
  if (!b) return nullptr;
  // A widget on a hidden page cannot hold the focus, so the page that contains the box is made
  // current before anything is typed.
  for (int i = 0; i < w.stranice()->count(); ++i)
    if (w.stranice()->widget(i)->isAncestorOf(b)) w.stranice()->setCurrentIndex(i);
  return qobject_cast<QLineEdit*>(b);
}

// Enters `ime`, types `tekst` over what it shows (nothing typed for a null
// text) and leaves it for the window's buttons.
void upisi(pdv& w, const char* ime, const char* tekst) {
  // A failed ASSERT in this helper leaves the helper alone; the calling test goes on with the
  // failure recorded.
  QLineEdit* b = box(w, ime);
  ASSERT_NE(b, nullptr);
  b->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(b->hasFocus()) << ime;
  if (tekst) {
    // The selection makes the first key replace the old text instead of adding to it.
    b->selectAll();
    QTest::keyClicks(b, tekst);
  }
  // The button merely takes the focus and is not clicked, so the box is left without a computation
  // being asked for. The checks that izracuna() stays at 1 rely on this.
  w.gumb("preračunaj")->setFocus();
  QCoreApplication::processEvents();
}

// Reads the box as displayed, without changing the page or the focus.
std::string shown(pdv& w, const char* ime) {
  return qobject_cast<QLineEdit*>(w.okvir(ime))->text().toStdString();
}

}  // namespace

TEST(pdv_window, opening_computes_and_a_typed_base_moves_the_totals_not_its_tax) {
  prozor f;
  auto w = f.otvori();
  EXPECT_EQ(w->windowTitle().toStdString(), "obrazac PDV");
  ASSERT_EQ(w->stranice()->count(), 6);
  EXPECT_EQ(w->stranice()->tabText(5).toStdString(), "postavke");
  // The count is already 1 here: opening the window computes once.
  EXPECT_EQ(w->izracuna(), 1);
  EXPECT_EQ(shown(*w, "podatak203v"), "1.000,00");
  EXPECT_EQ(shown(*w, "podatak303p"), "125,00");
  EXPECT_EQ(shown(*w, "podatak400"), "125,00");

  upisi(*w, "podatak202v", "200,00");
  // This refers to the window's own record, not to a copy, so it follows later changes. The test
  // also writes through vrijednosti() further down to plant a false total.
  const tax::obrazac_pdv& o = w->vrijednosti();
  EXPECT_EQ(o.podatak202v, amount("200"));
  EXPECT_EQ(o.podatak202p, amount("0")) << "the tax of a line never follows its base";
  EXPECT_EQ(o.podatak200v, amount("1200"));
  EXPECT_EQ(o.podatak000, amount("1200"));
  EXPECT_EQ(shown(*w, "podatak200v"), "1.200,00");
  EXPECT_EQ(shown(*w, "podatak000"), "1.200,00");

  // Entering and leaving a box unchanged, or after typing what it held,
  // re-totals nothing: a total set aside stays as it is.
  w->vrijednosti().podatak200v = amount("7");
  // The planted 7 would turn back into 1200 if either of these two visits re-totalled; the second
  // one types the very amount the box already holds.
  upisi(*w, "podatak202v", nullptr);
  upisi(*w, "podatak202v", "200,00");
  EXPECT_EQ(w->vrijednosti().podatak200v, amount("7"));
  // III.15 is a tax: it moves the tax total of III, not its base.
  upisi(*w, "podatak315", "-25,00");
  // The tax of III falls from 125 to 125 - 25 = 100, and podatak400 rises to 250 - 100 = 150.
  EXPECT_EQ(w->vrijednosti().podatak300p, amount("100"));
  EXPECT_EQ(w->vrijednosti().podatak300v, amount("500"));
  EXPECT_EQ(w->vrijednosti().podatak400, amount("150"));
  EXPECT_EQ(w->izracuna(), 1) << "a changed line re-totals, it does not compute";
  EXPECT_TRUE(f.poruke.quiet()) << f.poruke.all();
}

TEST(pdv_window, totals_take_no_focus_and_a_line_marks_its_caption) {
  prozor f;
  auto w = f.otvori();
  for (const char* ime : {"podatak000", "podatak100", "podatak200v", "podatak200p", "podatak300v",
                          "podatak300p", "podatak400", "podatak600", "podatak810"}) {
    SCOPED_TRACE(ime);
    ASSERT_NE(w->okvir(ime), nullptr);
    // A disabled widget takes no focus in Qt, which keeps the totals out of the Tab order as well.
    EXPECT_FALSE(w->okvir(ime)->isEnabled());
  }
  upisi(*w, "podatak203v", nullptr);
  QLabel* ii3 = w->natpis("podatak203v");
  // By now upisi() has moved the focus to the button, so the mark is expected to outlast the box's
  // own focus until another line is entered.
  EXPECT_TRUE(tax::ui::oznake::oznacen(ii3));
  // The tax box of the same line keeps its caption marked; another line
  // takes the mark away.
  box(*w, "podatak203p")->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(tax::ui::oznake::oznacen(ii3));
  box(*w, "podatak204v")->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(tax::ui::oznake::oznacen(ii3));
  EXPECT_TRUE(tax::ui::oznake::oznacen(w->natpis("podatak204v")));
  // On the first page the report date marks the period's two captions.
  box(*w, "kordatpdv")->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(tax::ui::oznake::oznacen(w->natpis("kordatod")));
  EXPECT_TRUE(tax::ui::oznake::oznacen(w->natpis("kordatdo")));
}

// From a page's tab Tab goes to the page's first box, on through every box
// of the page, each scrolled into view as it takes the focus, and to the
// window's buttons: no stop of its own on the page's scroll area, where
// typed text would go nowhere.
TEST(pdv_window, tab_goes_from_the_pages_tab_through_its_boxes_to_the_buttons) {
  prozor f;
  auto w = f.otvori();
  QTabBar* tabs = w->stranice()->tabBar();
  for (int i = 0; i < w->stranice()->count(); ++i) {
    SCOPED_TRACE(w->stranice()->tabText(i).toStdString());
    w->stranice()->setCurrentIndex(i);
    QCoreApplication::processEvents();
    QWidget* page = w->stranice()->widget(i);
    std::vector<QWidget*> stops;
    tabs->setFocus(Qt::TabFocusReason);
    QWidget* at = tabs;
    // The bound ends a walk that never returns to the tabs; the ASSERT after the loop then reports
    // it.
    for (int n = 0; n < 200; ++n) {
      // The key is sent to the widget reached last, so "at" has to follow the focus on each round,
      // also across the tab bar's arrows.
      QTest::keyClick(at, Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      ASSERT_NE(now, nullptr);
      ASSERT_NE(now, at) << "Tab stays on " << focus_walk::named(at);
      if (now == tabs) break;
      EXPECT_EQ(qobject_cast<QScrollArea*>(now), nullptr) << "a stop on the scroll area";
      // A stop counts for the page if it is a line edit or a check box inside it; anything else
      // must be one of the four buttons.
      const bool on_page = page->isAncestorOf(now) &&
                           (qobject_cast<QLineEdit*>(now) || qobject_cast<QCheckBox*>(now));
      bool button = false;
      for (const char* g : {"piši", "datoteka PDV", "datoteka URA", "preračunaj"})
        button = button || now == w->gumb(QString::fromUtf8(g));
      // A narrow screen gives the tabs arrows of their own to scroll by.
      if (tabs->isAncestorOf(now)) {
        // The arrow is stepped over without being recorded, so it cannot pass for the first stop
        // of the page.
        at = now;
        continue;
      }
      EXPECT_TRUE(on_page || button) << "stop " << stops.size() << ": " << focus_walk::named(now);
      if (on_page) {
        // visibleRegion() is empty for a box scrolled out of sight, even though the box itself is
        // not hidden.
        EXPECT_FALSE(now->visibleRegion().isEmpty()) << "a box out of view";
      }
      if (stops.empty()) {
        EXPECT_TRUE(on_page) << "the first stop is not a box of the page";
      }
      stops.push_back(now);
      at = now;
    }
    ASSERT_EQ(QApplication::focusWidget(), tabs) << "Tab does not come round to the tabs";
    // The walk shows that its stops are right, this loop that none is missing: whatever can be
    // worked on the page, scroll areas aside, must be among them.
    for (QWidget* c : focus_walk::workable(page)) {
      if (!qobject_cast<QScrollArea*>(c)) {
        EXPECT_TRUE(focus_walk::has(stops, c)) << focus_walk::named(c);
      }
    }
    // Passing through the boxes without typing must not raise a message either.
    EXPECT_TRUE(f.poruke.quiet()) << f.poruke.all();
  }
}

TEST(pdv_window, recompute_keeps_a_hand_value_of_a_line_it_does_not_fill) {
  prozor f;
  auto w = f.otvori();
  upisi(*w, "podatak104", "77,00");
  upisi(*w, "podatak203v", "1,00");
  upisi(*w, "podatak811", "10,00");
  // The click computes from the book again. podatak104 and podatak811 keep what was typed,
  // podatak203v goes from 1 back to 1000, and the total podatak810 still takes in the 10 of
  // podatak811.
  w->gumb("preračunaj")->click();
  const tax::obrazac_pdv& o = w->vrijednosti();
  EXPECT_EQ(o.podatak104, amount("77"));
  EXPECT_EQ(o.podatak811, amount("10"));
  EXPECT_EQ(o.podatak810, amount("10"));
  EXPECT_EQ(o.podatak203v, amount("1000")) << "a computed line is computed again";
  EXPECT_EQ(shown(*w, "podatak203v"), "1.000,00");
  // One computation from opening and one from the click; the three typed lines added none.
  EXPECT_EQ(w->izracuna(), 2);
}

TEST(pdv_window, a_changed_period_computes_each_time_an_unchanged_one_never) {
  prozor f;
  auto w = f.otvori();
  upisi(*w, "podatak203v", "5,00");
  // Entering the date and leaving it as it was must not compute, or the typed 5 would be replaced
  // by the book's 1000.
  upisi(*w, "kordatod", nullptr);
  EXPECT_EQ(w->izracuna(), 1);
  EXPECT_EQ(w->vrijednosti().podatak203v, amount("5")) << "a typed line stays";
  // The two dates are entered one after the other, so the window computes once for the
  // half-changed period and once for February: 1 + 2 = 3.
  upisi(*w, "kordatod", "01.02.2019");
  upisi(*w, "kordatdo", "28.02.2019");
  EXPECT_EQ(w->izracuna(), 3) << "both dates changed: two computations";
  EXPECT_EQ(f.ws().settings.kordatod, day(2019, 2, 1));
  EXPECT_EQ(w->vrijednosti().podatak203v, amount("0")) << "February has no invoice";
  // A text that is no date puts the date back, computes nothing and says so.
  for (const char* typed : {"31.02.2019", "31022019"}) {
    SCOPED_TRACE(typed);
    // The first text has the form of a date but names a day February lacks; the second lacks the
    // dots. Both must bring back 28.02.2019.
    upisi(*w, "kordatdo", typed);
    EXPECT_EQ(f.ws().settings.kordatdo, day(2019, 2, 28));
    EXPECT_EQ(shown(*w, "kordatdo"), "28.02.2019");
    EXPECT_EQ(w->izracuna(), 3);
    // This message is a real QMessageBox and does not go through the recorder, so it is looked up
    // among the visible top-level widgets. It does not block, or upisi() would not have returned.
    QMessageBox* said = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMessageBox*>(t); m && m->isVisible()) said = m;
    ASSERT_NE(said, nullptr);
    EXPECT_NE(said->text().toStdString().find(std::string("Neispravan datum: ") + typed),
              std::string::npos)
        << said->text().toStdString();
    // Closed before the next round, so that the search there cannot find this box again.
    said->close();
    QCoreApplication::processEvents();
  }
}

TEST(pdv_window, line_v_and_vii_retotal_and_the_payment_basis_cannot_be_ticked) {
  prozor f;
  auto w = f.otvori();
  upisi(*w, "korporkr", "100,00");
  EXPECT_EQ(f.ws().settings.korporkr, amount("100"));
  EXPECT_EQ(w->vrijednosti().podatak500, amount("100"));
  // podatak400 is still 125, and line V adds 100 to it: 225.
  EXPECT_EQ(w->vrijednosti().podatak600, amount("225"));
  // The comma is the decimal sign, so this is 60 percent. 60 % of the 125 of input tax is 75, and
  // 250 - 75 = 175.
  upisi(*w, "korpostoodbi", "60,000");
  EXPECT_EQ(w->vrijednosti().podatak300p, amount("75"));
  EXPECT_EQ(w->vrijednosti().podatak400, amount("175"));

  QCheckBox* naplata = w->kvacica("korobveznikpdvponaplati");
  ASSERT_NE(naplata, nullptr);
  // The refused tick is taken back at once, in the box and in the setting, and the reason is told.
  naplata->click();
  EXPECT_FALSE(naplata->isChecked());
  EXPECT_FALSE(f.ws().settings.korobveznikpdvponaplati);
  ASSERT_EQ(f.poruke.stops.size(), 1u);
  EXPECT_EQ(f.poruke.stops[0],
            "Trenutačno je u programu jedino moguć obračun PDV-a po izdanim fakturama.");
  // One the settings file held is cleared without a word.
  f.poruke.stops.clear();
  f.ws().settings.korobveznikpdvponaplati = true;
  {
    // With its signals blocked the box is ticked without the window's handler running, which
    // imitates a setting that was on from the start.
    const QSignalBlocker quiet(naplata);
    naplata->setChecked(true);
  }
  // This click unticks the box, so nothing has to be refused and no message comes.
  naplata->click();
  EXPECT_FALSE(f.ws().settings.korobveznikpdvponaplati);
  EXPECT_TRUE(f.poruke.stops.empty());
}

TEST(pdv_window, closing_and_opening_clears_the_record) {
  prozor f;
  {
    auto w = f.otvori();
    upisi(*w, "podatak104", "77,00");
    upisi(*w, "podatak860", "3,00");
    w->close();
    // Closing must leave the record alone; the clearing belongs to the next opening, checked below
    // with a second window.
    EXPECT_EQ(w->vrijednosti().podatak104, amount("77")) << "closing keeps the values";
  }
  auto w = f.otvori();
  // Opening differs from the button here: a recompute keeps a hand-typed podatak104, a new window
  // starts it at 0.
  EXPECT_EQ(w->vrijednosti().podatak104, amount("0"));
  EXPECT_EQ(w->vrijednosti().podatak860, amount("0"));
  EXPECT_EQ(w->vrijednosti().podatak203v, amount("1000"));
  EXPECT_EQ(shown(*w, "podatak104"), "0,00");
}

TEST(pdv_window, the_checks_are_told_once_the_window_is_open) {
  prozor f;
  // 100 at 25 % should come to 125, but 130 is to be paid; the difference of 5 sets off the check.
  f.izlazni({{"brojkir", "2"}, {"datumifa", "2019-03-05"}},
            {{{"porez", "25"}, {"kol", "1"}, {"cijenabp", "100"}, {"zanaplatu", "130"}}});
  auto w = f.otvori();
  // The message may arrive after otvori() has returned, so the comparison is retried while events
  // are processed.
  QTRY_COMPARE(f.poruke.infos.size(), size_t(1));
  EXPECT_EQ(f.poruke.infos[0], "izlazne fakture ne štimaju");
}

TEST(pdv_window, write_fills_the_workbook_and_opens_it_or_says_the_template_is_missing) {
  prozor f;
  auto w = f.otvori();
  // The fixture has no template yet, so the first attempt must stop with a message and open
  // nothing.
  w->gumb("piši")->click();
  ASSERT_EQ(f.poruke.stops.size(), 1u) << f.poruke.all();
  EXPECT_EQ(f.poruke.stops[0], "Nema obrasca obrasci/PDV18.xlsx.");
  EXPECT_TRUE(f.otvoreno.opened.empty());

  platform::env& e = platform::default_env();
  ASSERT_TRUE(e.make_dirs(f.program() + "/obrasci").ok());
  ASSERT_TRUE(tax::pisi_predlozak_pdv(e, f.program() + "/obrasci/PDV18.xlsx").ok());
  // Without this the first message would still be there and quiet() below would fail.
  f.poruke.stops.clear();
  w->gumb("piši")->click();
  EXPECT_TRUE(f.poruke.quiet()) << f.poruke.all();
  ASSERT_EQ(f.otvoreno.opened.size(), 1u);
  // The workbook is named after March 2019 and lies in the program folder, not beside its
  // template.
  EXPECT_EQ(f.otvoreno.opened[0], f.program() + "/PDV_2019_3.xlsx");
  EXPECT_TRUE(e.exists(f.program() + "/PDV_2019_3.xlsx"));
}

TEST(pdv_window, the_menus_pdv_opens_it_computed) {
  prozor f;
  tax::ui::declare_windows(f.ws().windows);
  const app::window* w = f.ws().windows.find("pdv");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->caption, "PDV");
  EXPECT_EQ(w->log_name, "OBRAZAC PDV");
  // Asserted before the call, since calling an empty std::function throws.
  ASSERT_TRUE(w->open);
  // The expectations in the callback count for nothing if it does not run; this flag shows that it
  // did.
  bool seen = false;
  testing_support::when_open<pdv>(
      [&](pdv* p) {
        seen = true;
        EXPECT_EQ(p->izracuna(), 1);
        EXPECT_EQ(p->vrijednosti().podatak203v, amount("1000"));
        // Escape closes the window, and with it the call to open() below can come to its end.
        QTest::keyClick(p, Qt::Key_Escape);
        EXPECT_FALSE(p->isVisible());
      },
      testing_support::left_open::fails);
  w->open(nullptr, f.ws());
  EXPECT_TRUE(seen);
}

TEST(pdv_window, the_e_forms_are_written_into_the_program_folder_and_a_missing_date_is_said) {
  prozor f;
  auto w = f.otvori();
  w->gumb("datoteka PDV")->click();
  ASSERT_EQ(f.poruke.stops.size(), 1u) << f.poruke.all();
  EXPECT_EQ(f.poruke.stops[0], "Upišite datum izvješća: po njemu se zove datoteka.");
  f.poruke.stops.clear();
  // Set directly in the settings without typing into the box; the same button now finds the date
  // it asked for.
  f.ws().settings.kordatpdv = day(2019, 4, 15);
  // The folder dialog closed without a choice: the files stay where they
  // were written. The empty header of the fixture is told for each form.
  w->gumb("datoteka PDV")->click();
  w->gumb("datoteka URA")->click();
  EXPECT_TRUE(f.poruke.infos.empty() && f.poruke.errors.empty()) << f.poruke.all();
  // One message for each of the two forms. They warn without preventing the writing, since both
  // files are found at the end.
  ASSERT_EQ(f.poruke.stops.size(), 2u) << f.poruke.all();
  for (const std::string& m : f.poruke.stops)
    EXPECT_TRUE(m.starts_with("Porezna uprava neće primiti ovu datoteku:\n")) << m;
  // The second message is that of URA, the form that carries the activity code.
  EXPECT_NE(f.poruke.stops[1].find("Šifra djelatnosti"), std::string::npos);
  platform::env& e = platform::default_env();
  // These names hold the full report date with a two-digit month, unlike the workbook's
  // PDV_2019_3, which goes by the period.
  EXPECT_TRUE(e.exists(f.program() + "/PDV_2019_04_15.xml"));
  EXPECT_TRUE(e.exists(f.program() + "/URA_2019_04_15.xml"));
}
