/*
 * Checks the printed chart of accounts and the account search in registers::kpl against a small
 * set of books that each test builds for itself. The print tests take their options from the
 * workspace settings with opcije_ispisa, let ispis write an HTML page and compare it, line by line
 * as shown returns it, with an expected list. The search test passes trazi1 its two terms by
 * reference and checks both the hits and what has become of the terms. The expected sums follow
 * from the postings in chart, so a posting changed there moves them too.
 */
#include "registers/kpl_ispis.h"

#include <gtest/gtest.h>

#include "fixture.h"

using registers_test::knjiga;
using registers_test::shown;

namespace {

// Takes the day first, as the dates in the expected pages are written, and turns the order round
// for from_ymd. The result is dereferenced unchecked, so pass only dates that exist.
platform::date day(int d, int m, int y) { return *platform::date::from_ymd(y, m, d); }

// The accounts are chosen so that the balance and the turnover of the period can be told apart:
// 2200 has postings but a balance of 0, 4000 has a balance of 50 from before 2026, and 5000 has no
// postings at all.
struct chart : knjiga {
  chart() {
    ws.settings.korime1 = "Škola <A&B>";
    ws.settings.korime2a = "Ulica 1";
    ws.settings.korime2b = "Zagreb";
    account("1000", "Blagajna");
    account("1200", "Kupci <veliki> & mali");
    account("2200", "Dobavljači");
    account("4000", "Rashodi");
    account("5000", "Bez prometa");
    posting("1000", "1234.56", "0", "15.03.2026");
    posting("1200", "1000000", "0.50", "20.03.2026");
    posting("2200", "100", "0", "01.02.2026");  // in the period, balance 0 overall
    posting("2200", "0", "100", "15.03.2026");
    posting("4000", "50", "0", "01.12.2025");        // before the period
    posting("1000", "77", "0", "15.03.2026", true);  // deleted
  }
};

}  // namespace

TEST(ispis, lists_the_chart_with_escaped_texts_in_the_common_frame) {
  chart k;
  auto o = registers::kpl::opcije_ispisa(k.ws);
  EXPECT_EQ(o.korcrte, 2);
  EXPECT_EQ(o.korispklase, 11);
  EXPECT_FALSE(o.korkplpromet);
  auto path = registers::kpl::ispis(k.ws, o);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(*path, k.program + "/racunski_plan.html");
  // The result is the full path, while the setting keeps the file name alone.
  EXPECT_EQ(k.ws.settings.korexcel, "racunski_plan.html");
  // Without turnover the balance plays no part, so 2200 with a balance of 0 and 5000 without
  // postings are listed as well.
  EXPECT_EQ(shown(*path), (std::vector<std::string>{
                              "T|verudidiv",
                              "H|Škola <A&B>",
                              "H|Ulica 1 Zagreb",
                              "H|računski plan",
                              "R|Po.|račun|naziv",
                              "R|1|1000|Blagajna",
                              "R|2|1200|Kupci <veliki> & mali",
                              "R|3|2200|Dobavljači",
                              "R|4|4000|Rashodi",
                              "R|5|5000|Bez prometa",
                              "R||<span>|<span>",
                          }));
  // The charset and the style sheet do not appear in the list of shown lines, so they are looked
  // for in the bytes of the file.
  auto bytes = k.env.read_file(*path);
  ASSERT_TRUE(bytes.ok());
  EXPECT_NE(bytes->find("charset=windows-1250"), std::string::npos);
  EXPECT_NE(bytes->find("stil.css"), std::string::npos);
}

