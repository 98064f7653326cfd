// The county's activity table over a small ledger: the class-3 postings of
// the ticked units and positions in groups, their invoices and partners,
// the group and total rows, read back by LibreOffice as CSV (the values)
// and as HTML (bold type, the grey fill and the lines); the messages of a
// missing template and of a run without postings.
#include "reports/aktivnost.h"

#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "platform/xlsx.h"
#include "reports/fixture.h"
#include "support/lo_reader.h"
#include "support/recording_viewer.h"

namespace {

using reports_test::day;
using reports_test::posting;

struct recording_ui : reports::aktivnost_ui {
  std::vector<std::string> stops, passing_texts;
  void stop(const std::string& t) override { stops.push_back(t); }
  void passing(const std::string& t) override { passing_texts.push_back(t); }
};

class aktivnost_run : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::env& e = platform::default_env();
    auto kur = data::open_table(e, f.data_dir(), *data::find_table("kur"));
    ASSERT_TRUE(kur.ok());
    f.ws->tables.put("kur", *kur);
    auto inv = (*kur)->blank();
    ASSERT_TRUE(inv.set_number("brojkur", platform::decimal(7)).ok());
    ASSERT_TRUE(inv.set_number("vrstakur", platform::decimal(1)).ok());
    ASSERT_TRUE(inv.set_text("skom", "K1").ok());
    ASSERT_TRUE(inv.set_text("brojufa", " R-15/2024 ").ok());
    ASSERT_TRUE(inv.set_date("datumufa", day(2024, 2, 5)).ok());
    ASSERT_TRUE((*kur)->append(inv).ok());
    f.partner("K1", "Papirnica d.o.o.", "Split");
    f.account("311", "Plaće za redovan rad");
    f.account("3221", "Uredski materijal");

    book({day(2024, 2, 10), "3221", "100.00", "0", "T1", "J1", "", "P1"}, "Uredski materijal", 7,
         0);
    book({day(2024, 1, 15), "32211", "50.00", "0", "T1", "J1", "", "P1"}, "=SUM(A1)", 0, 0);
    book({day(2024, 1, 20), "3221", "0", "20.00", "T1", "J1", "", ""}, "povrat", 99, 2);
    book({day(2024, 3, 1), "311", "10.00", "0", "T1", "J1", "", "P1"}, "", 0, 0);
    book({day(2024, 4, 1), "3111", "5.00", "0", "T1", "J1", "", "P1"}, "izvan razdoblja", 0, 0);
    book({day(2024, 2, 1), "3221", "1000.00", "0", "T1", "J2", "", "P1"}, "J2", 0, 0);
    book({day(2024, 2, 1), "4221", "77.00", "0", "T1", "J1", "", "P1"}, "razred 4", 0, 0);
    book({day(2024, 2, 10), "3221", "30.00", "0", "klase 3-8", "J1", "", "P1"}, "zaključak", 0, 0);

    settings::record& k = f.ws->settings;
    k.korime1 = " Osnovna škola ";
    k.korime2 = "Ulica 1";
    k.kormjesto = "Split";
    k.kortel = "021 123";
    k.korkontakt = "Ana Anić";
    f.ws->period.datodp = day(2024, 1, 1);
    f.ws->period.datdop = day(2024, 3, 31);
    f.ws->iis.rows = {{"J1", "J1", true}, {"J2", "J2", false}, {"***", "***", true}};
    f.ws->iis1.rows = {{"P1", "P1", true}, {"***", "***", true}};

