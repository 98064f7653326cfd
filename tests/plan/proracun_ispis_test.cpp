// The budget prints: the list's budget print and special-part projection,
// the grids' prints and projections, and the realisation report.
#include "plan/proracun_ispis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "plan/proracun_redovi.h"
#include "platform/text.h"
#include "reports/fixture.h"
#include "reports/page_reader.h"
#include "support/chromium.h"
#include "support/file_bytes.h"

namespace {

using plan::vrsta;
using platform::decimal;
using reports_test::posting;
using reports_test::text_of;
using rows = std::vector<std::vector<std::string>>;

platform::date day(int y, int m, int d) { return *platform::date::from_ymd(y, m, d); }
decimal dec(const char* s) { return *decimal::parse(s); }
// A fixed print time, so the pages do not depend on the moment the test runs.
const platform::date_time sada{*platform::date::from_ymd(2021, 3, 5), 9, 7, 2};

// Stores budgets and prints them. A test creates a budget with proracun, opens its files with
// otvori, fills them with red, and hands the ticked budgets to a print, whose page procitaj checks
// and parses.
struct proracuni : plan_testing::knjiga {
  proracuni() {
    ws->settings.korime1 = "Osnovna škola";
    ws->settings.korime2a = "Ulica 1";
    ws->settings.korime2b = "10000 Zagreb";
    // The value that counts as a municipality in the realisation report, where the expense plan is
    // the amount of the budget year; 1 and 2 take another column.
    ws->settings.korucstob = decimal(3);
  }

  uint32_t proracun(const std::string& naziv, const std::string& sprog = {},
                    const std::string& poz = {}, bool oznacen = true, int godina = 2021) {
    // Each budget gets the next day of December 2020, so no two in a fixture share a date. The day
    // must exist, which limits a fixture to 31 budgets.
    auto n = plan::dodaj_proracun(*ws, {day(2020, 12, ++dan), naziv, godina, sprog, poz});
    EXPECT_TRUE(n.ok() && *n);
    if (!n.ok() || !*n) return 0;
    // The prints take the budgets they are given, and oznaceni collects those with this tick; with
    // oznacen false a budget exists but is not collected.
    if (oznacen) { EXPECT_TRUE(plan::uredi_proracun(*ws, **n, "selekt", "T").ok()); }
    return **n;
  }
  // On failure an empty value is returned, and the tables in it must not be used.
  plan::otvoreni_proracun otvori(uint32_t recno) {
    auto p = plan::procitaj_proracun(*ws, recno);
    EXPECT_TRUE(p.ok());
    auto o = plan::fajli_proracuna(*ws, *p);
    EXPECT_TRUE(o.ok()) << (o.ok() ? "" : o.error().describe());
    return o.ok() ? std::move(*o) : plan::otvoreni_proracun{};
  }
  // A row appended as it is, a blank account too.
  void red(platform::dbf::table& t, const std::string& racun, const char* iznos,
           const char* iz02 = "0", const char* iz03 = "0", std::initializer_list<int> ticks = {}) {
    auto r = t.blank();
    // The two kinds of file have a different number of ticks. The field L12 tells them apart:
    // where it exists the table is taken as expenses. All ticks are first written as false, then
    // the listed ones as true.
    for (int k = 1; k <= plan::broj_kvacica(t.fields().find("L12") >= 0 ? vrsta::rashodi
                                                                         : vrsta::prihodi);
         ++k)
      ASSERT_TRUE(r.set_flag(plan::kvacica(k), false).ok());
    for (int k : ticks) ASSERT_TRUE(r.set_flag(plan::kvacica(k), true).ok());
    ASSERT_TRUE(r.set_text("racun", racun).ok());
    ASSERT_TRUE(r.set_number("iznos", dec(iznos)).ok());
    ASSERT_TRUE(r.set_number("iz02", dec(iz02)).ok());
    ASSERT_TRUE(r.set_number("iz03", dec(iz03)).ok());
    ASSERT_TRUE(r.set_flag("pobrisan", false).ok());
    ASSERT_TRUE(t.append(r).ok());
  }
  void knjizi(const posting& p) {
    auto r = reports_test::posting_record(*ws->tables.promet().table(), p,
                                          "P" + std::to_string(++postings));
    ASSERT_TRUE(ws->tables.promet().insert(r).ok());
  }
  void program(const std::string& sprog, const std::string& ime) {
    auto t = ws->tables.get("programi");
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("sprog", sprog).ok());
    ASSERT_TRUE(r.set_text("imeprog", ime).ok());
    ASSERT_TRUE(t->append(r).ok());
  }
  void aktivnost(const std::string& poz, const std::string& ime) {
    auto t = ws->tables.get("poz");
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("pozicija", poz).ok());
    ASSERT_TRUE(r.set_text("imepoz", ime).ok());
    ASSERT_TRUE(t->append(r).ok());
  }
  std::vector<plan::proracun_zapis> oznaceni() {
    auto o = plan::oznaceni_proracuni(*ws);
    EXPECT_TRUE(o.ok());
    return o.ok() ? *o : std::vector<plan::proracun_zapis>{};
  }
  std::string put(const char* ime) { return platform::join_path(dir.path(), ime); }
  std::string sadrzaj(const char* ime) { return testing_support::file_bytes(put(ime)); }
  // A template because the prints return different result types; they only need ok, error and
  // greske in common. The setting korexcel must hold the name of the page just written, which is
  // checked before the page is read.
  template <class R>
  reports_test::page_view procitaj(const R& r, const char* ime) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().describe());
    if (r.ok()) { EXPECT_TRUE(r->greske.empty()); }
    EXPECT_EQ(ws->settings.korexcel, ime);
    return reports_test::read_page(put(ime));
  }
  int dan = 0;
  int postings = 0;
};