TEST(ispis, with_turnover_lists_accounts_with_a_balance_and_their_period_sums) {
  struct row {
    const char* name;
    // 11 takes all classes; the other values are one above the class digit, so 1 prints class 0
    // and 3 prints class 2.
    int klasa;
    // With balances, 2200 (100 - 100 = 0) and 5000 drop out, and the debits add up to 1.234,56 +
    // 1.000.000,00 = 1.001.234,56. Without them 2200 comes back and adds 100 to both sides, so the
    // closing balance stays 1.001.234,06 while the postings go from 2 to 4.
    bool salda;
    std::vector<std::string> expect;
  } rows[] = {
      {"all classes",
       11,
       true,
       {"T|verudidiv", "H|Škola <A&B>", "H|Ulica 1 Zagreb", "H|računski plan",
        "H|promet od 01.01.2026 do 31.12.2026", "R|Po.|račun|naziv|duguje|potražuje|saldo|stavki",
        "R|1|1000|Blagajna|1.234,56|0,00|1.234,56|1",
        "R|2|1200|Kupci <veliki> & mali|1.000.000,00|0,50|999.999,50|1",
        // A balance but nothing in the period: printed with zeros.
        "R|3|4000|Rashodi|0,00|0,00|0,00|0", "R||<span>|<span>|1.001.234,56|0,50|1.001.234,06|2"}},
      {"class 0 has no account",
       1,
       true,
       {"T|verudidiv", "H|Škola <A&B>", "H|Ulica 1 Zagreb", "H|računski plan",
        "H|promet od 01.01.2026 do 31.12.2026", "H|KLASA 0",
        "R|Po.|račun|naziv|duguje|potražuje|saldo|stavki", "R||<span>|<span>|0,00|0,00|0,00|0"}},
      {"class 2",
       3,
       true,
       {"T|verudidiv", "H|Škola <A&B>", "H|Ulica 1 Zagreb", "H|računski plan",
        "H|promet od 01.01.2026 do 31.12.2026", "H|KLASA 2",
        "R|Po.|račun|naziv|duguje|potražuje|saldo|stavki", "R||<span>|<span>|0,00|0,00|0,00|0"}},
      // Balances not computed: no account can be left out for a zero
      // balance, and no made-up balance shows anywhere.
      {"balances not computed",
       11,
       false,
       {"T|verudidiv", "H|Škola <A&B>", "H|Ulica 1 Zagreb", "H|računski plan",
        "H|promet od 01.01.2026 do 31.12.2026",
        "H|salda računa nisu izračunata, pa su ispisani svi računi",
        "R|Po.|račun|naziv|duguje|potražuje|saldo|stavki",
        "R|1|1000|Blagajna|1.234,56|0,00|1.234,56|1",
        "R|2|1200|Kupci <veliki> & mali|1.000.000,00|0,50|999.999,50|1",
        "R|3|2200|Dobavljači|100,00|100,00|0,00|2", "R|4|4000|Rashodi|0,00|0,00|0,00|0",
        "R|5|5000|Bez prometa|0,00|0,00|0,00|0",
        "R||<span>|<span>|1.001.334,56|100,50|1.001.234,06|4"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    chart k;
    k.ws.period.datod = day(1, 1, 2026);
    k.ws.period.datdo = day(31, 12, 2026);
    k.ws.settings.korkplpromet = true;
    k.ws.settings.korispklase = c.klasa;
    // The period and settings have to be in place before this call, because the options are taken
    // from them. salda is then set on the options by hand.
    auto o = registers::kpl::opcije_ispisa(k.ws);
    o.salda = c.salda;
    auto path = registers::kpl::ispis(k.ws, o);
    ASSERT_TRUE(path.ok()) << path.error().describe();
    auto page = shown(*path);
    EXPECT_EQ(page, c.expect);
    // This works because no text or amount in the fixture contains "-1"; a new posting that gives
    // a balance such as -100,00 would trip it.
    for (const auto& line : page) EXPECT_EQ(line.find("-1"), std::string::npos) << line;
  }
}

TEST(trazi1, finds_accounts_by_parts_of_number_and_name_in_capitals) {
  chart k;
  k.account("12001", "Kupci u zemlji");
  // 1201 would match both "12" and "kupci", so its absence from the hits shows that deleted
  // accounts are passed over.
  ASSERT_TRUE(k.table("kpl")->remove(k.account("1201", "Kupci stari")).ok());
  struct row {
    const char* number;
    const char* name;
    // The terms come back trimmed and in capitals, Croatian letters included. An account must
    // match both of them, and two empty terms find nothing rather than everything.
    const char* number_after;
    const char* name_after;
    std::vector<std::string> hits;
  } rows[] = {
      {"12", "", "12", "", {"1200", "12001"}},
      {"", "kupci", "", "KUPCI", {"1200", "12001"}},  // not the deleted 1201
      {"", "dobavljaČi", "", "DOBAVLJAČI", {"2200"}},
      {"1", "dobavljači", "1", "DOBAVLJAČI", {}},
      {"  120 ", "  zemlji ", "120", "ZEMLJI", {"12001"}},
      {"", "<VELIKI> &", "", "<VELIKI> &", {"1200"}},
      {"", "", "", "", {}},
      {"   ", " ", "", "", {}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string(c.number) + "/" + c.name);
    // Copies are needed because trazi1 rewrites its arguments.
    std::string t1 = c.number, t2 = c.name;
    auto hits = registers::kpl::trazi1(k.ws, t1, t2);
    ASSERT_TRUE(hits.ok());
    EXPECT_EQ(t1, c.number_after);
    EXPECT_EQ(t2, c.name_after);
    std::vector<std::string> numbers;
    for (const auto& h : *hits) numbers.push_back(h.racun);
    EXPECT_EQ(numbers, c.hits);
  }
  std::string t1 = "1200", t2 = "veliki";
  auto one = registers::kpl::trazi1(k.ws, t1, t2);
  ASSERT_TRUE(one.ok());
  ASSERT_EQ(one->size(), 1u);
  // The hit's text is the number padded to ten characters with the name straight after it: "1200"
  // and six blanks.
  EXPECT_EQ((*one)[0].tekst, "1200      Kupci <veliki> & mali");
}
