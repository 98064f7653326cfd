// The turnover list of the marked partners: which partners, which
// postings count where, the page's two-row head and totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "ispis_support.h"
#include "ledger/k1gax.h"

namespace {

using ledger_testing::add_row;
using ledger_testing::day;

// A book with five partners, of whom 1, 2 and 5 are marked: the fax field must hold GAX in
// capitals, anywhere in it, so "gax" and an empty field do not count. The postings sit on and
// around the edges of March 2019, and the expected figures of the tests below are worked out from
// them, so a posting added here changes several tables.
struct marked : ledger_testing::book {
  marked() {
    ws().settings.korkontokupci = "1200";
    for (auto [skom, ime, fax] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"1", "Beta", "GAX"},
             {"2", "Alfa", "tel 01/234 GAX x"},
             {"3", "Gama", "gax"},
             {"4", "Delta", ""},
             {"5", "Bez knjiženja", "GAX"}})
      add_row(ws(), "kom", {{"skom", skom}, {"komitent", ime}, {"fax", fax}});
    const std::string v = voucher(1, 1).codedok;
    auto on = [](int m, int d) { return day(2019, m, d); };
    // The one posting before March, so it makes up the whole opening balance of 100.00.
    posting(v, {.racun = "1200", .duguje = "100", .datum = on(2, 28), .skom = "1"});
    // On the first day of the period: in the period, not before it.
    posting(v, {.racun = "1200", .potrazuje = "30", .datum = on(3, 1), .skom = "1"});
    // The last day belongs to the period: with the 1000 below, March's invoiced amount is 1050.00.
    posting(v, {.racun = "1200", .duguje = "50", .datum = on(3, 31), .skom = "1"});
    // One day past the end of March, so the 999 must show in no column.
    posting(v, {.racun = "1200", .duguje = "999", .datum = on(4, 1), .skom = "1"});
    // A sub-account of the customers' account counts nowhere.
    posting(v, {.racun = "12001", .duguje = "500", .datum = on(3, 10), .skom = "1"});
    // Every voucher counts.
    posting("zaključak", {.racun = "1200", .duguje = "1000", .datum = on(3, 15), .skom = "1"});
    // A partner with a payment and no invoice ends with a negative balance, -20.00.
    posting(v, {.racun = "1200", .potrazuje = "20", .datum = on(3, 5), .skom = "2"});
    // Partner 3 is not marked, so the 70 must be missing from the totals as well as from the rows.
    posting(v, {.racun = "1200", .duguje = "70", .datum = on(3, 5), .skom = "3"});
  }
};

// Puts each row and the totals into one line of text: opening balance, invoiced, paid, closing
// balance. The closing figures come from stanje() and ukupno(), so those are tested too; for Beta
// 100 + 1050 - 30 = 1120.
std::vector<std::string> rows_of(const ledger::k1gax::stanje& s) {
  std::vector<std::string> out;
  for (const auto& r : s.redovi)
    out.push_back(r.skom + " " + r.komitent + ": " + r.pocetno.to_string(2) + " " +
                  r.fakturirano.to_string(2) + " " + r.placeno.to_string(2) + " " +
                  r.stanje().to_string(2));
  out.push_back("ukupno: " + s.pocetno.to_string(2) + " " + s.fakturirano.to_string(2) + " " +
                s.placeno.to_string(2) + " " + s.ukupno().to_string(2));
  return out;
}