rows tekstovi(const reports_test::page_view& v, int n) {
  rows out;
  // A table that is not on the page gives no rows, so absence can be tested without touching the
  // map.
  auto it = v.tables.find(n);
  if (it == v.tables.end()) return out;
  for (const auto& [w, cells] : it->second) {
    std::vector<std::string> row;
    for (const auto& c : cells) row.push_back(text_of(c));
    out.push_back(row);
  }
  return out;
}

// The row of table `n` whose cell `at` reads `text`.
std::vector<std::string> redak(const reports_test::page_view& v, int n, size_t at,
                               const std::string& text) {
  // Returns the first match and skips rows too short to have the cell. No match gives an empty
  // row, which is how the tests assert that an account was not printed.
  for (const auto& r : tekstovi(v, n))
    if (r.size() > at && r[at] == text) return r;
  return {};
}

// The cells as the reader gives them of that row.
std::vector<std::string> celije(const reports_test::page_view& v, int n, size_t at,
                                const std::string& text) {
  // Same search as redak, but the cells keep their style, which bold needs.
  auto it = v.tables.find(n);
  if (it != v.tables.end())
    for (const auto& [w, cells] : it->second)
      if (cells.size() > at && text_of(cells[at]) == text) return cells;
  return {};
}

bool bold(const std::string& cell) {
  // The style follows the last brace, so a brace inside the cell's text does not disturb the
  // search.
  const std::string style = cell.substr(cell.rfind('{'));
  return style.find(",b") != std::string::npos;
}

std::vector<std::string> dio(const std::vector<std::string>& r, size_t from, size_t n) {
  // A missing or short row gives an empty result, so the comparison fails with a readable message
  // instead of reading past the end.
  if (r.size() < from + n) return {};
  return {r.begin() + static_cast<long>(from), r.begin() + static_cast<long>(from + n)};
}

// The budget exists but is not ticked, so the page holds only the frame and the heading of the
// special part, without any table.
TEST(ispisi_proracun, nothing_ticked_writes_the_frame_and_the_special_parts_heading) {
  proracuni f;
  f.proracun("neoznačen", "", "", false);
  auto r = plan::ispisi_proracun(*f.ws, f.oznaceni(), sada);
  auto v = f.procitaj(r, plan::ime_proracuna);
  EXPECT_EQ(v.title, "proračun");
  EXPECT_TRUE(v.tables.empty());
  const std::string html = f.sadrzaj(plan::ime_proracuna);
  EXPECT_NE(html.find("POSEBAN DIO"), std::string::npos);
  EXPECT_EQ(html.find("PRIHODI"), std::string::npos);
}

