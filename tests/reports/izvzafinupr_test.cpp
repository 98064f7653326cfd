// The financial-management report over a ledger of two years: its rows by
// unit and position, the subtotals a unit gets by the sum of its prior
// balance, debits and credits, the "***" rows, the prior year with
// "ne popunjavaj lanjsku godinu", and the page as a browser reads it.
#include "reports/izvzafinupr.h"

#include <gtest/gtest.h>

#include "data/dataset.h"
#include "reports/fixture.h"
#include "reports/page.h"
#include "reports/page_reader.h"
#include "support/chromium.h"

namespace {

using reports_test::day;
using reports_test::posting;
using reports_test::text_of;

// Both tests rest on this one data set: this year's postings in the fixture's workspace and last
// year's in a data folder of their own, reached through korputlane. Several postings break just
// one rule of selection, by class, date, voucher, unit or position, so a rule that fails shows up
// as a recognisable amount in the rows.
class izvzafinupr : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::env& e = platform::default_env();
    f.unit("J1", "Matična škola");
    f.unit("J2", "<b>&");
    f.position("P1", "Redovna djelatnost");
    f.position("P2", "Investicije");
    for (const char* code : {"T1", "klase 3-8", "zaključak"}) f.voucher(code, 1);
    // For J1 and P1 only the 1100 on 3111 and the 250 on 6361 count. 1111 and 9221 stay out by
    // their class, the 70 and the 30 by their closing vouchers, even with a blank before the code,
    // the 5 by its April date, and the two of 1000 because J4 and P9 are not ticked. The 8, 9 and
    // 3 lack a position, a unit or both and land in "***" rows.
    const posting now[] = {
        {day(2024, 1, 5), "3111", "1100.00", "0", "T1", "J1", "", "P1"},
        {day(2024, 1, 5), "6361", "0", "250.00", "T1", "J1", "", "P1"},
        {day(2024, 1, 6), "4221", "40.00", "0", "T1", "J1", "", "P2"},
        {day(2024, 1, 6), "1111", "999.00", "0", "T1", "J1", "", "P1"},
        {day(2024, 1, 6), "9221", "0", "50.00", "T1", "J1", "", "P1"},
        {day(2024, 1, 7), "3111", "70.00", "0", "klase 3-8", "J1", "", "P1"},
        {day(2024, 1, 7), "3111", "30.00", "0", " zaključak", "J1", "", "P1"},
        {day(2024, 4, 1), "3111", "5.00", "0", "T1", "J1", "", "P1"},
        {day(2024, 1, 8), "3211", "8.00", "0", "T1", "J1", "", ""},
        {day(2024, 1, 8), "3211", "9.00", "0", "T1", "", "", "P1"},
        {day(2024, 1, 8), "3221", "0", "3.00", "T1", "", "", ""},
        {day(2024, 1, 8), "3221", "1000.00", "0", "T1", "J4", "", "P1"},
        {day(2024, 1, 8), "3221", "1000.00", "0", "T1", "J1", "", "P9"},
        {day(2024, 1, 9), "3111", "60.00", "0", "T1", "J2", "", "P1"},
    };
    for (const posting& p : now) f.book(p);

    lani = f.dir.file("lanjska baza");
    ASSERT_TRUE(data::create_dataset(e, lani, f.dir.file("lanjski program")).ok());
    auto promet = platform::dbf::table::open(e, lani + "/promet.dbf");
    ASSERT_TRUE(promet.ok());
    const posting before[] = {
        {day(2023, 5, 1), "3111", "500.00", "0", "L1", "J1", "", "P1"},
        {day(2023, 12, 15), "6", "0", "20.00", "L1", "J1", "", "P1"},
        {day(2023, 12, 31), "3111", "1000.00", "0", "klase 3-8", "J1", "", "P1"},
        {day(2023, 2, 1), "6361", "0", "60.00", "L1", "J2", "", "P1"},
    };
    // Last year counts beyond the months of the report's period: J1 gets the 500 of May less the
    // 20 of December, 480, and the closing 1000 stays out. J2 gets 0 - 60 = -60. An account of one
    // digit, 6, counts too.
    int n = 0;
    for (const posting& p : before) {
      auto r = reports_test::posting_record(**promet, p, "L" + std::to_string(++n));
      ASSERT_TRUE((*promet)->append(r).ok());
    }

