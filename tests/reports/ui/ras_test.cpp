#include "reports/ui/ras.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "../templates.h"
#include "app/confirm.h"
#include "app/ui/bound_controls.h"
#include "app/ui/selection_grid.h"
#include "reports/bilanca316.h"
#include "reports/chosen_workbook.h"
#include "reports/sdz1.h"
#include "support/lo_reader.h"
#include "ui_support.h"

using reports::ui::ras;
using namespace reports_ui_testing;

namespace {

// The SHA-256 of a file's bytes, hex; empty when it cannot be read.
std::string checksum(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

std::vector<std::string> layouts(std::initializer_list<const char*> names, int sheets = 0) {
  std::vector<std::string> out;
  if (sheets) out = {"--sheets", std::to_string(sheets)};
  for (const char* n : names) {
    out.push_back("--layout");
    out.push_back(reports_test::source(std::string("tools/rowtables/") + n + ".txt"));
  }
  return out;
}

}  // namespace

// Every button of the window that fills a workbook the user chooses, each
// with a blank form of its own outside the program's folder: the blank form
// keeps its checksum, the filled workbook is written beside it (Proračun's
// on the desktop), handed to the desktop and read by LibreOffice with the
// fill's sheet in it. A second run over a filled copy already there asks
// before replacing it, and "Ne" keeps both files as they were.
TEST(ras_window, every_fill_keeps_the_chosen_blank_form) {
  knjiga f;
  platform::env& e = platform::default_env();
  settings::record& k = f.w().settings;
  k.korputlane = f.dir.file("nema lanjske baze");
  k.kornelani = false;
  k.kornebil = false;
  k.korgodina = "2024";
  const std::string desktop = f.dir.file("Desktop"), forms = f.dir.file("obrasci korisnika");
  ASSERT_TRUE(e.make_dirs(desktop).ok());
  ASSERT_TRUE(e.make_dirs(forms).ok());
  const struct {
    const char* caption;
    const char* form;
    std::vector<std::string> options;
    const char* filled;  // empty: beside the form
    const char* sheet;
  } cases[] = {
      {"Proračun", "Prorac.xlsx", layouts({"aopprras992", "aopbilanca316"}, 10),
       "FINA_obrazac20240320.xlsx", "List 7"},
      {"Neprofitne", "Neprofitne.xlsx", layouts({"aopprrasnpf169", "aopbilnpf201"}), "", "List 8"},
      {"Proračun, raniji obrasci", "Raniji.xlsx", layouts({"aopizrprras", "aopbil310"}), "",
       "List 4"},
      {"tablica za Rozed izodevo zadivade", "Lika.xlsx",
       layouts({"likaprihodi41", "likarashodi"}, 3), "", "List 3"},
      {"konsolidacijski PR-RAS (Rerad)", "prras_sdz.xlsx", layouts({"aopprras995"}, 1), "",
       "List 1"},
      {"konsolidacijski PR-RAS, 7 grupa", "sedam.xlsx", layouts({"aopprras995pgz"}, 1), "",
       "List 1"},
      {"konsolidacijski PR-RAS, 3 grupe", "tri.xlsx", layouts({"aopprras995gradri"}, 1), "",
       "List 1"},
      {"konsolidacijski PR-RAS, 4 grupe (stari obrazac)", "stari.xlsx",
       layouts({"aopprras899sdz"}, 1), "", "List 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::string form = forms + "/" + c.form;
    reports_test::make_template(form, c.options);
    const std::string before = checksum(form);
    ASSERT_FALSE(before.empty());
    const std::string filled = *c.filled ? desktop + "/" + c.filled
                                         : reports::filled_beside(form, f.w().period.datdop);
    if (!*c.filled) {
      EXPECT_EQ(platform::parent_dir(filled), forms);
    }
    ASSERT_NE(filled, form);

    recorder messages;
    viewer opened;
    app::scripted_confirmer questions;  // answers "Ne"
    ASSERT_TRUE(open_from_menu<ras>(f.w(), "ras", messages, opened, [&](ras* w) {
      w->set_desktop_dir(desktop);
      w->set_confirmer(&questions);
      w->set_chooser([&](const std::string&) { return std::optional<std::string>(form); });
      press(w, QString::fromUtf8(c.caption));
      EXPECT_EQ(checksum(form), before) << "the blank form after the fill";
      ASSERT_TRUE(e.exists(filled));
      const std::string first = checksum(filled);
      // Again, over the filled copy now there: "Ne" keeps it.
      press(w, QString::fromUtf8(c.caption));
      EXPECT_EQ(checksum(filled), first) << "the filled copy kept";
      EXPECT_EQ(checksum(form), before);
      QTest::keyClick(w, Qt::Key_Escape);
    }));
    EXPECT_EQ(questions.asked, std::vector<std::string>{"Datoteka " + platform::file_name(filled) +
                                                  " već postoji. Zamijeniti?"});
    ASSERT_FALSE(opened.opened.empty());
    EXPECT_EQ(opened.opened.front(), filled);
    auto sheets = testing_support::read_back(filled, f.dir.file("lo"));
    EXPECT_FALSE(sheets[c.sheet].empty()) << "LibreOffice reads the filled workbook";
  }
}

// The window as the main menu opens it: the period of the postings, every
// unit unticked with "makni sve oznake", "Proračun" by F10 with a chooser
// that answers with a template: every written cell is 0, the status texts
// come in order and the workbook is handed to the desktop; then a chooser
// closed without a file shows "-", and Esc closes the window.
TEST(ras_window, no_unit_ticked_fills_zeros_and_a_cancelled_chooser_shows_a_dash) {
  knjiga f;
  platform::env& e = platform::default_env();
  settings::record& k = f.w().settings;
  k.korputlane = f.dir.file("nema lanjske baze");
  k.kornelani = false;
  k.kornebil = false;
  const std::string desktop = f.dir.file("Desktop"), tpl = f.dir.file("Prorac.xlsx");
  ASSERT_TRUE(e.make_dirs(desktop).ok());
  reports_test::make_budget_template(tpl);
  const std::string target = desktop + "/FINA_obrazac20240320.xlsx";

  recorder messages;
  viewer opened;
  std::vector<std::string> statuses;
  std::vector<std::string> starts;
  QString after_cancel;
  ASSERT_TRUE(open_from_menu<ras>(f.w(), "ras", messages, opened, [&](ras* w) {
    EXPECT_EQ(w->windowTitle(), "S-PR-RAS i PR-RAS");
    EXPECT_EQ(w->datodp()->text(), "10.01.2024");
    EXPECT_EQ(w->datdop()->text(), "20.03.2024");
    EXPECT_TRUE(w->label6()->text().isEmpty());
    const struct {
      const char* caption;
      bool enabled;
    } buttons[] = {{"Proračun", true},
                   {"Neprofitne", true},
                   {"Proračun, raniji obrasci", true},
                   {"tablica za SDŽ", true},
                   {"izvještaj za fin. upravljanje", true},
                   {"tablica za Rozed izodevo zadivade", true},
                   {"konsolidacijski PR-RAS (Rerad)", true},
                   {"konsolidacijski PR-RAS, 7 grupa", true},
                   {"konsolidacijski PR-RAS, 3 grupe", true},
                   {"konsolidacijski PR-RAS, 4 grupe (stari obrazac)", true}};
    for (const auto& c : buttons) {
      int found = 0;
      for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(c.caption)) {
          ++found;
          EXPECT_EQ(b->isEnabled(), c.enabled) << c.caption;
        }
      EXPECT_EQ(found, 1) << c.caption;
    }
    w->set_desktop_dir(desktop);
    w->set_status_watch([&](const std::string& s) { statuses.push_back(s); });
    w->set_chooser([&](const std::string& start) {
      starts.push_back(start);
      return std::optional<std::string>(tpl);
    });
    ASSERT_FALSE(f.w().iis.rows.empty());
    // From the period Tab goes down the left column as it is laid out, the
    // two ticks and every button, before it reaches the lists.
    {
      std::vector<std::string> order;
      QWidget* at = w->datdop();
      at->setFocus();
      for (int i = 0; i < 12; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        auto* b = qobject_cast<QAbstractButton*>(at);
        order.push_back(b ? b->text().toStdString() : std::string());
      }
      std::vector<std::string> expected{"ne popunjavaj bilancu", "ne popunjavaj lanjsku godinu"};
      for (const auto& c : buttons) expected.push_back(c.caption);
      EXPECT_EQ(order, expected);
      QTest::keyClick(at, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), w->jedinice()->grid());
    }
    // Tab leaves a list for the next control.
    w->jedinice()->grid()->setFocus();
    QTest::keyClick(w->jedinice()->grid(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->jedinice()->oznaci_sve());
    press(w->jedinice(), "makni sve oznake");
    for (const auto& r : f.w().iis.rows) EXPECT_FALSE(r.dali) << r.code;
    for (const auto& r : f.w().iis1.rows) EXPECT_TRUE(r.dali) << r.code;
    QTest::keyClick(w, Qt::Key_F10);
    EXPECT_TRUE(w->label6()->text().isEmpty());

    w->set_chooser([](const std::string&) { return std::optional<std::string>(); });
    press(w, QString::fromUtf8("Proračun"));
    after_cancel = w->label6()->text();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }));

  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
  EXPECT_EQ(after_cancel, "-");
  EXPECT_EQ(statuses, (std::vector<std::string>{"radim...", "radim...91%", "radim...34%",
                                                "radim...89%", "gotovo...100%",
                                                "spremam na desktop...", "otvaram...", "", "-"}));
  ASSERT_EQ(opened.opened, std::vector<std::string>{target});
  EXPECT_EQ(k.kordirproracxls, desktop);
  ASSERT_EQ(starts.size(), 1u);

  auto sheets = testing_support::read_back(target, f.dir.file("lo"));
  int cells = 0;
  for (const reports::row_table* t : {&reports::aopprras992(), &reports::aopbilanca316()}) {
    const auto& s = sheets["List " + std::to_string(t->map->sheet)];
    for (const auto& c : t->cells()) {
      const std::string a = std::string(c.letter) + std::to_string(c.row);
      ASSERT_EQ(s.count(a), 1u) << t->name << " " << a;
      EXPECT_EQ(s.at(a), "0") << t->name << " " << a;
      ++cells;
    }
  }
  EXPECT_EQ(cells, 2 * 800 + 2 * 263);
}

// "Neprofitne" from the window: the chosen workbook is filled and saved
// over itself, handed to the desktop, the status cleared; a chooser closed
// without a file shows "-".
TEST(ras_window, neprofitne_fills_the_chosen_workbook) {
  knjiga f;
  platform::env& e = platform::default_env();
  settings::record& k = f.w().settings;
  k.korputlane = f.dir.file("nema lanjske baze");
  k.kornelani = false;
  k.kornebil = false;
  const std::string tpl = f.dir.file("Neprofitne.xlsx");
  reports_test::make_template(
      tpl, {"--layout", reports_test::source("tools/rowtables/aopprrasnpf169.txt"), "--layout",
            reports_test::source("tools/rowtables/aopbilnpf201.txt")});
  const std::string before = *e.read_file(tpl);

  recorder messages;
  viewer opened;
  QString after_fill, after_cancel;
  ASSERT_TRUE(open_from_menu<ras>(f.w(), "ras", messages, opened, [&](ras* w) {
    ASSERT_TRUE(w->neprofitne_button()->isEnabled());
    w->set_chooser([&](const std::string&) { return std::optional<std::string>(tpl); });
    press(w, "Neprofitne");
    after_fill = w->label6()->text();
    w->set_chooser([](const std::string&) { return std::optional<std::string>(); });
    press(w, "Neprofitne");
    after_cancel = w->label6()->text();
    QTest::keyClick(w, Qt::Key_Escape);
  }));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
  EXPECT_TRUE(after_fill.isEmpty());
  EXPECT_EQ(after_cancel, "-");
  const std::string filled = reports::filled_beside(tpl, f.w().period.datdop);
  ASSERT_EQ(opened.opened, std::vector<std::string>{filled});
  EXPECT_EQ(*e.read_file(tpl), before) << "the chosen blank form kept";
  auto sheets = testing_support::read_back(filled, f.dir.file("lo"));
  EXPECT_EQ(sheets["List 8"]["J163"], "0");
  EXPECT_EQ(sheets["List 9"].count("K221"), 1u) << "the balance sheet written too";
}

// "Proračun, raniji obrasci" from the window: where last year's postings
// are looked for is shown, the chosen workbook is filled (the older balance
// sheet on sheet 5, the earlier PR-RAS on sheet 4) and saved beside itself,
// handed to the desktop, the status cleared; a chooser closed without a
// file shows "-".
TEST(ras_window, raniji_obrasci_fill_the_chosen_workbook) {
  knjiga f;
  platform::env& e = platform::default_env();
  settings::record& k = f.w().settings;
  k.korputlane = f.dir.file("nema lanjske baze");
  k.kornelani = false;
  k.kornebil = false;
  const std::string tpl = f.dir.file("Raniji.xlsx");
  reports_test::make_template(
      tpl, {"--layout", reports_test::source("tools/rowtables/aopizrprras.txt"), "--layout",
            reports_test::source("tools/rowtables/aopbil310.txt")});
  const std::string before = *e.read_file(tpl);

  recorder messages;
  viewer opened;
  QString after_fill, after_cancel;
  ASSERT_TRUE(open_from_menu<ras>(f.w(), "ras", messages, opened, [&](ras* w) {
    ASSERT_TRUE(w->raniji_button()->isEnabled());
    w->set_chooser([&](const std::string&) { return std::optional<std::string>(tpl); });
    press(w, QString::fromUtf8("Proračun, raniji obrasci"));
    after_fill = w->label6()->text();
    w->set_chooser([](const std::string&) { return std::optional<std::string>(); });
    press(w, QString::fromUtf8("Proračun, raniji obrasci"));
    after_cancel = w->label6()->text();
    QTest::keyClick(w, Qt::Key_Escape);
  }));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_EQ(opened.messages[0],
            "Knjiženja prošle godine čitam iz tablice:\r" + f.dir.file("nema lanjske baze") +
                "/promet.dbf");
  EXPECT_TRUE(after_fill.isEmpty());
  EXPECT_EQ(after_cancel, "-");
  const std::string filled = reports::filled_beside(tpl, f.w().period.datdop);
  ASSERT_EQ(opened.opened, std::vector<std::string>{filled});
  EXPECT_EQ(*e.read_file(tpl), before) << "the chosen blank form kept";
  auto sheets = testing_support::read_back(filled, f.dir.file("lo"));
  EXPECT_EQ(sheets["List 4"]["D15"], "0") << "no last year: column D zeros";
  EXPECT_EQ(sheets["List 4"].count("E981"), 1u);
  EXPECT_EQ(sheets["List 5"]["D322"], "0");
  EXPECT_EQ(sheets["List 5"].count("E322"), 1u) << "the balance sheet written too";
}

// "konsolidacijski PR-RAS (Rerad)" from the keyboard, every unit unticked
// (the ticks count for nothing): J1 of group 1 and J2 of group 2 fill
// columns D and E of a template of the program's own folder, saved on the
// desktop as prras_sdz.xlsx and handed to the desktop, the status cleared;
// the next chooser opens on the desktop, and closed without a file it
// shows "-".
TEST(ras_window, konsolidacijski_fills_four_groups_on_the_desktop) {
  knjiga f;
  platform::env& e = platform::default_env();
  auto oje = f.w().tables.get("oje");
  ASSERT_TRUE(oje);
  for (uint32_t recno = 1; recno <= 2; ++recno)
    ASSERT_TRUE(oje->update(recno, [&](platform::dbf::record& r) {
                     return r.set_number("kons", platform::decimal(int64_t{recno + 1}));
                   }).ok());
  const std::string desktop = f.dir.file("Desktop");
  ASSERT_TRUE(e.make_dirs(desktop).ok());
  const std::string own = reports::own_templates(f.w());
  ASSERT_TRUE(e.make_dirs(own).ok());
  const std::string tpl = own + "/konsolidirani.xlsx";
  reports_test::make_template(
      tpl, {"--sheets", "1", "--layout", reports_test::source("tools/rowtables/aopprras995.txt")});

  recorder messages;
  viewer opened;
  std::vector<std::string> statuses, starts;
  QString after_fill, after_cancel;
  ASSERT_TRUE(open_from_menu<ras>(f.w(), "ras", messages, opened, [&](ras* w) {
    w->set_desktop_dir(desktop);
    w->set_status_watch([&](const std::string& s) { statuses.push_back(s); });
    w->set_chooser([&](const std::string& start) {
      starts.push_back(start);
      return std::optional<std::string>(tpl);
    });
    press(w->jedinice(), "makni sve oznake");
    press(w->pozicije(), "makni sve oznake");
    QPushButton* b = w->table_button("aopprras995");
    ASSERT_TRUE(b->isEnabled());
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    after_fill = w->label6()->text();
    w->set_chooser([&](const std::string& start) {
      starts.push_back(start);
      return std::optional<std::string>();
    });
    QTest::keyClick(b, Qt::Key_Space);
    after_cancel = w->label6()->text();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }));

  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
  EXPECT_TRUE(after_fill.isEmpty());
  EXPECT_EQ(after_cancel, "-");
  const std::string target = desktop + "/prras_sdz.xlsx";
  ASSERT_EQ(opened.opened, std::vector<std::string>{target});
  ASSERT_GE(statuses.size(), 3u);
  EXPECT_EQ(statuses.front(), "radim...");
  EXPECT_EQ(statuses[statuses.size() - 3], "G785");
  EXPECT_EQ(statuses[statuses.size() - 2], "");
  EXPECT_EQ(statuses.back(), "-");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1], desktop);
  EXPECT_EQ(f.w().settings.kordirproracxls, desktop);
  auto s1 = testing_support::read_back(target, f.dir.file("lo"))["List 1"];
  EXPECT_EQ(s1["D173"], "100");  // 32111 of J1 in AOP 162
  EXPECT_EQ(s1["E173"], "40");   // 32112 of J2
  EXPECT_EQ(s1["D77"], "7");     // 63611 of J1 in AOP 066
  EXPECT_EQ(s1["F173"], "0");
  EXPECT_EQ(s1["G1012"], "0");
}