// The columns are seven source ticks, five account columns chosen by the length of the account,
// the name, three years and two indices, eighteen in all. An account of four characters therefore
// stands in cell 10, one of five in cell 11 and a class in cell 7.
TEST(ispisi_proracun, prefix_totals_inherited_flags_levels_and_indices) {
  proracuni f;
  auto o = f.otvori(f.proracun("opći"));
  f.konto("3111", "Plaće <bruto>");
  f.red(*o.rashodi, "3111", "100", "110", "0");
  // Ticks 1, 8 and 12 are set on the lowest account only. The first must pass up to 3111 and 3;
  // the other two have no column on the page.
  f.red(*o.rashodi, "31111", "40", "0", "0", {1, 8, 12});
  f.red(*o.rashodi, "3211", "0", "50", "0");     // a projection without a first year
  f.red(*o.rashodi, "", "999");                  // no account
  f.red(*o.rashodi, "3811", "100", "-100", "0");  // adds up to zero: left out
  f.red(*o.rashodi, "3", "0");
  auto v = f.procitaj(plan::ispisi_proracun(*f.ws, f.oznaceni(), sada), plan::ime_proracuna);
  // Table 0 the revenue, table 1 the expenses, each with its eighteen
  // heading and column-number cells.
  auto t = tekstovi(v, 1);
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0].size(), 18u);
  EXPECT_EQ(t[0][11], "osnovniračun");
  EXPECT_EQ(t[0][13], "plan 2021");
  EXPECT_EQ(t[0][15], "plan 2023");
  EXPECT_EQ(t[1].size(), 18u);
  EXPECT_EQ(t[1][17], "18");
  for (size_t i = 2; i < t.size(); ++i) EXPECT_EQ(t[i].size(), 18u) << i;

  const auto r4 = redak(v, 1, 10, "3111");
  ASSERT_FALSE(r4.empty());
  EXPECT_EQ(dio(r4, 0, 7), (std::vector<std::string>{"01", "", "", "", "", "", ""}));
  // 3111 takes in 31111: 100 + 40 = 140, and the index is 110 / 140 = 0,79.
  EXPECT_EQ(dio(r4, 12, 6),
            (std::vector<std::string>{"Plaće <bruto>", "140,00", "110,00", "0,00", "0,79", "0,00"}));
  const auto r5 = redak(v, 1, 11, "31111");
  EXPECT_EQ(dio(r5, 0, 1), (std::vector<std::string>{"01"}));
  EXPECT_EQ(dio(r5, 13, 1), (std::vector<std::string>{"40,00"}));
  // The class row carries everything under it, in bold.
  const auto r1 = redak(v, 1, 7, "3");
  // 3811 prints no row, since 100 and -100 cancel out, but its amounts still count in the class:
  // 100 + 40 + 100 = 240 and 110 + 50 - 100 = 60, which gives the index 0,25. The 999 without an
  // account is in neither sum.
  EXPECT_EQ(dio(r1, 13, 5), (std::vector<std::string>{"240,00", "60,00", "0,00", "0,25", "0,00"}));
  ASSERT_EQ(celije(v, 1, 7, "3").size(), 18u);
  EXPECT_TRUE(bold(celije(v, 1, 7, "3")[7]));
  EXPECT_TRUE(bold(celije(v, 1, 7, "3")[13]));
  EXPECT_FALSE(bold(celije(v, 1, 7, "3")[0]));
  EXPECT_FALSE(bold(celije(v, 1, 10, "3111")[13]));
  // Zero first year, a projection: printed with blank indices.
  EXPECT_EQ(dio(redak(v, 1, 10, "3211"), 13, 5),
            (std::vector<std::string>{"0,00", "50,00", "0,00", "", ""}));
  EXPECT_TRUE(redak(v, 1, 10, "3811").empty());
  EXPECT_TRUE(redak(v, 1, 12, "999,00").empty());
  // Nothing of flags 08 to 12 anywhere.
  for (size_t i = 2; i < t.size(); ++i)
    for (const auto& c : t[i]) EXPECT_TRUE(c != "08" && c != "12") << i;

  auto c = testing_support::chromium_dom(f.put(plan::ime_proracuna));
  ASSERT_TRUE(c.loaded);
  EXPECT_NE(c.dom.find("Plaće &lt;bruto&gt;"), std::string::npos);
  EXPECT_NE(c.dom.find("POSEBAN DIO"), std::string::npos);
}