    settings::record& k = f.ws->settings;
    // Set without a trailing slash; the report adds one and leaves the changed path in the
    // settings.
    k.korputlane = lani;
    k.kornelani = false;
    k.korcrte = platform::decimal(2);
    k.korime1 = "Osnovna škola";
    k.korime2 = "Ulica 1";
    k.kortel = "021 123";
    f.ws->period.datodp = day(2024, 1, 1);
    f.ws->period.datdop = day(2024, 3, 31);
    // J3 is ticked but has neither a register entry nor a posting, while J4 has a posting but is
    // not ticked. The labels do not serve as names on the page: J3 is expected with an empty name
    // and J2 with its registered one.
    f.ws->iis.rows = {{"J1", "J1 Matična škola", true},
                      {"J2", "J2", true},
                      {"J3", "J3", true},
                      {"J4", "J4", false},
                      {"***", "*** knjiženja bez upisane jedinice", true}};
    f.ws->iis1.rows = {{"P1", "P1 Redovna djelatnost", true},
                       {"P2", "P2 Investicije", true},
                       {"P9", "P9", false},
                       {"***", "*** knjiženja bez upisane pozicije", true}};
  }

  // The body rows of the page's table, each its cell texts.
  std::vector<std::vector<std::string>> rows(const std::string& path) {
    auto v = reports_test::read_page(path);
    EXPECT_TRUE(v.errors.empty());
    std::vector<std::vector<std::string>> out;
    for (const auto& [w, cells] : v.tables[0]) {
      std::vector<std::string> texts;
      for (const auto& c : cells) texts.push_back(text_of(c));
      out.push_back(texts);
    }
    return out;
  }

  reports_test::fixture f;
  std::string lani;
};

using row = std::vector<std::string>;
// Rows of a unit and a position fill these nine columns. Subtotals and the grand total have six
// cells: an empty one in place of the first four, then the five amounts.
const row head{"OJ",       "naziv OJ",          "MT",
               "naziv MT", "saldo preth. god.", "prihodi",
               "rashodi",  "saldo tek. god.",   "saldo ukupni"};
row zeros(const char* oj, const char* naziv_oj, const char* mt, const char* naziv_mt) {
  return {oj, naziv_oj, mt, naziv_mt, "0,00", "0,00", "0,00", "0,00", "0,00"};
}

TEST_F(izvzafinupr, RowsSubtotalsAndTheGrandTotal) {
  auto path = reports::izvzafinupr(*f.ws);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(*path, f.program_dir() + "/izvzafinupr.html");
  EXPECT_EQ(f.ws->settings.korputlane, lani + "/");
  // Balances are debit minus credit: J1 with P1 has 1100 - 250 = 850 for this year and 480 + 850 =
  // 1330 in all. Credits go into the "prihodi" column whatever the class, so the 3 credited on
  // 3221 gives -3. J2 enters the grand total even without a subtotal: 480 - 60 = 420.
  const std::vector<row> want = {
      head,
      {"J1", "Matična škola", "P1", "Redovna djelatnost", "480,00", "250,00", "1.100,00", "850,00",
       "1.330,00"},
      {"J1", "Matična škola", "P2", "Investicije", "0,00", "0,00", "40,00", "40,00", "40,00"},
      {"J1", "Matična škola", "***", "", "0,00", "0,00", "8,00", "8,00", "8,00"},
      {"", "480,00", "250,00", "1.148,00", "898,00", "1.378,00"},
      // The prior balance cancels the debits: no subtotal.
      {"J2", "<b>&", "P1", "Redovna djelatnost", "-60,00", "0,00", "60,00", "60,00", "0,00"},
      zeros("J2", "<b>&", "P2", "Investicije"),
      zeros("J2", "<b>&", "***", ""),
      // A unit of no postings and no name: its rows, no subtotal.
      zeros("J3", "", "P1", "Redovna djelatnost"),
      zeros("J3", "", "P2", "Investicije"),
      zeros("J3", "", "***", ""),
      {"***", "", "P1", "Redovna djelatnost", "0,00", "0,00", "9,00", "9,00", "9,00"},
      zeros("***", "", "P2", "Investicije"),
      {"***", "", "***", "", "0,00", "3,00", "0,00", "-3,00", "-3,00"},
      {"", "0,00", "3,00", "9,00", "6,00", "6,00"},
      {"", "420,00", "253,00", "1.217,00", "964,00", "1.384,00"},
  };
  EXPECT_EQ(rows(*path), want);

  auto bytes = platform::default_env().read_file(*path);
  ASSERT_TRUE(bytes.ok());
  const std::string page = platform::codepage::cp1250().to_utf8(*bytes);
  for (const char* part :
       {"<TITLE>Izvještaj za financijsko upravljanje</TITLE>", "Osnovna škola", "Ulica 1",
        "Telefon: 021 123",
        "Izvještaj za financijsko upravljanje za razdoblje: 01.01.2024 - 31.03.2024",
        "RULES=\"ROWS\""})
    EXPECT_NE(page.find(part), std::string::npos) << part;

  // The browser shows the unit's name as text.
  const auto dom = testing_support::chromium_dom(*path);
  ASSERT_TRUE(dom.loaded);
  // A name taken as text comes back with its angle brackets escaped; one taken as markup would
  // leave a bold element holding only the ampersand.
  EXPECT_NE(dom.dom.find("&lt;b&gt;&amp;"), std::string::npos);
  EXPECT_EQ(dom.dom.find("<b>&amp;"), std::string::npos);
  EXPECT_NE(dom.dom.find("1.384,00"), std::string::npos);
}