// "konsolidacijski PR-RAS, 7 grupa" from the keyboard: the units of kons 2
// and 3 in columns D and E of a template chosen outside the program's
// folder, filled beside itself, the status ending blank and then cleared.
TEST(ras_window, sedam_grupa_fills_the_chosen_workbook) {
  knjiga f;
  auto oje = f.w().tables.get("oje");
  ASSERT_TRUE(oje);
  for (uint32_t recno = 1; recno <= 2; ++recno)
    ASSERT_TRUE(oje->update(recno, [&](platform::dbf::record& r) {
                     return r.set_number("kons", platform::decimal(int64_t{recno + 1}));
                   }).ok());
  const std::string tpl = f.dir.file("sedam.xlsx");
  reports_test::make_template(
      tpl, {"--sheets", "1", "--layout", reports_test::source("tools/rowtables/aopprras995pgz.txt")});
  recorder messages;
  viewer opened;
  std::vector<std::string> statuses;
  QString after_fill;
  ASSERT_TRUE(open_from_menu<ras>(f.w(), "ras", messages, opened, [&](ras* w) {
    w->set_status_watch([&](const std::string& s) { statuses.push_back(s); });
    w->set_chooser([&](const std::string&) { return std::optional<std::string>(tpl); });
    QPushButton* b = w->table_button("aopprras995pgz");
    ASSERT_TRUE(b->isEnabled());
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    after_fill = w->label6()->text();
    QTest::keyClick(w, Qt::Key_Escape);
  }));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
  EXPECT_TRUE(after_fill.isEmpty());
  const std::string filled = reports::filled_beside(tpl, f.w().period.datdop);
  ASSERT_EQ(opened.opened, std::vector<std::string>{filled});
  ASSERT_GE(statuses.size(), 2u);
  EXPECT_EQ(statuses[statuses.size() - 2], " ");
  auto s1 = testing_support::read_back(filled, f.dir.file("lo"))["List 1"];
  EXPECT_EQ(s1["D174"], "100");  // 32111 of J1 in AOP 162
  EXPECT_EQ(s1["E174"], "40");
  EXPECT_EQ(s1["J1011"], "0");
}