TEST(ispisi_proracun, the_special_part_a_programme_row_and_the_first_year_alone) {
  proracuni f;
  f.program("P1", "Program <jedan>");
  auto opci = f.otvori(f.proracun("opći"));
  f.red(*opci.rashodi, "3111", "10");
  auto o = f.otvori(f.proracun("programski", "P1", ""));
  f.red(*o.rashodi, "3111", "100");
  // The general part prints a row that has only a projection, as the test above shows; the special
  // part requires a first year.
  f.red(*o.rashodi, "3211", "0", "50");  // no first year: left out here
  f.proracun("prazna šifra", "P1", "", true);
  auto v = f.procitaj(plan::ispisi_proracun(*f.ws, f.oznaceni(), sada), plan::ime_proracuna);
  // Revenue and expenses of the general budget, then one table of the
  // programme budget (the budget without line rows has an empty table).
  ASSERT_GE(v.tables.size(), 3u);
  auto t = tekstovi(v, 2);
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[2].size(), 1u);
  // One cell spanning all eighteen columns: the band that names the programme and the activity.
  EXPECT_EQ(v.tables[2][2].first, 18);
  EXPECT_EQ(platform::trimmed(t[2][0]), "PROGRAM: P1 Program <jedan> AKTIVNOST:");
  EXPECT_FALSE(redak(v, 2, 10, "3111").empty());
  EXPECT_TRUE(redak(v, 2, 10, "3211").empty());
  // The general budget's expense table holds its own row, not the
  // programme's.
  EXPECT_EQ(dio(redak(v, 1, 10, "3111"), 13, 1), (std::vector<std::string>{"10,00"}));
  auto c = testing_support::chromium_dom(f.put(plan::ime_proracuna));
  ASSERT_TRUE(c.loaded);
  EXPECT_NE(c.dom.find("Program &lt;jedan&gt;"), std::string::npos);
}

// The page has fourteen columns, with a single year after the name. 67111 adds to 6711, so 100 +
// 40 = 140, and the tick of source 3 appears as 03. 6712 has only a projection and is left out.
TEST(ispisi_stavke_proracuna, the_first_year_of_rows_with_one_under_the_budgets_name) {
  proracuni f;
  auto o = f.otvori(f.proracun("Naš <proračun>"));
  f.red(*o.prihodi, "6711", "100", "0", "0", {3});
  f.red(*o.prihodi, "67111", "40");
  f.red(*o.prihodi, "6712", "0", "70");
  for (vrsta v : {vrsta::prihodi, vrsta::rashodi}) {
    auto p = f.procitaj(plan::ispisi_stavke_proracuna(*f.ws, o, v, sada), plan::ime_ispisa_stavki(v));
    EXPECT_EQ(p.title, v == vrsta::prihodi ? "proračun - prihodi" : "proračun - rashodi");
    auto t = tekstovi(p, 0);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0].size(), 14u);
    EXPECT_EQ(t[0][13], "plan 2021");
    // No expense rows were entered, so that page consists of the heading row alone.
    if (v == vrsta::rashodi) {
      EXPECT_EQ(t.size(), 1u);
      continue;
    }
    ASSERT_EQ(t.size(), 3u);  // no column-number row; 6712 has no first year
    EXPECT_EQ(t[1], (std::vector<std::string>{"", "", "03", "", "", "", "", "", "", "", "6711", "",
                                              "", "140,00"}));
    EXPECT_EQ(t[2][11], "67111");
    auto c = testing_support::chromium_dom(f.put(plan::ime_ispisa_stavki(v)));
    ASSERT_TRUE(c.loaded);
    EXPECT_NE(c.dom.find("Naš &lt;proračun&gt; - PRIHODI"), std::string::npos);
  }
}