    tpl = reports::aktivnost_template(*f.ws);
    ASSERT_TRUE(e.make_dirs(f.program_dir() + "/obrasci").ok());
    ASSERT_TRUE(platform::xlsx::write_blank(e, tpl).ok());
    auto wb = platform::xlsx::workbook::open(tpl);
    ASSERT_TRUE(wb.ok());
    ASSERT_TRUE(wb->set_text(1, "A1", "TABLICA AKTIVNOSTI").ok());
    ASSERT_TRUE(wb->save(e, tpl).ok());
    desktop = f.dir.file("Radna površina");
    ASSERT_TRUE(e.make_dirs(desktop).ok());
    name = "aktivnost" + e.now().day.dtos() + ".xlsx";
  }

  void book(const posting& p, const char* napomena, int ufaifa, int vrstakur) {
    auto t = f.ws->tables.promet().table();
    auto r = reports_test::posting_record(*t, p, "A" + std::to_string(++n));
    ASSERT_TRUE(r.set_text("napomena", napomena).ok());
    ASSERT_TRUE(r.set_number("ufaifa", platform::decimal(ufaifa)).ok());
    ASSERT_TRUE(r.set_number("vrstakur", platform::decimal(vrstakur)).ok());
    ASSERT_TRUE(f.ws->tables.promet().insert(r).ok());
  }

  reports::aktivnost_ishod run() {
    reports::aktivnost_tools tools;
    tools.ui = &ui;
    tools.desktop = &opened;
    tools.desktop_dir = desktop;
    return reports::aktivnost(*f.ws, tools);
  }

  reports_test::fixture f;
  recording_ui ui;
  testing_support::recording_viewer opened;
  std::string tpl, desktop, name;
  int n = 0;
};

TEST_F(aktivnost_run, PostingGroupAndTotalRowsReadBackByLibreOffice) {
  auto r = run();
  ASSERT_EQ(r.kraj, reports::aktivnost_kraj::saved)
      << (opened.messages.empty() ? "" : opened.messages[0]);
  EXPECT_EQ(r.spremljeno, desktop + "/" + name);
  EXPECT_EQ(r.postings, 5);
  EXPECT_TRUE(ui.stops.empty());
  EXPECT_EQ(ui.passing_texts, std::vector<std::string>{"otvorite " + name + " na radnoj površini"});
  EXPECT_TRUE(opened.opened.empty()) << "the user opens the table";

  auto sheets = testing_support::read_back(r.spremljeno, f.dir.file("lo"));
  auto& s = sheets.begin()->second;
  const std::string today = platform::default_env().now().day.dtos();
  const std::string danas =
      today.substr(6, 2) + "/" + today.substr(4, 2) + "/" + today.substr(0, 4);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"A1", "TABLICA AKTIVNOSTI"},
      {"A2", "Naziv škole: Osnovna škola"},
      {"A3", "Sjedište i adresa: Split Ulica 1"},
      {"A4", "Tel: 021 123"},
      {"A5", "Ime i prezime kontakt osobe: Ana Anić"},
      {"A6", "Datum izvješća: " + danas},
      {"A9", "SPECIFIKACIJA RAČUNA: 01/01/2024 - 31/03/2024"},
      // The short account is a group of its own, and comes first.
      {"A13", "P1"},
      {"B13", "311"},
      {"C13", "Plaće za redovan rad"},
      {"F13", "  /  /    "},
      {"H13", "10"},
      {"B14", "311"},
      {"C14", "Plaće za redovan rad"},
      {"H14", "10"},
      // Group 3221 by date; a formula-like description stays text.
      {"A15", "P1"},
      {"B15", "32211"},
      {"G15", "=SUM(A1)"},
      {"H15", "50"},
      // A link to no invoice of its book: no partner, no reference.
      {"B16", "3221"},
      {"C16", "Uredski materijal"},
      {"F16", "  /  /    "},
      {"G16", "povrat"},
      {"H16", "-20"},
      // Book 0 is book 1.
      {"D17", "Papirnica d.o.o."},
      {"E17", "ufa 7 br:R-15/2024"},
      {"F17", "05/02/2024"},
      {"G17", "Uredski materijal"},
      {"H17", "100"},
      // The closing voucher's line is listed.
      {"G18", "zaključak"},
      {"H18", "30"},
      {"B19", "3221"},
      {"C19", "Uredski materijal"},
      {"H19", "160"},
      {"C20", "SVEUKUPNO"},
      {"H20", "170"},
  };
  for (const auto& [cell, text] : want) {
    auto it = s.find(cell);
    ASSERT_NE(it, s.end()) << cell;
    EXPECT_EQ(it->second, text) << cell;
  }
  for (const char* empty :
       {"A16", "D16", "E16", "D15", "E15", "A14", "D14", "A20", "B20", "A21", "H21"})
    EXPECT_EQ(s.count(empty), 0u) << empty;

  // LibreOffice's HTML of the sheet: the group and total rows bold on grey,
  // the table's cells with lines; a posting row plain.
  const std::string html_dir = f.dir.file("html");
  testing_support::convert(r.spremljeno, f.dir.path(), "html", html_dir);
  auto html = platform::default_env().read_file(html_dir + "/" +
                                                testing_support::stem_of(r.spremljeno) + ".html");
  ASSERT_TRUE(html.ok());
  auto row_of = [&](const std::string& marker) {
    auto at = html->find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    if (at == std::string::npos) return std::string();
    auto start = html->rfind("<tr", at), end = html->find("</tr>", at);
    return html->substr(start, end - start);
  };
  const std::string group = row_of(">160<"), total = row_of("SVEUKUPNO"), plain = row_of("povrat");
  for (const std::string* row : {&group, &total}) {
    EXPECT_NE(row->find("<b>"), std::string::npos) << *row;
    EXPECT_NE(row->find("#C0C0C0"), std::string::npos) << *row;
    EXPECT_NE(row->find("border"), std::string::npos) << *row;
  }
  EXPECT_EQ(plain.find("<b>"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("#C0C0C0"), std::string::npos) << plain;
  EXPECT_NE(plain.find("border"), std::string::npos) << plain;
}

