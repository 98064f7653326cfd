// The liabilities report: the prefix rows of the accounts 23 to 26 with
// their start and end balances and changes, the total from the
// two-character rows, and the page as a browser reads it.
#include "reports/obv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "page_reader.h"
#include "ledger/ispis_support.h"

using reports_test::day;
using reports_test::fixture;

namespace {

// Liabilities opened on 1 January; one paid, one group whose postings
// cancel out, a group credited with a negative debit, a five-character
// account, and postings outside the accounts and the period.
void liabilities(fixture& f) {
  // Just these three accounts get a name, so rows such as 231, 25 or 2600 are expected with an
  // empty one.
  f.account("23", "Obveze za zaposlene");
  f.account("2310", "Plaće");
  f.account("24", "Obveze za materijalne rashode");
  // Balances are credit minus debit: these openings put 2310 at 1000, 2400 at 500 and 2510, a
  // debit, at -200.
  f.book({day(2019, 1, 1), "2310", "0", "1000.00", "PS"});
  f.book({day(2019, 1, 1), "2400", "0", "500.00", "PS"});
  f.book({day(2019, 1, 1), "2510", "200.00", "0", "PS"});
  // Dated on the start day of the second case, where it must already be in the start balance: 1000
  // - 300 = 700.
  f.book({day(2019, 1, 15), "2310", "300.00", "0", "IZ1"});
  // The five-character account has no row of its own. Its 50 goes into 2310 and the shorter
  // prefixes, which end June at 1000 - 300 + 50 = 750.
  f.book({day(2019, 2, 10), "23101", "0", "50.00", "UR1"});
  f.book({day(2019, 3, 1), "2400", "0", "100.00", "UR2"});
  f.book({day(2019, 3, 1), "2400", "100.00", "0", "IZ2"});
  // The negative debit raises the balance as a credit does: 0 - (-100) + 100 = 200.
  f.book({day(2019, 2, 1), "2600", "-100.00", "0", "UR3"});
  f.book({day(2019, 2, 1), "2600", "0", "100.00", "UR3"});
  // Account 1200 is of another class, and 2700 and 2200 lie just above and just below the range 23
  // to 26; none of them may show in a row or a total.
  f.book({day(2019, 2, 1), "1200", "999.00", "0", "IR1"});
  f.book({day(2019, 2, 1), "2700", "0", "50.00", "UR4"});
  f.book({day(2019, 2, 1), "2200", "0", "10.00", "UR4"});
  // Outside the periods that end in June, but inside the open one, where it lifts 2310 from 750 to
  // 8527.
  f.book({day(2019, 12, 31), "2310", "0", "7777.00", "zaključak"});
}

// A row as "code|name|start|end|increase|decrease".
std::vector<std::string> rows_of(const reports::obv::obveze& o) {
  // Changes are not in the text; the cases check them through the two sums of the result.
  std::vector<std::string> out;
  for (const auto& r : o.redovi)
    out.push_back(r.racun + "|" + r.naziv + "|" + r.s0().to_string(2) + "|" +
                  r.s1().to_string(2));
  return out;
}

}  // namespace