// Amounts are rounded to whole numbers line by line before they are added. 1000.40 becomes 1000
// and with 500 makes 1.500. Two times 0.50 gives 1 + 1 = 2, whereas rounding the sum would give 1.
TEST(ispisi_projekciju, prefixes_rounded_rows_totals_and_indices) {
  // The total row adds the three-character rows: 1.500 + 200 = 1.700, with the index 1100 / 1700 =
  // 0,65. In the last case the account 32 has only two characters, so its 10 counts in 3, where 30
  // / 10 = 3,00, but not in the total. An index of zero prints blank in a row and 0,00 in the
  // total.
  struct slucaj {
    const char* sto;
    std::vector<std::tuple<std::string, const char*, const char*, const char*>> redovi;
    rows ocekivano;  // prefix, name, three years, two indices; then the total row
  } slucajevi[] = {
      {"the first year rounded row by row, three levels, the total of the subgroups",
       {{"3111", "1000.40", "1100", "0"}, {"3112", "500", "0", "0"}, {"3211", "200", "0", "0"}},
       {{"3", "", "1.700", "1.100", "", "0,65", ""},
        {"31", "", "1.500", "1.100", "", "0,73", ""},
        {"311", "", "1.500", "1.100", "", "0,73", ""},
        {"32", "", "200", "", "", "", ""},
        {"321", "", "200", "", "", "", ""},
        {"", "1.700", "1.100", "", "0,65", "0,00"}}},
      {"two halves are two",
       {{"3111", "0.50", "0", "0"}, {"3112", "0.50", "0", "0"}},
       {{"3", "", "2", "", "", "", ""},
        {"31", "", "2", "", "", "", ""},
        {"311", "", "2", "", "", "", ""},
        {"", "2", "", "", "0,00", "0,00"}}},
      {"+100 and -100 give no line", {{"3111", "100", "0", "0"}, {"3112", "-100", "0", "0"}},
       {{"", "", "", "", "", ""}}},
      {"all rows zero", {{"3111", "0", "0", "0"}}, {{"", "", "", "", "", ""}}},
      {"a projection without a first year; a two-character account not in the totals",
       {{"3111", "0", "30", "40"}, {"32", "10", "0", "0"}},
       {{"3", "", "10", "30", "40", "3,00", "4,00"},
        {"31", "", "", "30", "40", "", ""},
        {"311", "", "", "30", "40", "", ""},
        {"32", "", "10", "", "", "", ""},
        {"", "", "30", "40", "", ""}}},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.sto);
    proracuni f;
    auto o = f.otvori(f.proracun("p"));
    // Tick 9 is set to show that sources beyond the seven columns do not reach the page.
    for (const auto& [racun, a, b, d] : c.redovi) f.red(*o.rashodi, racun, a, b, d, {1, 9});
    f.red(*o.rashodi, "", "5");
    auto v = f.procitaj(plan::ispisi_projekciju(*f.ws, o, vrsta::rashodi, sada),
                        plan::ime_projekcije(vrsta::rashodi));
    EXPECT_EQ(v.title, "projekcija - rashodi");
    auto t = tekstovi(v, 0);
    // The two extra rows are the heading and the column numbers; the total is already the last of
    // the expected rows.
    ASSERT_EQ(t.size(), c.ocekivano.size() + 2);
    EXPECT_EQ(t[0].size(), 14u);
    EXPECT_EQ(t[0][9], "2021");
    EXPECT_EQ(t[0][12], "indeks11/10");
    EXPECT_EQ(t[1][13], "14");
    // Stops before the last expected row, because the total has a different number of cells and is
    // compared on its own below.
    for (size_t i = 0; i + 1 < c.ocekivano.size(); ++i) {
      EXPECT_EQ(dio(t[i + 2], 7, 7), c.ocekivano[i]);
      // Source 01 ticked, 09 never shown.
      EXPECT_EQ(dio(t[i + 2], 0, 7), (std::vector<std::string>{"01", "", "", "", "", "", ""}));
      // Classes and groups, with one or two characters, are bold; the three-character rows are
      // not.
      EXPECT_EQ(bold(v.tables[0][i + 2].second[7]), c.ocekivano[i][0].size() < 3);
    }
    EXPECT_EQ(dio(t.back(), 0, 6), c.ocekivano.back());
    EXPECT_EQ(v.tables[0].back().second.size(), 6u);
    // The row without an account is left out of the page and stays.
    auto l = plan::linije_proracuna(*o.rashodi);
    ASSERT_TRUE(l.ok());
    // linije_proracuna gives the line without an account first, although it was appended last.
    EXPECT_EQ(l->front().racun, "");
  }
}

