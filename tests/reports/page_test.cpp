// The pages of the trial balances as a browser's HTML parser reads them
// (Python's html.parser over the windows-1250 bytes): tables whose rows
// cover the same columns, the texts of heads and totals, the level colours
// and the font colours of the unit and partner rows.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "fixture.h"
#include "page_reader.h"
#include "reports/bilanca.h"
#include "reports/bilancapoz.h"
#include "reports/brutobilanca.h"

using reports_test::day;
using reports_test::fixture;
using reports_test::page_view;
using reports_test::read_page;

TEST(report_pages, trial_balance_page) {
  fixture f;
  reports_test::school(f);
  reports::options o;
  // Adds the sixth column, "stavki", with the number of postings behind a row.
  o.korbilbrojstavki = true;
  o.korime1 = "Osnovna škola \"Đuro Đaković\"";
  // With class 4 off, the heading checked below goes from class 3 straight to class 5.
  o.odabir.klase[4] = false;
  // The first text is the code matched against a posting, the second the label shown in the
  // heading. The code "***" stands for postings without a unit.
  o.odabir.jedinice.ticked = {{"J1", "J1        Matična škola", true},
                              {"***", "*** knjiženja bez upisane jedinice", true}};
  o.odabir.jedinice.every_row = false;
  o.odabir.jedinice.everything = false;
  o.odabir.korvrstatembil = 1;
  auto file = reports::bilanca::ispis(*f.ws, o);
  ASSERT_TRUE(file.ok()) << file.error().describe();
  EXPECT_EQ(f.ws->settings.korexcel, "bilanca.html");
  page_view v = read_page(f.program_dir() + "/bilanca.html");
  EXPECT_TRUE(v.errors.empty());
  EXPECT_EQ(v.title, "bilanca");
  EXPECT_TRUE(
      v.has_heading("klasa 0 | klasa 1 | klasa 2 | klasa 3 | klasa 5 | klasa 6 | klasa 7 | "
                    "klasa 8 | klasa 9 |"));
  EXPECT_TRUE(
      v.has_heading("Jedinice: | J1 Matična škola | , | *** knjiženja bez "
                    "upisane jedinice"));
  EXPECT_TRUE(v.has_heading("Rekapitulacija po klasama"));
  EXPECT_TRUE(v.has_heading("Rekapitulacija po jedinicama"));

  // Main table, class recap, unit recap: each of six columns throughout.
  for (int t = 0; t < 3; ++t) EXPECT_EQ(v.widths(t), std::set<int>{6}) << "table " << t;
  // Points into the view, so v must stay unchanged while head is in use.
  const auto* head = &v.tables[0][0].second;
  EXPECT_EQ((*head)[1], "naziv{1,1,#99CCFF,b,}");
  EXPECT_EQ((*head)[3], "potražuje{1,1,#99CCFF,b,}");
  EXPECT_EQ((*head)[5], "stavki{1,1,#99CCFF,b,}");

  // The lookup goes by the first non-empty cell text, so "1" finds the row of class 1 and not an
  // account that merely begins with 1.
  const auto* klasa = v.row(0, "1");
  ASSERT_NE(klasa, nullptr);
  EXPECT_EQ((*klasa)[0], "1{1,1,#FFCC99,b,}");
  EXPECT_EQ((*klasa)[2], "1.505,00{1,1,#FFCC99,b,}");
  const auto* detail = v.row(0, "32111");
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ((*detail)[1], "Dnevnice{1,1,#FFFFFF,,}");
  // Unit and partner rows have no background and are told apart by the font colour, the last part
  // of the cell.
  const auto* unit = v.row(0, "J1");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ((*unit)[1], "Matična škola{1,1,,,#800000}");
  EXPECT_EQ((*unit)[5], "2{1,1,,,#800000}");
  const auto* partner = v.row(0, "K2");
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ((*partner)[1], "Općina /Jedinstveni upravni odjel/{1,1,,,#00008B}");

  // Totals: the whole selection on both sides.
  const auto& main = v.tables[0];
  const auto& total = main.back().second;
  // The same postings with all units taken come to 2.655,00, so 50,00 belongs to J2.
  EXPECT_EQ(total[2], "2.605,00{1,1,#99CCFF,b,}");  // unit J2 left out
  EXPECT_EQ(total[3], "2.605,00{1,1,#99CCFF,b,}");
  EXPECT_EQ(total[4], "0,00{1,1,#99CCFF,b,}");
  const auto& units_total = v.tables[2].back().second;
  // The first cell spans two columns here, so the debit is cell 1 and not cell 2; the width of the
  // row is still six.
  EXPECT_EQ(units_total[0], "{2,1,#99CCFF,b,}");
  EXPECT_EQ(units_total[1], "700,00{1,1,#99CCFF,b,}");
}

