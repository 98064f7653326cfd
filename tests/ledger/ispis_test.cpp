/*
 * Builds small ledgers in a fixture book, prints them as HTML reports and compares what a parser
 * reads back with literal rows. A print function returns the path of its page; html_lines turns
 * the page into tagged lines (TEXT, TITLE, ROW, BREAK), and html_rows keeps the table rows, cells
 * split by tabs, a spanned cell ending in "@" and its width. The reports take their options from
 * the book's one settings object, so a value set early in a test stays in force for its later
 * prints. The prints also write to it, leaving the page's file name in korexcel.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "ispis_support.h"
#include "ledger/analitika.h"
#include "ledger/ispis_popisa.h"
#include "ledger/ispis_temeljnice.h"

using ledger_testing::amount;
using ledger_testing::day;

namespace {

// How many columns a table row covers, its spans counted.
int columns(const std::string& row) {
  // Adds up the cells' widths: "račun@2" counts 2, a plain or empty cell 1. So "@3\t0,00" covers
  // four columns.
  int n = 0;
  size_t start = 0;
  while (true) {
    size_t end = row.find('\t', start);
    std::string cell =
        row.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last "@" counts as a span only with nothing but digits after it. The length check keeps
    // a cell ending in "@" away from std::stoi, since all_of is true for an empty range and stoi
    // throws without digits.
    size_t at = cell.rfind('@');
    n += at != std::string::npos && at + 1 < cell.size() &&
                 std::all_of(cell.begin() + static_cast<long>(at) + 1, cell.end(), ::isdigit)
             ? std::stoi(cell.substr(at + 1))
             : 1;
    if (end == std::string::npos) return n;
    start = end + 1;
  }
}

// Splits at each tab and keeps empty cells, also a trailing one, so positions match the heading as
// long as no span comes before. A spanned cell is one entry with its "@N" still on it.
std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t end = row.find('\t', start);
    out.push_back(row.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// An unreadable file gives an empty string, so a search in the result then finds nothing.
std::string read(const std::string& path) {
  auto t = platform::default_env().read_file(path);
  return t.ok() ? *t : std::string();
}

// One voucher with four postings that balance: debit 1234.5 against credits 1000 and 234.5. The
// second posting has no amounts, so the prints are expected to show three of the four rows.
struct voucher_book {
  ledger_testing::book b;
  ledger::tem v;
  std::vector<uint32_t> rows;
  voucher_book() {
    auto& s = b.ws().settings;
    s.korime1 = "Općina <Ž>";
    v = b.voucher(12, 3, "V12", day(2019, 3, 5), "ura");
    rows.push_back(b.posting(v.codedok, {.racun = "4221",
                                         .duguje = "1234.5",
                                         .datum = day(2019, 3, 5),
                                         .naziv = "<b>& račun",
                                         .ufaifa = 17}));
    rows.push_back(b.posting(v.codedok, {.racun = "4000", .datum = day(2019, 3, 6)}));
    rows.push_back(b.posting(
        v.codedok, {.racun = "2211", .potrazuje = "1000", .datum = day(2019, 3, 7), .ifaufa = 9}));
    uint32_t book2 = b.posting(
        v.codedok, {.racun = "2212", .potrazuje = "234.5", .datum = day(2019, 3, 8), .ufaifa = 18});
    // The finished posting is read back by its record number to set the book number 2, which the
    // voucher print shows behind the invoice as "18 - 2".
    auto r = b.ws().tables.get("promet")->read(book2);
    EXPECT_TRUE(r->set_number("vrstakur", platform::decimal(2)).ok());
    EXPECT_TRUE(ledger::write_posting(b.ws(), *r).ok());
    rows.push_back(book2);
  }
};

}  // namespace

// The voucher print: the chosen columns, zero rows left out without a
// number, the book of an incoming invoice, the totals and the balance, the
// texts escaped.
TEST(ispis_temeljnice, the_voucher_print) {
  voucher_book t;
  auto& s = t.b.ws().settings;
  s.korprintprometnazivkonto = false;
  s.korprintprometpoje = false;
  s.korprintprometkomitent = false;
  s.korprintprometnapomena = false;
  s.koroibvazaglavlje = true;
  s.koroib = "12345678903";
  auto path = ledger::ispis_promet(t.b.ws(), t.rows, {"Temeljnica 12", 3, day(2019, 3, 5)});
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(s.korexcel, "promet.html");
  auto lines = ledger_testing::html_lines(*path);
  auto rows = ledger_testing::html_rows(lines);
  // The zero posting takes no number, so 2211 follows as 2. Names are compared after parsing:
  // "<b>&" comes back as text only if the page escaped it.
  const std::vector<std::string> expected = {
      "r/b\tračun\tšif.jed.\tšif.kom.\t\tdatum\tura\tira\tduguje\tpotražuje",
      "1\t4221\t\t\t<b>& račun\t05.03.2019\t17\t-\t1.234,50\t0,00",
      "2\t2211\t\t\t\t07.03.2019\t-\t9\t0,00\t1.000,00",
      "3\t2212\t\t\t\t08.03.2019\t18 - 2\t-\t0,00\t234,50",
      "\t\t\t\t\t\t\t\t1.234,50\t1.234,50",
  };
  EXPECT_EQ(rows, expected);
  for (const char* text : {"TEXT\tOpćina <Ž>", "TEXT\tOIB: 12345678903", "TEXT\tTemeljnica 12",
                           "TEXT\t3 - ulazni računi", "TEXT\t05.03.2019", "TEXT\tSALDO: 0,00"})
    EXPECT_TRUE(ledger_testing::has_line(lines, text)) << text;
  EXPECT_TRUE(ledger_testing::chromium_loads(*path));
  // Whole numbers get two decimals, a decimal comma and dots between thousands.
  EXPECT_EQ(ledger::kazi(1), "1,00");
  EXPECT_EQ(ledger::kazi(12345), "12.345,00");

  // No amount columns: the balance is still written; an empty selection
  // gives the heading row and a row of zeros.
  s.korprintprometduguje = false;
  s.korprintprometpotrazuje = false;
  // With no postings, a zero kind and an empty date the print still succeeds.
  auto empty = ledger::ispis_promet(t.b.ws(), {}, {"Temeljnica 12", 0, {}});
  ASSERT_TRUE(empty.ok());
  auto e = ledger_testing::html_lines(*empty);
  EXPECT_EQ(ledger_testing::html_rows(e).size(), 2u);
  EXPECT_TRUE(ledger_testing::has_line(e, "TEXT\tSALDO: 0,00"));
  EXPECT_FALSE(ledger_testing::has_line(e, "TEXT\t0 - "));
}

// The card print has as many columns in its heading, rows and both footer
// rows whatever the three settings say, and its footer amounts stand under
// "duguje", "potražuje" and "saldo" without thousands separators.
TEST(ispis_temeljnice, the_card_print_keeps_its_columns_in_step) {
  voucher_book t;
  auto& s = t.b.ws().settings;
  for (int combo = 0; combo < 8; ++combo) {
    // The three bits of combo run through all eight settings: 5 is binary 101, so korskrispis and
    // korbezpoz are on and korbezkomi is off.
    s.korskrispis = combo & 1;
    s.korbezkomi = combo & 2;
    s.korbezpoz = combo & 4;
    SCOPED_TRACE(combo);
    auto path = ledger::ispis_promet1(t.b.ws(), t.rows, "kartica 4221");
    ASSERT_TRUE(path.ok()) << path.error().describe();
    auto lines = ledger_testing::html_lines(*path);
    auto rows = ledger_testing::html_rows(lines);
    // Stops the test before rows[5] is touched if a row is missing.
    ASSERT_EQ(rows.size(), 6u);  // heading, three printed rows, two footers
    const int width = columns(rows[0]);
    for (const auto& r : rows) EXPECT_EQ(columns(r), width) << r;
    auto head = cells(rows[0]);
    // The settings can move the amounts, so their place is looked up in the heading; credit and
    // balance are the next two cells.
    const long debit = std::find(head.begin(), head.end(), "duguje") - head.begin();
    // Rows: the running balance after each printed row.
    EXPECT_EQ(cells(rows[1])[static_cast<size_t>(debit) + 2], "1.234,50");
    // 1234.50 less the credit of 1000 leaves 234.50, and the last credit of 234.50 brings it to
    // zero.
    EXPECT_EQ(cells(rows[2])[static_cast<size_t>(debit) + 2], "234,50");
    EXPECT_EQ(cells(rows[3])[static_cast<size_t>(debit) + 2], "0,00");
    auto first = cells(rows[4]);
    // One cell spans everything left of "duguje", so the entries after it fall under debit, credit
    // and balance though their index in the row is smaller.
    EXPECT_EQ(first[0], "@" + std::to_string(debit));
    EXPECT_EQ(first[1], "1234,50");
    EXPECT_EQ(first[2], "1234,50");
    EXPECT_EQ(first[3], "0,00");
    auto second = cells(rows[5]);
    EXPECT_EQ(second[1], "SALDO");
    EXPECT_EQ(second[2], "0,00");
    EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\tKonto kartice 2019 - kartica 4221"));
    if (combo == 7) {
      EXPECT_TRUE(ledger_testing::chromium_loads(*path));
    }
  }
}

// Account totals: the voucher's and all postings' figures per account, in
// account order; the window's list without thousands separators, the print
// with them.
TEST(analitika, account_totals_of_a_voucher) {
  ledger_testing::book b;
  auto v = b.voucher(1, 1, "V1", day(2019, 3, 1), "izvod & <i>");
  auto other = b.voucher(2, 1, "V2");
  b.posting(v.codedok, {.racun = "4221", .duguje = "1500"});
  b.posting(v.codedok, {.racun = "4221", .potrazuje = "200"});
  b.posting(v.codedok, {.racun = "11121", .potrazuje = "1300"});
  b.posting(other.codedok, {.racun = "4221", .duguje = "10000"});
  // Account 9999 is posted only in the other voucher, so it must add neither a row nor its 1 to
  // the overall totals.
  b.posting(other.codedok, {.racun = "9999", .duguje = "1"});
  auto rows = ledger::racuni_temeljnice(b.ws(), v.codedok);
  ASSERT_TRUE(rows.ok());
  auto list = ledger::arsaldo(*rows);
  ASSERT_EQ(list.size(), 2u);
  // The account is padded to 10 characters and each of the six amounts to 12, the voucher's three
  // first and then those of all postings. Accounts sort as text, so 11121 comes before 4221.
  EXPECT_EQ(list[0].text, "11121     " + std::string("        0,00    1.300,00   -1.300,00") +
                              "        0,00    1.300,00   -1.300,00");
  EXPECT_EQ(list[1].text, "4221      " + std::string("    1.500,00      200,00    1.300,00") +
                              "   11.500,00      200,00   11.300,00");
  EXPECT_EQ(list[1].code, "4221");

  auto path = ledger::ispis_analitike(b.ws(), v.codedok, "Temeljnica 1", v.imetem);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(b.ws().settings.korexcel, "analitika.html");
  auto lines = ledger_testing::html_lines(*path);
  // The overall debit is 1500 + 10000 = 11500 and the credit 200 + 1300 = 1500, which leaves
  // 10000. The first heading row, the account rows and the footer each cover nine columns.
  const std::vector<std::string> expected = {
      "r/b\tračun@2\tizvod & <i>@3\tukupno@3",
      "duguje\tpotražuje\tsaldo\tduguje\tpotražuje\tsaldo",
      "1\t11121\t\t0,00\t1.300,00\t-1.300,00\t0,00\t1.300,00\t-1.300,00",
      "2\t4221\t\t1.500,00\t200,00\t1.300,00\t11.500,00\t200,00\t11.300,00",
      "@3\t1.500,00\t1.500,00\t0,00\t11.500,00\t1.500,00\t10.000,00",
  };
  EXPECT_EQ(ledger_testing::html_rows(lines), expected);
  EXPECT_TRUE(ledger_testing::has_line(lines, "TITLE\tanalitički nalog"));
  EXPECT_TRUE(ledger_testing::chromium_loads(*path));

  // A voucher without postings: headings and a zero footer.
  auto none = b.voucher(3, 1, "V3");
  auto empty = ledger::ispis_analitike(b.ws(), none.codedok, "Temeljnica 3", "");
  ASSERT_TRUE(empty.ok());
  auto e = ledger_testing::html_rows(ledger_testing::html_lines(*empty));
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[2], "@3\t0,00\t0,00\t0,00\t0,00\t0,00\t0,00");
}

// The list print follows the list's restriction; the from-to print takes
// the ticked kinds and the vouchers without a kind in the number range,
// whatever the list shows, each voucher with its postings.
TEST(ispis_popisa, the_list_and_the_vouchers_from_to) {
  ledger_testing::book b;
  auto& s = b.ws().settings;
  auto v1 = b.voucher(1, 3, "A1", day(2019, 3, 1), "prva <b>&");
  auto v2 = b.voucher(2, 1, "A2", day(2019, 3, 2), "druga");
  auto v3 = b.voucher(3, 0, "A3", day(2019, 3, 3), "bez vrste");
  b.voucher(9, 3, "A9", day(2019, 3, 9), "izvan raspona");
  b.posting(v1.codedok, {.racun = "4221", .duguje = "1000.5", .naziv = "d1"});
  b.posting(v1.codedok, {.racun = "2211", .potrazuje = "1000.5", .naziv = "d2"});
  b.posting(v2.codedok, {.racun = "4000", .duguje = "3", .naziv = "d3"});
  b.posting(v3.codedok, {.racun = "4000", .duguje = "4", .naziv = "d4"});

  s.korvrstatem = 4;  // kind 3 only
  s.korportem = 1;
  auto list = ledger::ispis_popisa_temeljnica(b.ws());
  ASSERT_TRUE(list.ok()) << list.error().describe();
  auto rows = ledger_testing::html_rows(ledger_testing::html_lines(*list));
  // Heading, vouchers 1 and 9, and the total.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "r/b\tbroj\tdatum\topis\tstavki\tduguje\tpotražuje\tsaldo");
  // Searched among all rows, so the order of the two vouchers is not fixed here.
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& r) {
    return r.find("\t01.03.2019\tprva <b>&\t2\t1.000,50\t1.000,50\t0,00") != std::string::npos;
  }));
  // Voucher 9 has no postings, so the total equals voucher 1's figures.
  EXPECT_EQ(rows[3], "\t\t\tUKUPNO\t2\t1.000,50\t1.000,50\t0,00");
  EXPECT_TRUE(ledger_testing::chromium_loads(*list));

  struct range {
    const char* name;
    int od, to;
    bool kind3, own_page;
    std::vector<std::string> documents;  // the postings printed, in order
  };
  // Only the tick of kind 3 changes; the others stay as the book has them. Without kind 3, the
  // range 1 to 9 loses vouchers 1 and 9, leaving d3 and d4. A reversed range prints no voucher but
  // still gives a page.
  const range cases[] = {
      {"all ticked", 1, 3, true, true, {"d1", "d2", "d3", "d4"}},
      {"kind 3 unticked", 1, 9, false, false, {"d3", "d4"}},
      {"od above do", 3, 1, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.kortemod = c.od;
    s.kortemdo = c.to;
    s.korcvt03 = c.kind3;
    s.korprinttemstr = c.own_page;
    auto path = ledger::okprintajoddo(b.ws());
    ASSERT_TRUE(path.ok()) << path.error().describe();
    EXPECT_EQ(s.korexcel, "temeljnice.html");
    auto lines = ledger_testing::html_lines(*path);
    std::vector<std::string> printed;
    for (const auto& r : ledger_testing::html_rows(lines)) {
      auto c2 = cells(r);
      // Posting names stand in the eighth cell. The length of two keeps out headings such as
      // "duguje", and the size check skips shorter rows.
      if (c2.size() > 7 && c2[7].size() == 2 && c2[7][0] == 'd') printed.push_back(c2[7]);
    }
    EXPECT_EQ(printed, c.documents);
    const size_t vouchers =
        static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
          return l.rfind("TEXT\tTemeljnica ", 0) == 0;
        }));
    const size_t breaks = static_cast<size_t>(std::count(lines.begin(), lines.end(), "BREAK"));
    // Looked for in the raw file, not in the parsed lines.
    const bool triple = read(*path).find("<br><br><br>") != std::string::npos;
    // With no vouchers, vouchers - 1 would wrap round, being unsigned.
    if (vouchers > 0) {
      // Separators stand only between vouchers: three on their own pages need two breaks, while
      // two sharing a page have none and are set apart by the triple line break.
      EXPECT_EQ(breaks, c.own_page ? vouchers - 1 : 0);
      EXPECT_EQ(triple, !c.own_page && vouchers > 1);
    }
    EXPECT_TRUE(ledger_testing::chromium_loads(*path));
  }
}