// Two ticked budgets give two tables, and C without a tick gives none. The tables have seven
// columns, without source ticks. In A the indices are 110 / 100 = 1,10 and 120 / 100 = 1,20. In B
// the 7 without an account is not in the total of 50.
TEST(ispisi_posebni_dio, each_ticked_budget_a_table_of_its_own_totals) {
  proracuni f;
  f.konto("311", "Plaće <bruto>");
  auto a = f.otvori(f.proracun("A", "P1", "A1"));
  f.red(*a.rashodi, "3111", "100", "110", "120");
  auto b = f.otvori(f.proracun("B"));
  f.red(*b.rashodi, "3111", "50", "0", "0");
  f.red(*b.rashodi, "", "7");
  f.proracun("C", "", "", false);
  auto v = f.procitaj(plan::ispisi_posebni_dio(*f.ws, f.oznaceni(), sada),
                      plan::ime_posebnog_dijela);
  EXPECT_EQ(v.title, "projekcija - rashodi");
  ASSERT_EQ(v.tables.size(), 2u);
  auto t = tekstovi(v, 0);
  EXPECT_EQ(t[0], (std::vector<std::string>{"račun", "naziv", "2021", "2022", "2023", "indeks4/3",
                                            "indeks5/3"}));
  EXPECT_EQ(t[1].size(), 7u);
  EXPECT_EQ(redak(v, 0, 0, "311"),
            (std::vector<std::string>{"311", "Plaće <bruto>", "100", "110", "120", "1,10", "1,20"}));
  EXPECT_EQ(dio(t.back(), 0, 6), (std::vector<std::string>{"", "100", "110", "120", "1,10", "1,20"}));
  EXPECT_EQ(dio(tekstovi(v, 1).back(), 0, 4), (std::vector<std::string>{"", "50", "", ""}));
  auto l = plan::linije_proracuna(*b.rashodi);
  ASSERT_TRUE(l.ok());
  EXPECT_EQ(l->front().racun, "");
  auto c = testing_support::chromium_dom(f.put(plan::ime_posebnog_dijela));
  ASSERT_TRUE(c.loaded);
  EXPECT_NE(c.dom.find("Plaće &lt;bruto&gt;"), std::string::npos);
}

// Section A sets the general budget against the postings of all positions, in one table for
// revenue and one for expenses. Section B gives the activity's budget a table of its own, counting
// only postings of that position. The index is realisation divided by plan, with three decimals.
TEST(ispisi_realizaciju, plan_against_postings_by_section) {
  proracuni f;
  f.aktivnost("1", "Jedan");
  f.aktivnost("12", "Dvanaest");
  auto a = f.otvori(f.proracun("opći"));
  f.konto("6711", "Prihodi <iz> proračuna");
  f.red(*a.prihodi, "6711", "1000");
  f.red(*a.rashodi, "3111", "200", "0", "0", {3});
  f.red(*a.rashodi, "3211", "0");  // no plan, realised
  f.red(*a.rashodi, "31", "0");
  auto b = f.otvori(f.proracun("aktivnost 1", "P1", "1"));
  f.red(*b.rashodi, "3111", "100");
  f.red(*b.rashodi, "3211", "0");
  f.knjizi({day(2021, 3, 1), "6711", "0", "1000", "UR1", "", "", "1"});
  f.knjizi({day(2021, 3, 1), "3111", "170.60", "0", "UR1", "", "", "1"});
  // Position 12 begins with the same character as activity 1, so a comparison by prefix would
  // wrongly count it there. In section A it does count, under 3111.
  f.knjizi({day(2021, 3, 1), "31111", "50", "0", "UR1", "", "", "12"});   // not activity 1
  f.knjizi({day(2021, 3, 1), "3211", "30", "0", "UR1", "", "", "1"});
  f.knjizi({day(2021, 12, 31), "3111", "0", "170.60", "klase 3-8", "", "", "1"});
  f.knjizi({day(2021, 12, 31), "3111", "999", "0", "zaključak", "", "", "1"});
  // Not one of the closing vouchers, although it carries the same date, so its 1,00 counts in both
  // sections.
  f.knjizi({day(2021, 12, 31), "3111", "1", "0", "rezultat", "", "", "1"});
  auto v = f.procitaj(plan::ispisi_realizaciju(*f.ws, f.oznaceni(), sada), plan::ime_proracuna);
  EXPECT_EQ(v.title, "proračun");
  ASSERT_EQ(v.tables.size(), 3u);
  // Section A: revenue credits as a positive realisation.
  auto p = tekstovi(v, 0);
  EXPECT_EQ(p[0].size(), 15u);
  EXPECT_EQ(p[0][11], "vrsta prihoda");
  EXPECT_EQ(p[1][14], "15");
  EXPECT_EQ(dio(redak(v, 0, 10, "6711"), 11, 4),
            (std::vector<std::string>{"Prihodi <iz> proračuna", "1.000,00", "1.000,00", "1,000"}));
  auto r = tekstovi(v, 1);
  EXPECT_EQ(r[0][11], "vrsta rashoda");
  // 200,00 against 170,60 + 50,00 + 1,00: every position, the closing vouchers left out.
  EXPECT_EQ(dio(redak(v, 1, 10, "3111"), 0, 15),
            (std::vector<std::string>{"", "", "03", "", "", "", "", "", "", "", "3111", "",
                                      "200,00", "221,60", "1,108"}));
  EXPECT_EQ(dio(redak(v, 1, 8, "31"), 12, 3),
            (std::vector<std::string>{"200,00", "221,60", "1,108"}));
  // Section A keeps a row without a plan when something was realised; its index is 0,000, since
  // there is nothing to divide by.
  EXPECT_EQ(dio(redak(v, 1, 10, "3211"), 12, 3),
            (std::vector<std::string>{"0,00", "30,00", "0,000"}));
  // Section B: activity 1 exactly, the band row, no row without a plan.
  auto s = tekstovi(v, 2);
  EXPECT_EQ(s[0].size(), 16u);
  EXPECT_EQ(s[1][15], "16");
  EXPECT_EQ(platform::trimmed(s[2][0]), "PROGRAM: P1  AKTIVNOST: 1 Jedan");
  // 170,60 + 1,00 = 171,60 against a plan of 100 gives 1,716. This table has one column more than
  // those of section A, so the amounts start at cell 13.
  EXPECT_EQ(dio(redak(v, 2, 10, "3111"), 13, 3),
            (std::vector<std::string>{"100,00", "171,60", "1,716"}));
  // In section B an account without a plan is dropped even though 30,00 was posted to it.
  EXPECT_TRUE(redak(v, 2, 10, "3211").empty());

  auto c = testing_support::chromium_dom(f.put(plan::ime_proracuna));
  ASSERT_TRUE(c.loaded);
  EXPECT_NE(c.dom.find("Prihodi &lt;iz&gt; proračuna"), std::string::npos);
}