// The start balance takes postings up to and including the start day, the end balance those up to
// the end day. The changes are summed over the two-character rows: in the first case 23 falls by
// 250 and 26 rises by 200, in the second 23 rises by 50 and 26 by 200, and in the third 8527 + 500
// + 200 = 9227 stands against the 200 of account 25.
TEST(obv, prefix_rows_of_the_liability_accounts_with_their_balances) {
  struct {
    const char* name;
    platform::date od, do_;
    std::vector<std::string> rows;
    const char *smanjenja, *povecanja;
  } cases[] = {
      {"from the opening balance to June",
       day(2019, 1, 1),
       day(2019, 6, 30),
       {"23|Obveze za zaposlene|1000.00|750.00", "231||1000.00|750.00", "2310|Plaće|1000.00|750.00",
        "24|Obveze za materijalne rashode|500.00|500.00", "240||500.00|500.00", "2400||500.00|500.00",
        "25||-200.00|-200.00", "251||-200.00|-200.00", "2510||-200.00|-200.00", "26||0.00|200.00",
        "260||0.00|200.00", "2600||0.00|200.00"},
       "250.00",
       "200.00"},
      {"a start after the first posting takes every posting up to it",
       day(2019, 1, 15),
       day(2019, 6, 30),
       {"23|Obveze za zaposlene|700.00|750.00", "231||700.00|750.00", "2310|Plaće|700.00|750.00",
        "24|Obveze za materijalne rashode|500.00|500.00", "240||500.00|500.00", "2400||500.00|500.00",
        "25||-200.00|-200.00", "251||-200.00|-200.00", "2510||-200.00|-200.00", "26||0.00|200.00",
        "260||0.00|200.00", "2600||0.00|200.00"},
       "0.00",
       "250.00"},
      {"the open period: every posting, the year-end one included",
       day(1001, 1, 1),
       day(9009, 12, 31),
       {"23|Obveze za zaposlene|0.00|8527.00", "231||0.00|8527.00", "2310|Plaće|0.00|8527.00",
        "24|Obveze za materijalne rashode|0.00|500.00", "240||0.00|500.00", "2400||0.00|500.00",
        "25||0.00|-200.00", "251||0.00|-200.00", "2510||0.00|-200.00", "26||0.00|200.00",
        "260||0.00|200.00", "2600||0.00|200.00"},
       "200.00",
       "9227.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, since the postings of a shared one would add up from case to
    // case.
    fixture f;
    liabilities(f);
    auto o = reports::obv::izracunaj(*f.ws, c.od, c.do_);
    ASSERT_TRUE(o.ok()) << o.error().describe();
    EXPECT_EQ(rows_of(*o), c.rows);
    EXPECT_EQ(o->smanjenja.to_string(2), c.smanjenja);
    EXPECT_EQ(o->povecanja.to_string(2), c.povecanja);
  }
}

TEST(obv, the_page_shows_the_changes_and_the_total_from_the_groups) {
  fixture f;
  liabilities(f);
  f.ws->settings.korime1 = "Škola";
  f.ws->settings.korime2 = "Zagreb";
  // The page takes its period from the workspace, not from arguments, so the dates must be set
  // before pisi runs.
  f.ws->period.datod = day(2019, 1, 1);
  f.ws->period.datdo = day(2019, 6, 30);
  auto name = reports::obv::pisi(*f.ws);
  ASSERT_TRUE(name.ok()) << name.error().describe();
  EXPECT_EQ(f.ws->settings.korexcel, "obveze.html");
  EXPECT_EQ(f.ws->settings.kordatod, day(2019, 1, 1));
  // The settings were saved before the report.
  EXPECT_TRUE(platform::default_env().exists(f.program_dir() + "/KORISNIK.MEM"));
  const std::string path = f.program_dir() + "/obveze.html";
  auto p = reports_test::read_page(path);
  EXPECT_EQ(p.title, "obveze");
  EXPECT_TRUE(p.errors.empty());
  const auto& rows = p.tables[0];
  // The head, twelve prefix rows and the total. The row numbers used below rest on this count,
  // hence the ASSERT.
  ASSERT_EQ(rows.size(), 14u);
  // Joins the cell texts without their styles; an empty cell still leaves its separator, so a
  // value in the wrong column shows up.
  auto texts = [](const std::vector<std::string>& cells) {
    std::string out;
    for (const auto& c : cells) out += reports_test::text_of(c) + "|";
    return out;
  };
  EXPECT_EQ(texts(rows[0].second),
            "račun|naziv|saldo01.01.2019|saldo30.06.2019|povećanje|smanjenje|");
  EXPECT_EQ(texts(rows[1].second), "23|Obveze za zaposlene|1.000,00|750,00||250,00|");
  // A two-character row: all on the head colour, the first four bold.
  EXPECT_EQ(rows[1].second[0], "23{1,1,#99CCFF,b,}");
  EXPECT_EQ(rows[1].second[5], "250,00{1,1,#99CCFF,,}");
  // The colour follows the length of the code: three characters have a shade of their own, four
  // have none.
  EXPECT_EQ(rows[2].second[0], "231{1,1,#FFFACD,,}");
  EXPECT_EQ(rows[3].second[0], "2310{1,1,,,}");
  // Equal balances leave both change cells empty.
  EXPECT_EQ(texts(rows[4].second), "24|Obveze za materijalne rashode|500,00|500,00|||");
  // A debit of -100 and a credit of 100 end at 200,00.
  EXPECT_EQ(texts(rows[10].second), "26||0,00|200,00|200,00||");
  // The total adds the two-character rows: 1000 + 500 - 200 + 0 = 1300 and 750 + 500 - 200 + 200 =
  // 1250. Its change is the net one, 250 - 200 = 50, in the decrease cell, and not the two sums
  // side by side.
  EXPECT_EQ(texts(rows[13].second), "||1.300,00|1.250,00||50,00|");
  EXPECT_EQ(rows[13].second[5], "50,00{1,1,#99CCFF,b,}");
  EXPECT_TRUE(ledger_testing::chromium_loads(path));
}

// A posting without a date is in neither balance; the page says how many
// of class 2 it left out, with their debit and credit. One of another
// class is not the report's.
TEST(obv, postings_without_a_date_are_named_under_the_table) {
  fixture f;
  liabilities(f);
  f.book({{}, "2310", "0", "40.00", "UR9"});
  f.book({{}, "2400", "15.00", "0", "UR9"});
  f.book({{}, "1200", "999.00", "0", "UR9"});
  f.ws->period.datod = day(2019, 1, 1);
  f.ws->period.datdo = day(2019, 6, 30);
  // Called directly for the counts and sums; pisi below works from the workspace period, which is
  // set to the same dates.
  auto o = reports::obv::izracunaj(*f.ws, day(2019, 1, 1), day(2019, 6, 30));
  ASSERT_TRUE(o.ok()) << o.error().describe();
  // The undated postings on 2310 and 2400 count; the one on 1200 does not, or the debit would be
  // 1014.00.
  EXPECT_EQ(o->bez_datuma.brost, 2);
  EXPECT_EQ(o->bez_datuma.sumad.to_string(2), "15.00");
  EXPECT_EQ(o->bez_datuma.sumap.to_string(2), "40.00");
  // The balances stay those of the dated postings.
  EXPECT_EQ(rows_of(*o)[0], "23|Obveze za zaposlene|1000.00|750.00");
  ASSERT_TRUE(reports::obv::pisi(*f.ws).ok());
  auto p = reports_test::read_page(f.program_dir() + "/obveze.html");
  EXPECT_TRUE(p.errors.empty());
  EXPECT_EQ(p.paragraphs,
            std::vector<std::string>{"Izostavljena knjiženja bez datuma (nisu ni u jednom "
                                     "razdoblju): 2, duguje 15,00, potražuje 40,00."});
  // Without them, no line.
  fixture g;
  // The same postings without the undated ones, in a fixture of their own because f already holds
  // those.
  liabilities(g);
  ASSERT_TRUE(reports::obv::pisi(*g.ws).ok());
  EXPECT_TRUE(reports_test::read_page(g.program_dir() + "/obveze.html").paragraphs.empty());
}

// A total without a net change shows 0,00 in the increase cell, unlike a prefix row with equal
// balances, which leaves both change cells empty.
TEST(obv, equal_changes_and_no_liabilities_total_zero_in_the_increase_cell) {
  struct {
    const char* name;
    bool postings;
    platform::date od, do_;
    const char *head, *total;
  } cases[] = {
      {"no posting on the accounts 23 to 26, both boxes emptied",
       false,
       {},
       {},
       "račun|naziv|saldo01.01.1001|saldo31.12.9009|povećanje|smanjenje|",
       "||0,00|0,00|0,00||"},
      {"the increases equal the decreases", true, day(2019, 1, 1), day(2019, 12, 31),
       "račun|naziv|saldo01.01.2019|saldo31.12.2019|povećanje|smanjenje|",
       "||100,00|100,00|0,00||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture f;
    // Booked in both cases. In the first it is the sole posting, and being on account 1200 it must
    // not reach the total.
    f.book({day(2019, 1, 1), "1200", "5.00", "0", "IR1"});
    if (c.postings) {
      // Start 60 + 40 = 100; then 2310 rises by 10 to 70 and 2410 falls by 10 to 30, so the end is
      // 100 again and the net change zero.
      f.book({day(2019, 1, 1), "2310", "0", "60.00", "PS"});
      f.book({day(2019, 1, 1), "2410", "0", "40.00", "PS"});
      f.book({day(2019, 2, 1), "2310", "0", "10.00", "UR1"});
      f.book({day(2019, 2, 1), "2410", "10.00", "0", "IZ1"});
    }
    // Empty dates stand for emptied boxes; pisi replaces them in the period with 1001-01-01 and
    // 9009-12-31, which the head row then prints.
    f.ws->period.datod = c.od;
    f.ws->period.datdo = c.do_;
    ASSERT_TRUE(reports::obv::pisi(*f.ws).ok());
    auto p = reports_test::read_page(f.program_dir() + "/obveze.html");
    const auto& rows = p.tables[0];
    auto texts = [](const std::vector<std::string>& cells) {
      std::string out;
      for (const auto& cell : cells) out += reports_test::text_of(cell) + "|";
      return out;
    };
    EXPECT_EQ(texts(rows.front().second), c.head);
    EXPECT_EQ(texts(rows.back().second), c.total);
    EXPECT_EQ(rows.back().second[4], "0,00{1,1,#99CCFF,b,}");
    if (c.od.empty()) {
      // The period keeps the far dates; the title line shows them as nothing.
      EXPECT_EQ(f.ws->period.datod, day(1001, 1, 1));
      EXPECT_TRUE(f.ws->settings.kordatod.empty());
      // Reads the file itself, since the title line is looked for in the markup; with both dates
      // blank just the dash and its spaces remain.
      auto raw = platform::default_env().read_file(f.program_dir() + "/obveze.html");
      EXPECT_NE(raw->find("Obveze:  - "), std::string::npos);
    }
  }
}