// "ne popunjavaj lanjsku godinu": the prior balance is 0,00 in every row,
// so unit J2 gets its subtotal; a missing last year gives the same without
// a word; an open period prints empty ends; "stisnuto" draws no rules.
TEST_F(izvzafinupr, NoPriorYearAndAnOpenPeriod) {
  // The null path keeps last year's folder as set up, so there kornelani alone must suppress the
  // prior balance. The second case has it off and names a folder that does not exist.
  const struct {
    const char* what;
    bool kornelani;
    const char* korputlane;
  } cases[] = {{"kornelani", true, nullptr}, {"no last year", false, "nema lanjske baze"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.ws->settings.kornelani = c.kornelani;
    if (c.korputlane) f.ws->settings.korputlane = f.dir.file(c.korputlane);
    // Starts non-empty, so the check below proves that the report cleared it.
    std::string warning = "x";
    auto path = reports::izvzafinupr(*f.ws, &warning);
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(warning, "");
    auto r = rows(*path);
    // One row more than in the first test: J2 now sums to 0 + 60 + 0, which is not zero, and gets
    // its subtotal.
    ASSERT_EQ(r.size(), 17u);
    // Counting from the end finds the prior balance in both row shapes, as cell 4 of nine and cell
    // 1 of six. Row 0 holds the column heads and is skipped.
    for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r[i][r[i].size() - 5], "0,00") << i;
    EXPECT_EQ(r[8], (row{"", "0,00", "0,00", "60,00", "60,00", "60,00"}));
    EXPECT_EQ(r.back(), (row{"", "0,00", "253,00", "1.217,00", "964,00", "964,00"}));
  }

  // korputlane still names the missing folder of the last case, so the prior balance stays 0,00 in
  // this run too.
  f.ws->period.datodp = reports::open_start();
  f.ws->period.datdop = reports::open_end();
  f.ws->settings.korcrte = platform::decimal(5);
  auto path = reports::izvzafinupr(*f.ws);
  ASSERT_TRUE(path.ok());
  const std::string page =
      platform::codepage::cp1250().to_utf8(*platform::default_env().read_file(*path));
  EXPECT_NE(page.find("za razdoblje:  - </B>"), std::string::npos);
  EXPECT_NE(page.find("<TABLE WIDTH=\"97%\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\">"),
            std::string::npos);
  // The whole year now: the posting of 1 April counts.
  EXPECT_EQ(rows(*path).back(), (row{"", "0,00", "253,00", "1.222,00", "969,00", "969,00"}));
}

}  // namespace