TEST(k1gax, the_marked_partners_balance_and_turnover_on_the_customers_account) {
  // In the third case the opening balance takes everything before 1 April, 100 - 30 + 50 + 1000 =
  // 1120 for Beta. The 999 of 1 April is neither before the start nor within the period.
  struct {
    const char* name;
    platform::date od, do_;
    int korporkom;
    std::vector<std::string> rows;
  } cases[] = {
      {"March, by code",
       day(2019, 3, 1),
       day(2019, 3, 31),
       1,
       {"1 Beta: 100.00 1050.00 30.00 1120.00", "2 Alfa: 0.00 0.00 20.00 -20.00",
        "5 Bez knjiženja: 0.00 0.00 0.00 0.00", "ukupno: 100.00 1050.00 50.00 1100.00"}},
      {"by name",
       day(2019, 3, 1),
       day(2019, 3, 31),
       2,
       {"2 Alfa: 0.00 0.00 20.00 -20.00", "1 Beta: 100.00 1050.00 30.00 1120.00",
        "5 Bez knjiženja: 0.00 0.00 0.00 0.00", "ukupno: 100.00 1050.00 50.00 1100.00"}},
      {"the start after the end: nothing in the period",
       day(2019, 4, 1),
       day(2019, 3, 1),
       1,
       {"1 Beta: 1120.00 0.00 0.00 1120.00", "2 Alfa: -20.00 0.00 0.00 -20.00",
        "5 Bez knjiženja: 0.00 0.00 0.00 0.00", "ukupno: 1100.00 0.00 0.00 1100.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new book for each case, so that no setting carries over to the next.
    marked b;
    // 1 orders the rows by code and 2 by name; the figures stay the same.
    b.ws().settings.korporkom = platform::decimal(c.korporkom);
    auto s = ledger::k1gax::izracunaj(b.ws(), c.od, c.do_);
    ASSERT_TRUE(s.ok()) << s.error().describe();
    EXPECT_EQ(rows_of(*s), c.rows);
  }
}

TEST(k1gax, the_page_has_its_two_row_head_and_totals) {
  marked b;
  b.ws().settings.korime1 = "Škola & vrtić";
  // pisi takes no dates as arguments: the period comes from the workspace.
  b.ws().period.datod = day(2019, 3, 1);
  b.ws().period.datdo = day(2019, 3, 31);
  auto path = ledger::k1gax::pisi(b.ws());
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(b.ws().settings.korexcel, "gax.html");
  EXPECT_TRUE(ledger_testing::chromium_loads(*path));
  auto lines = ledger_testing::html_lines(*path);
  EXPECT_TRUE(ledger_testing::has_line(lines, "TITLE\tstanje / promet"));
  EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\tŠkola & vrtić"));
  EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\tpromet GAXOR od 01.03.2019 do 31.03.2019"));
  // A number after @ is how many columns a cell spans: the turnover heading covers its two
  // columns, and the totals begin with a cell over the first three. The first column numbers the
  // rows, so partner 5 is row 3.
  EXPECT_EQ(ledger_testing::html_rows(lines),
            (std::vector<std::string>{
                "r/b\tšifra\tkomitent\tstanje do 01.03.2019\tpromet 01.03.2019-31.03.2019@2\t"
                "stanje 31.03.2019",
                "fakturirano\tplaćeno",
                "1\t1\tBeta\t100,00\t1.050,00\t30,00\t1.120,00",
                "2\t2\tAlfa\t0,00\t0,00\t20,00\t-20,00",
                "3\t5\tBez knjiženja\t0,00\t0,00\t0,00\t0,00",
                "@3\t100,00\t1.050,00\t50,00\t1.100,00",
            }));
  // With every posting dated, the note on omitted postings must not appear.
  EXPECT_FALSE(ledger_testing::has_line(lines, "TEXT\tIzostavljena knjiženja bez datuma (nisu ni "
                                               "u jednom razdoblju): 1, duguje 8,00, potražuje 0,00."));
  auto raw = platform::default_env().read_file(*path);
  EXPECT_NE(raw->find("<I>1</I>"), std::string::npos);

  // A marked partner's posting without a date is in no column, and said so.
  b.posting("", {.racun = "1200", .duguje = "8", .skom = "1", .undated = true});
  // The page is written and read again, as the earlier lines do not know of the new posting.
  path = ledger::k1gax::pisi(b.ws());
  lines = ledger_testing::html_lines(*path);
  EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\tIzostavljena knjiženja bez datuma (nisu ni "
                                              "u jednom razdoblju): 1, duguje 8,00, potražuje 0,00."));
  // Rows 0 and 1 are the head, so row 2 is Beta, whose figures the undated 8.00 leaves as they
  // were.
  EXPECT_EQ(ledger_testing::html_rows(lines)[2], "1\t1\tBeta\t100,00\t1.050,00\t30,00\t1.120,00");
  EXPECT_NE(raw->find("ROWSPAN=\"2\""), std::string::npos);
}

// "Gax" in mixed case is no mark either, so the one partner gets no row.
TEST(k1gax, without_a_marked_partner_only_the_totals_remain) {
  ledger_testing::book b;
  add_row(b.ws(), "kom", {{"skom", "1"}, {"komitent", "Netko"}, {"fax", "Gax"}});
  auto path = ledger::k1gax::pisi(b.ws());
  ASSERT_TRUE(path.ok()) << path.error().describe();
  const auto rows = ledger_testing::html_rows(ledger_testing::html_lines(*path));
  // Two head rows and the totals; the check stops the test before rows[2] is read from a shorter
  // list.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], "@3\t0,00\t0,00\t0,00\t0,00");
}

}  // namespace
