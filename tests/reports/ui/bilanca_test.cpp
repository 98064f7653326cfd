/*
 * Drives the trial balance window over a small ledger made by the `knjiga` fixture and checks what
 * the clicks leave behind. A control writes straight into the shared settings, period or unit
 * selection of `f.w()`, and "piši" turns these into an HTML page that is read back from disk. The
 * first test goes through the menu, while the others call `app::prepare` before they build the
 * window themselves. Message boxes and the viewer are replaced by recorders, so a test can also
 * prove that nothing was shown or opened.
 */
#include "reports/ui/bilanca.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QTableView>
#include <QTest>

#include "app/errors.h"
#include "app/menu.h"
#include "app/ui/selection_grid.h"
#include "reports/ui/support.h"
#include "ui_support.h"

using reports::ui::bilanca;
using namespace reports_ui_testing;

TEST(bilanca_window, an_unticked_unit_is_left_out_of_the_page_it_opens) {
  knjiga f;
  f.w().settings.korpr_bilancapoz = 0;  // the other window's viewer: not this one's
  recorder messages;
  viewer opened;
  // The callback runs while the window is open, and the lines below the call run after the menu
  // has returned. A failed ASSERT inside the callback leaves only the callback, so the checks
  // below still run.
  ASSERT_TRUE(open_from_menu<bilanca>(f.w(), "bilanca", messages, opened, [&](bilanca* w) {
    EXPECT_EQ(w->windowTitle(), "ispis");
    // The period of the postings, as the menu set it.
    EXPECT_EQ(w->datod()->text(), "10.01.2024");
    EXPECT_EQ(w->datdo()->text(), "20.03.2024");
    auto* units = w->jedinice();
    ASSERT_EQ(units->model()->rowCount(), 3);
    EXPECT_EQ(units->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              "jedinica");
    EXPECT_TRUE(units->model()->index(2, 1).data().toString().startsWith("***"));
    const int j2 = row_of(f.w().iis, "J2");
    // Checked before `j2` is cast to `size_t`, where a negative row would turn into a huge index.
    ASSERT_GE(j2, 0);
    toggle_row(units, j2);
    EXPECT_FALSE(f.w().iis.rows[static_cast<size_t>(j2)].dali);
    // The background follows the tick: J2, just unticked, is white, and row 0, still ticked, is
    // light green.
    EXPECT_EQ(units->model()->index(j2, 1).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::white));
    EXPECT_EQ(units->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
              QColor(222, 255, 222));
    press(w, QString::fromUtf8("piši"));
    EXPECT_TRUE(w->isVisible()) << "the window stays open for another print";
  }));

  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_TRUE(opened.messages.empty());
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened[0], f.page_path("bilanca.html"));
  page_view page = read_page(f.page_path("bilanca.html"));
  EXPECT_TRUE(page.errors.empty());
  ASSERT_FALSE(page.tables.empty());
  // All units together come to 147,00 and J2 holds 40,00 of it, which leaves 107,00 for J1 and the
  // postings without a unit.
  EXPECT_EQ(page.totals(0), (std::vector<std::string>{"107,00", "107,00", "0,00"}));
  EXPECT_EQ(page.row(0, "32112"), nullptr) << "the account of unit J2 alone";
  EXPECT_NE(page.row(0, "32111"), nullptr);
  // The heading names the units that are ticked, and the row of postings without a unit counts as
  // one of them.
  EXPECT_TRUE(
      page.has_heading("Jedinice: | J1 Matična škola | , | "
                       "*** knjiženja bez upisane jedinice"));
  // Closing drops the units selection; the menu builds a new one.
  EXPECT_TRUE(f.w().iis.rows.empty());
}