// The kind of user chooses the column of the expense plan: 1 and 2 read iz03, 3 reads iznos. The
// second case has 0 in iznos and 200 in iz03, so reading the wrong column would show at once:
// 170,60 / 200 = 0,853.
TEST(ispisi_realizaciju, cases_of_plan_index_and_schools) {
  struct slucaj {
    const char* sto;
    int korucstob;
    const char *iznos, *iz03, *duguje;
    std::vector<std::string> ocekivano;  // plan, realisation, index
  } slucajevi[] = {
      {"200,00 against 170,60", 3, "200", "0", "170.60", {"200,00", "170,60", "0,853"}},
      {"a school's expense plan is its current plan", 1, "0", "200", "170.60",
       {"200,00", "170,60", "0,853"}},
      {"a home's too", 2, "50", "400", "100", {"400,00", "100,00", "0,250"}},
      {"a municipality's is the budget year", 3, "50", "400", "100", {"50,00", "100,00", "2,000"}},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.sto);
    proracuni f;
    f.ws->settings.korucstob = decimal(c.korucstob);
    auto a = f.otvori(f.proracun("opći"));
    f.red(*a.rashodi, "3111", c.iznos, "0", c.iz03);
    // The two columns differ, 300 and 900, so the check below tells which one the revenue plan was
    // read from.
    f.red(*a.prihodi, "6711", "300", "0", "900");
    f.knjizi({day(2021, 3, 1), "3111", c.duguje, "0", "UR1"});
    auto v = f.procitaj(plan::ispisi_realizaciju(*f.ws, f.oznaceni(), sada), plan::ime_proracuna);
    EXPECT_EQ(dio(redak(v, 1, 10, "3111"), 12, 3), c.ocekivano);
    // The revenue plan is the budget year for every kind of user.
    EXPECT_EQ(dio(redak(v, 0, 10, "6711"), 12, 1), (std::vector<std::string>{"300,00"}));
  }
}

// Unlike the budget print, this report is compared only by its title and the absence of tables
// when no budget is ticked.
TEST(ispisi_realizaciju, no_budget_ticked_gives_the_frame_alone) {
  proracuni f;
  f.proracun("neoznačen", "", "", false);
  auto v = f.procitaj(plan::ispisi_realizaciju(*f.ws, f.oznaceni(), sada), plan::ime_proracuna);
  EXPECT_TRUE(v.tables.empty());
  EXPECT_EQ(v.title, "proračun");
}

}  // namespace