// No posting selected: the copy is the template, untouched, and the
// closing message is shown; a second run the same day replaces the day's
// table; a copy that cannot be made and a missing template are told.
TEST_F(aktivnost_run, NoPostingsAndNoTemplate) {
  platform::env& e = platform::default_env();
  f.ws->period.datodp = day(2025, 1, 1);
  f.ws->period.datdop = day(2025, 12, 31);
  auto r = run();
  ASSERT_EQ(r.kraj, reports::aktivnost_kraj::saved);
  EXPECT_EQ(r.postings, 0);
  EXPECT_EQ(*e.read_file(r.spremljeno), *e.read_file(tpl));
  EXPECT_EQ(ui.passing_texts, std::vector<std::string>{"otvorite " + name + " na radnoj površini"});

  f.ws->period.datodp = day(2024, 1, 1);
  f.ws->period.datdop = day(2024, 3, 31);
  EXPECT_EQ(run().postings, 5) << "the day's table replaced";
  EXPECT_NE(*e.read_file(r.spremljeno), *e.read_file(tpl));

  // A copy that cannot be made (no desktop folder): said, and no word of
  // opening a file that is not there.
  ui = recording_ui{};
  const std::string real_desktop = desktop;
  desktop = f.dir.file("nema radne površine");
  r = run();
  EXPECT_EQ(r.kraj, reports::aktivnost_kraj::no_copy);
  EXPECT_EQ(ui.passing_texts, std::vector<std::string>{"datoteka ne postoji"});
  EXPECT_TRUE(opened.messages.empty());
  desktop = real_desktop;

  ui = recording_ui{};
  ASSERT_TRUE(e.remove(tpl).ok());
  ASSERT_TRUE(e.remove(desktop + "/" + name).ok());
  r = run();
  EXPECT_EQ(r.kraj, reports::aktivnost_kraj::no_template);
  EXPECT_EQ(ui.stops, std::vector<std::string>{"Nema datoteke " + tpl});
  EXPECT_TRUE(ui.passing_texts.empty());
  EXPECT_FALSE(e.exists(desktop + "/" + name));
  EXPECT_TRUE(opened.messages.empty());
}

}  // namespace