// "tablica za Rozed izodevo zadivade" from the window, beside the note on
// the PR-RAS-NPF fields: both sheets of the chosen workbook filled, saved
// beside it and handed to the desktop, the status cleared; a chooser closed
// without a file shows "-".
TEST(ras_window, county_table_fills_the_chosen_workbook) {
  knjiga f;
  platform::env& e = platform::default_env();
  f.w().settings.korgodina = "2024";
  const std::string tpl = f.dir.file("Lika.xlsx");
  reports_test::make_template(
      tpl, {"--sheets", "3", "--layout", reports_test::source("tools/rowtables/likaprihodi41.txt"),
            "--layout", reports_test::source("tools/rowtables/likarashodi.txt")});
  const std::string before = *e.read_file(tpl);

  recorder messages;
  viewer opened;
  QString after_fill, after_cancel;
  int notes = 0;
  ASSERT_TRUE(open_from_menu<ras>(f.w(), "ras", messages, opened, [&](ras* w) {
    for (auto* l : w->findChildren<QLabel*>())
      if (l->text() == "PR-RAS-NPF: 129, 130, 138, 145-149, 156") ++notes;
    ASSERT_TRUE(w->lika_button()->isEnabled());
    w->set_chooser([&](const std::string&) { return std::optional<std::string>(tpl); });
    press(w, "tablica za Rozed izodevo zadivade");
    after_fill = w->label6()->text();
    w->set_chooser([](const std::string&) { return std::optional<std::string>(); });
    press(w, "tablica za Rozed izodevo zadivade");
    after_cancel = w->label6()->text();
    QTest::keyClick(w, Qt::Key_Escape);
  }));
  EXPECT_EQ(notes, 1);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
  EXPECT_TRUE(after_fill.isEmpty());
  EXPECT_EQ(after_cancel, "-");
  const std::string filled = reports::filled_beside(tpl, f.w().period.datdop);
  ASSERT_EQ(opened.opened, std::vector<std::string>{filled});
  EXPECT_EQ(*e.read_file(tpl), before) << "the chosen blank form kept";
  auto sheets = testing_support::read_back(filled, f.dir.file("lo"));
  EXPECT_EQ(sheets["List 1"]["R6"], "1-12/ 2024");
  EXPECT_EQ(sheets["List 3"].count("R67"), 1u) << "sheet 3 written too";
  EXPECT_EQ(sheets["List 3"]["R67"], "0");
}