// A posting without a date is in no period: every page of the family says
// under its totals how many it left out, with their debit and credit.
TEST(report_pages, postings_without_a_date_are_named_under_the_totals) {
  fixture f;
  reports_test::school(f);
  // Both undated postings carry position P1, the one ticked for the positions page, so that all
  // three pages have the same two to report.
  f.book({{}, "32111", "7.50", "0", "UR1", "J1", "", "P1"});
  f.book({{}, "22111", "0", "2.50", "UR1", "J1", "", "P1"});
  // Another class, left out by the class test anyway: not counted.
  f.book({{}, "41111", "100", "0", "UR1"});
  reports::options o;
  // Class 4 is switched off in both sets of options; otherwise the 100 on 41111 would join the
  // debit of 7,50.
  o.odabir.klase[4] = false;
  reports::bilancapoz::options po;
  po.klase[4] = false;
  po.pozicije.ticked = {{"P1", "P1 Pozicija", true}};
  const std::string line =
      "Izostavljena knjiženja bez datuma (nisu ni u jednom razdoblju): 2, duguje 7,50, "
      "potražuje 2,50.";
  auto trial = reports::bilanca::compute(*f.ws, o);
  ASSERT_TRUE(trial.ok());
  EXPECT_EQ(trial->bez_datuma.brost, 2);
  EXPECT_EQ(trial->bez_datuma.sumad, reports_test::money("7.50"));
  EXPECT_EQ(trial->bez_datuma.sumap, reports_test::money("2.50"));
  // The totals themselves stay those of the period.
  EXPECT_EQ(trial->ukupno.sumad, reports_test::money("2655.00"));
  // The calls are wrapped so that each page is written inside the loop, under its own trace, and
  // read right after.
  struct page {
    const char* file;
    std::function<platform::result<std::string>()> print;
  } pages[] = {
      {"bilanca.html", [&] { return reports::bilanca::ispis(*f.ws, o); }},
      {"brutobilanca.html", [&] { return reports::brutobilanca::ispis(*f.ws, o); }},
      {"bilancapoz.html", [&] { return reports::bilancapoz::ispis(*f.ws, po); }},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.file);
    auto file = p.print();
    ASSERT_TRUE(file.ok()) << file.error().describe();
    page_view v = read_page(f.program_dir() + "/" + p.file);
    EXPECT_TRUE(v.errors.empty());
    // Comparing the whole list also proves that the line stands once on the page, however many
    // tables there are.
    EXPECT_EQ(v.paragraphs, std::vector<std::string>{line});
  }
  // Without such postings there is no line.
  fixture g;
  // A second fixture, because the undated postings stay in f.
  reports_test::school(g);
  ASSERT_TRUE(reports::bilanca::ispis(*g.ws, reports::options{}).ok());
  EXPECT_TRUE(read_page(g.program_dir() + "/bilanca.html").paragraphs.empty());
}