TEST(bilanca_window, the_two_gross_ticks_choose_the_report) {
  struct row {
    const char* name;
    bool bruto, obrnuto;
    const char* page;
  };
  // The first row is the telling one: class order stays set while gross is off, and the plain page
  // must still be printed. The setting for the order therefore counts only together with gross.
  const row rows[] = {
      {"class order ticked, gross not", false, true, "bilanca.html"},
      {"gross", true, false, "brutobilanca.html"},
      {"gross in class order", true, true, "brutobilancatovrek.html"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A new ledger and new settings for each row, because the ticks write into the settings and
    // one row's choice would be the starting state of the next.
    knjiga f;
    (void)app::prepare(f.w(), "bilanca");
    recorder messages;
    viewer opened;
    bilanca w(f.w());
    show_recording(w, messages, opened);
    EXPECT_FALSE(w.obrnuto()->isEnabled());
    // The second tick can be set only while the first is on.
    w.bruto()->click();
    EXPECT_TRUE(w.obrnuto()->isEnabled());
    // The second tick is set before the first is taken off again, since a click on a disabled Qt
    // button does nothing. In the first row this gives: gross on, class order on, gross off, so
    // `korbilancatovrek` stays true while its tick is disabled.
    if (r.obrnuto) w.obrnuto()->click();
    if (!r.bruto) w.bruto()->click();
    EXPECT_EQ(w.obrnuto()->isEnabled(), r.bruto);
    EXPECT_EQ(f.w().settings.korbrutobilanca, r.bruto);
    EXPECT_EQ(f.w().settings.korbilancatovrek, r.obrnuto);
    press(&w, QString::fromUtf8("piši"));
    EXPECT_TRUE(messages.quiet()) << messages.all();
    ASSERT_EQ(opened.opened.size(), 1u);
    EXPECT_EQ(opened.opened[0], f.page_path(r.page));
    EXPECT_TRUE(read_page(f.page_path(r.page)).errors.empty());
  }
}

TEST(bilanca_window, no_unit_ticked_gives_zero_totals_and_all_ticked_names_none) {
  knjiga f;
  (void)app::prepare(f.w(), "bilanca");
  recorder messages;
  viewer opened;
  bilanca w(f.w());
  show_recording(w, messages, opened);
  auto* units = w.jedinice();
  // The cursor is put on the last row so that the check after the button can show it was moved
  // back to the first.
  units->grid()->setCurrentIndex(units->model()->index(2, 1));
  press(&w, "makni sve oznake");
  for (const auto& r : f.w().iis.rows) EXPECT_FALSE(r.dali) << r.code;
  EXPECT_EQ(units->grid()->currentIndex().row(), 0);
  press(&w, QString::fromUtf8("piši"));
  // Read before the next print, which writes to the same path.
  page_view none = read_page(f.page_path("bilanca.html"));
  // An empty selection means no postings, not "no filter". The totals are zero and the heading is
  // still printed, while with every unit ticked the totals are 107 + 40 = 147 and the heading is
  // dropped.
  EXPECT_EQ(none.totals(0), (std::vector<std::string>{"0,00", "0,00", "0,00"}));
  EXPECT_TRUE(none.has_heading("Jedinice:"));

  press(&w, QString::fromUtf8("označi sve"));
  for (const auto& r : f.w().iis.rows) EXPECT_TRUE(r.dali) << r.code;
  press(&w, QString::fromUtf8("piši"));
  page_view all = read_page(f.page_path("bilanca.html"));
  EXPECT_EQ(all.totals(0), (std::vector<std::string>{"147,00", "147,00", "0,00"}));
  for (const auto& h : all.headings) EXPECT_EQ(h.find("Jedinice:"), std::string::npos) << h;
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_EQ(opened.opened.size(), 2u);
}

TEST(bilanca_window, each_control_changes_its_own_setting) {
  knjiga f;
  (void)app::prepare(f.w(), "bilanca");
  settings::record& k = f.w().settings;
  // Set before the window is built, so that the caption is in place when the rows below look at
  // it. The blanks around the name are there to show that they are cut off.
  k.kortt03skr = "  ulazni računi  ";
  bilanca w(f.w());
  w.show();
  // A click and the condition it must leave behind. Both are closures over the one window and its
  // settings and run only in the loop below, so a row starts from what the rows before it have
  // set.
  struct row {
    const char* name;
    std::function<void()> act;
    std::function<bool()> holds;
  };
  // Several conditions also look at a neighbouring setting, so a control bound to the wrong one
  // fails. The last argument of `tick_of` picks among ticks of the same caption, counted from 0: 2
  // is the italic of level 3.
  const row rows[] = {
      {"NIVO: 7", [&] { w.nivo()->button(7)->click(); },
       [&] { return k.kornivo == platform::decimal(7); }},
      // Captions 4 to 8 are the values 1 to 5.
      {"NIVO ZBROJA: 6", [&] { w.nivozbroj()->button(3)->click(); },
       [&] {
         return w.nivozbroj()->button(3)->text() == "6" && k.kornivozbroj == platform::decimal(3);
       }},
      // Option 1 is every kind, option K + 1 the kind K, named without blanks.
      {"the third kind", [&] { w.vrste()->button(4)->click(); },
       [&] {
         return w.vrste()->button(4)->text() == QString::fromUtf8("ulazni računi") &&
                w.vrste()->button(1)->text() == "sve" && k.korvrstatembil == platform::decimal(4);
       }},
      {"stisnuto", [&] { w.crte()->button(5)->click(); },
       [&] {
         return w.crte()->button(5)->text() == "stisnuto" && k.korcrte == platform::decimal(5);
       }},
      {"word", [&] { w.izlaz()->button(2)->click(); },
       [&] {
         return k.korpr_bilanca == platform::decimal(2) &&
                k.korpr_bilancapoz == platform::decimal(1);
       }},
      {"class 4", [&] { tick_of(&w, "4")->click(); },
       [&] { return !k.korispklase4 && k.korispklase3 && k.korispklase4poz; }},
      {"nezaključena bilanca",
       [&] { tick_of(&w, QString::fromUtf8("nezaključena bilanca"))->click(); },
       [&] { return k.kornezakbilanca; }},
      {"ispis prometa", [&] { tick_of(&w, "ispis prometa")->click(); },
       [&] { return !k.korbilpromet; }},
      {"italic of level 3", [&] { tick_of(&w, "italic", 2)->click(); },
       [&] { return k.korbilnivo3italic && !k.korbilnivo2italic && !k.korbilnivo4italic; }},
      {"bold of level 1", [&] { tick_of(&w, "bold", 0)->click(); },
       [&] { return !k.korbilnivo1bold && k.korbilnivo2bold; }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    r.act();
    EXPECT_TRUE(r.holds());
  }

  // A kind renamed while the window is open shows its new name when the
  // window is active again.
  k.kortt05skr = "blagajna 2 ";
  // Sent by hand, so the test does not depend on the window system giving the window focus.
  // `sendEvent` returns after the event is handled, so the caption can be read at once; kind 5 is
  // on button 6.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&w, &activate);
  EXPECT_EQ(w.vrste()->button(6)->text(), "blagajna 2");
}

TEST(bilanca_window, a_level_colour_is_picked_kept_on_cancel_and_printed) {
  knjiga f;
  (void)app::prepare(f.w(), "bilanca");
  settings::record& k = f.w().settings;
  recorder messages;
  viewer opened;
  bilanca w(f.w());
  show_recording(w, messages, opened);
  // Empty is the answer of a cancelled choice. The picker below captures this variable by
  // reference, so a later assignment changes what the next click gets.
  std::optional<QColor> answer;
  QColor offered;
  w.set_colour_picker([&](const QColor& current, QWidget*) {
    offered = current;
    return answer;
  });

  const platform::decimal before = k.korbilnivo1boja;
  w.swatch(1)->click();
  EXPECT_EQ(offered.name(), "#ffcc99") << "the level's own colour is offered";
  EXPECT_EQ(k.korbilnivo1boja, before) << "cancelled";

  answer = QColor(0x12, 0x34, 0x56);
  w.swatch(1)->click();
  // A colour is kept as one number with red in the lowest byte: 18 + 256 * 52 + 65536 * 86 =
  // 5649426. The style sheet and the page write the same colour as #123456, red first.
  EXPECT_EQ(k.korbilnivo1boja, platform::decimal(0x12 + 256 * 0x34 + 65536 * 0x56));
  EXPECT_TRUE(w.swatch(1)->styleSheet().contains("#123456"));
  // Level 2 keeps its white, 255 + 256 * 255 + 65536 * 255, so the choice reached level 1 alone.
  EXPECT_EQ(k.korbilnivo2boja, platform::decimal(16777215));

  press(&w, QString::fromUtf8("piši"));
  page_view page = read_page(f.page_path("bilanca.html"));
  // Account class 3 is a row of level 1, so its first cell must carry the new colour.
  const auto* klasa = page.row(0, "3");
  ASSERT_NE(klasa, nullptr);
  EXPECT_NE((*klasa)[0].find(",#123456,"), std::string::npos) << (*klasa)[0];
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

TEST(bilanca_window, typed_dates_are_the_period_and_empty_ones_open_it) {
  knjiga f;
  (void)app::prepare(f.w(), "bilanca");
  recorder messages;
  viewer opened;
  bilanca w(f.w());
  show_recording(w, messages, opened);

  w.datod()->selectAll();
  // The keys replace the selected text, and the period must follow without a print or a change of
  // focus.
  QTest::keyClicks(w.datod(), "15.01.2024");
  EXPECT_EQ(f.w().period.datod, *platform::date::from_ymd(2024, 1, 15)) << "bound at once";
  w.datdo()->selectAll();
  QTest::keyClick(w.datdo(), Qt::Key_Delete);
  press(&w, QString::fromUtf8("piši"));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  page_view page = read_page(f.page_path("bilanca.html"));
  // The postings of 100,00 lie before 15 January and drop out: 147 - 100 = 47.
  EXPECT_EQ(page.totals(0), (std::vector<std::string>{"47,00", "47,00", "0,00"}));
  EXPECT_EQ(w.datdo()->text(), "31.12.9009");
  // An empty end becomes 31.12.9009 in the field and in the period, while `kordatdo` keeps the
  // empty date.
  EXPECT_EQ(f.w().period.datdo, *platform::date::from_ymd(9009, 12, 31));
  EXPECT_TRUE(f.w().settings.kordatdo.empty()) << "the period as it was typed";
  EXPECT_EQ(f.w().settings.kordatod, *platform::date::from_ymd(2024, 1, 15));

  // A text that is no date prints nothing.
  w.datod()->selectAll();
  QTest::keyClicks(w.datod(), "32.13.2024");
  press(&w, QString::fromUtf8("piši"));
  ASSERT_EQ(messages.stops.size(), 1u);
  EXPECT_EQ(messages.stops[0], "Neispravan datum.");
  // Still the one page of the print above. The period also keeps 15 January, the last valid date
  // typed.
  EXPECT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(f.w().period.datod, *platform::date::from_ymd(2024, 1, 15));
}