TEST(report_pages, gross_pages_in_both_layouts_and_in_class_order) {
  fixture f;
  reports_test::school(f);
  reports::options o;
  o.odabir.korvrstatembil = 1;
  struct row {
    const char* name;
    bool one_row;
    bool count;
    int width;
  };
  // The width is the number of columns a row covers: 8 or 10 by layout, and one more with the
  // count.
  const row cases[] = {{"two rows", false, false, 8},
                       {"two rows, count", false, true, 9},
                       {"one row", true, false, 10},
                       {"one row, count", true, true, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The options are shared by the cases, so both switches are set each time. After the loop they
    // keep the last case, one row with count, and the class-order page below is printed with them.
    o.korbilanca1red = c.one_row;
    o.korbilbrojstavki = c.count;
    ASSERT_TRUE(reports::brutobilanca::ispis(*f.ws, o).ok());
    page_view v = read_page(f.program_dir() + "/brutobilanca.html");
    EXPECT_TRUE(v.errors.empty());
    for (int t = 0; t < 3; ++t) EXPECT_EQ(v.widths(t), std::set<int>{c.width}) << "table " << t;
    EXPECT_TRUE(v.has_heading("Nivo: 6"));
    // A row with equal sides leaves both balance cells blank, the totals
    // row shows zeros there.
    const auto& main = v.tables[0];
    for (size_t i = 0; i < main.size(); ++i) {
      // A prefix test; the brace ends the code, so a longer account starting with 32111 does not
      // match.
      if (main[i].second[0].rfind("32111{", 0) != 0) continue;
      // In two rows the amounts stand in the row after the name, from cell 0. In one row they
      // follow the code and the name, from cell 2, so the balance cells are 6 and 7 or 8 and 9.
      const auto& amounts = c.one_row ? main[i].second : main[i + 1].second;
      const size_t first = c.one_row ? 2 : 0;
      EXPECT_EQ(amounts[first + 4], "200,00{1,1,#FFFFFF,,}");
      EXPECT_EQ(amounts[first + 6], "{1,1,#FFFFFF,,}");
      EXPECT_EQ(amounts[first + 7], "{1,1,#FFFFFF,,}");
    }
    const auto& total = main.back().second;
    // In one row the totals have a single cell ahead of the amounts, where an account row has two,
    // so each amount sits one place earlier than above.
    EXPECT_EQ(total[c.one_row ? 1 : 0], "1.000,00{1,1,#99CCFF,b,}");
    EXPECT_EQ(total[c.one_row ? 7 : 6], "0,00{1,1,#99CCFF,b,}");
  }

  ASSERT_TRUE(reports::brutobilancatovrek::ispis(*f.ws, o).ok());
  EXPECT_EQ(f.ws->settings.korexcel, "brutobilancatovrek.html");
  page_view v = read_page(f.program_dir() + "/brutobilancatovrek.html");
  EXPECT_TRUE(v.errors.empty());
  EXPECT_EQ(v.widths(0), std::set<int>{11});
  EXPECT_EQ(v.widths(1), std::set<int>{11});
  // Class order: the first row after the heads is of class 6.
  EXPECT_EQ(v.tables[0][2].second[0].substr(0, 6), "63611{");
  std::string classes;
  // Skips the two head rows and the totals. Adding to i, rather than subtracting from the size,
  // avoids unsigned wraparound on an empty table.
  for (size_t i = 2; i + 1 < v.tables[1].size(); ++i)
    classes += v.tables[1][i].second[0].substr(0, 1);
  // The expected order is not numeric: 6 and 9 come before 3, 1 and 2.
  EXPECT_EQ(classes, "69312");
}

TEST(report_pages, positions_page) {
  fixture f;
  reports_test::school(f);
  // The one posting on A100. It must show in the table of that position and stay out of the one
  // for postings without a position.
  f.book({day(2024, 2, 1), "32111", "7.00", "0", "", "J1", "", "A100"});
  reports::bilancapoz::options o;
  // One table for each ticked entry, in this order: table 0 is A100, table 1 the postings without
  // a position.
  o.pozicije.ticked = {{"A100", "A100      Redovna djelatnost", true},
                       {"***", "*** knjiženja bez upisane pozicije", true}};
  o.klase[4] = false;
  auto file = reports::bilancapoz::ispis(*f.ws, o);
  ASSERT_TRUE(file.ok()) << file.error().describe();
  page_view v = read_page(f.program_dir() + "/bilancapoz.html");
  EXPECT_TRUE(v.errors.empty());
  EXPECT_EQ(v.title, "bilanca po pozicijama");
  EXPECT_TRUE(v.has_heading("Klase: 0 1 2 3 5 6 7 8 9"));
  EXPECT_TRUE(v.has_heading("A100 Redovna djelatnost"));
  EXPECT_EQ(v.widths(0), std::set<int>{5});
  EXPECT_EQ(v.widths(1), std::set<int>{5});
  const auto* klasa = v.row(0, "3");
  ASSERT_NE(klasa, nullptr);
  // The 7.00 booked above and nothing else, so the other postings on class 3 did not leak into
  // A100.
  EXPECT_EQ((*klasa)[2], "7,00{1,1,#99CCFF,b,}");
  const auto* detail = v.row(0, "32111");
  EXPECT_EQ((*detail)[0], "32111{1,1,,i,}");
  // Still 2.655,00, without the 7.00 on A100.
  EXPECT_EQ(v.tables[1].back().second[2], "2.655,00{1,1,#99CCFF,b,}");
}

TEST(report_pages, accounts_longer_than_the_sum_level_are_marked) {
  fixture f;
  // Seven characters, longer than the deepest sum row, 4111, so the account follows that row with
  // the mark.
  f.book({day(2024, 1, 1), "4111234", "10.00"});
  reports::options o;
  o.kornivo = 7;
  // Starts the sum rows at one character, which gives the row "4".
  o.korminnivo = 1;
  // Without the recaps the main table is the sole one on the page, as the last check expects.
  o.korbilrekap = false;
  ASSERT_TRUE(reports::bilanca::ispis(*f.ws, o).ok());
  page_view v = read_page(f.program_dir() + "/bilanca.html");
  std::vector<std::string> codes;
  // Takes the first cell of each row up to its style, so the list also checks the order of the
  // rows; the totals row gives the empty last entry.
  for (const auto& [w, cells] : v.tables[0])
    codes.push_back(cells[0].substr(0, cells[0].find('{')));
  // Heads, 4, 41, 411, 4111 (a detailed row at the sum level), the account
  // itself with the mark, the totals.
  const std::vector<std::string> expected{"račun", "4", "41", "411", "4111", "- 4111234", ""};
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(v.tables.size(), 1u);
}
