/*
 * Checks the lookups of a partner's data by code, the balances and invoice sums of partners, and
 * the list of one partner's postings. The sums are worked out in two ways, for all partners at
 * once and for one partner alone, and both are held to the same expected numbers. Which accounts
 * count depends on the class choice: some functions take it as an argument, while saldokomi and
 * kolikostavkikom, given only the workspace and the code, go by kork3 in the settings.
 */
#include "registers/kom.h"

#include <gtest/gtest.h>

#include "fixture.h"

using platform::decimal;
using registers_test::knjiga;

namespace {

// Dereferences the parsed value unchecked, so pass only well-formed numbers.
decimal num(const char* s) { return *decimal::parse(s); }

// The answer when no live partner holds the code. A name that is found ends in the 40 blanks below
// instead.
const std::string blanks100(100, ' ');
const std::string blanks40(40, ' ');

}  // namespace

TEST(kojikomitent, answers_the_live_partner_of_exactly_that_code) {
  knjiga k;
  k.add("kom", {{"skom", "1"},
                {"komitent", "Osnovna škola"},
                {"komitent1", " Područna "},
                {"komitent2", "Treći red"},
                {"adresa", "Ulica 1"},
                {"mjesto", "10000 Zagreb"},
                {"oib", "12345678903"},
                {"iban", "HR1723600001101234565"},
                {"ziro", "2360000-1101234565"},
                {"mail", " tajnistvo@skola.hr "}});
  k.add("kom", {{"skom", "2"},
                {"komitent", "Učenik"},
                {"adresa", "Đačka 2"},
                {"mjesto", "Split"},
                {"oib", "11111111111"},
                {"pl_oib", "69435151530"},
                {"pl_adresa", "Roditeljska 3"},
                {"pl_mjesto", "Zadar"}});
  // A code that begins with the code of partner 1, so a lookup that matched only the beginning
  // could confuse the two.
  k.add("kom", {{"skom", "12"}, {"komitent", "Dvanaesti"}});
  k.add("kom", {{"skom", "3"}, {"komitent", "Izbrisani"}}, true);
  struct row {
    const char* name;
    // The calls run while the table is being built, so got already holds the answers when the loop
    // starts. The second line of the name is trimmed and put between slashes, and the purpose line
    // follows in the same way once each "()" is removed: " (rata)() " becomes "/(rata)/". An empty
    // code gives an empty name, but blanks100 from kojioib. For partner 2 the address and OIB are
    // the payer's, while the place stays its own.
    std::string got, want;
  } rows[] = {
      {"name with its second line", registers::kojikomitent(k.ws, "1"),
       "Osnovna škola /Područna/" + blanks40},
      {"trailing blanks of the code", registers::kojikomitent(k.ws, "1   "),
       "Osnovna škola /Područna/" + blanks40},
      {"the purpose line without ()", registers::kojikomitent(k.ws, "1", " (rata)() "),
       "Osnovna škola /Područna/ /(rata)/" + blanks40},
      {"a purpose line of only ()", registers::kojikomitent(k.ws, "12", "()"),
       "Dvanaesti" + blanks40},
      {"no second line", registers::kojikomitent(k.ws, "12"), "Dvanaesti" + blanks40},
      {"empty code", registers::kojikomitent(k.ws, ""), ""},
      {"a code nobody has", registers::kojikomitent(k.ws, "99"), blanks100},
      {"1 is not 12", registers::kojikomitent(k.ws, "01"), blanks100},
      {"a deleted partner", registers::kojikomitent(k.ws, "3"), blanks100},
      {"own address", registers::kojikomitent2(k.ws, "1"), "Ulica 1"},
      {"the payer's address", registers::kojikomitent2(k.ws, "2"), "Roditeljska 3"},
      {"own place even with a payer", registers::kojikomitent3(k.ws, "2"), "Split"},
      {"own OIB", registers::kojioib(k.ws, "1"), "12345678903"},
      {"the payer's OIB", registers::kojioib(k.ws, "2"), "69435151530"},
      {"IBAN", registers::kojikomitentiban(k.ws, "1"), "HR1723600001101234565"},
      {"older account", registers::kojikomitentziro(k.ws, "1"), "2360000-1101234565"},
      {"mail trimmed", registers::kojikommail(k.ws, "1"), "tajnistvo@skola.hr"},
      {"empty code of a field lookup", registers::kojioib(k.ws, ""), blanks100},
      {"a deleted partner's OIB", registers::kojioib(k.ws, "3"), blanks100},
      {"a mail nobody has", registers::kojikommail(k.ws, "99"), blanks100},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(salda_svih_komitenata, sums_by_the_class_choice_in_one_pass_as_each_partner_alone) {
  knjiga k;
  auto posting = [&](const char* skom, const char* racun, const char* d, const char* p,
                     bool deleted = false) {
    k.add("promet", {{"skom", skom}, {"racun", racun}, {"duguje", d}, {"potrazuje", p}}, deleted);
  };
  // Partner 7 has one posting for each case of the class choice, with amounts that show in the
  // balance which of them were counted.
  posting("7", "1200", "100", "0");
  posting("7", "2200", "0", "30");
  posting("7", "1290", "50", "0");
  posting("7", "6000", "0", "20");
  posting("7", "4000", "5", "0");
  posting("7", "1200", "999", "0", true);  // deleted: nowhere
  posting("8", "2200", "1", "0");
  posting("", "1200", "1000", "0");  // no partner: not in the balance of all partners
  auto invoice = [&](const char* skom, const char* link, const char* gross, const char* vat23,
                     const char* vat10, bool deleted = false) {
    k.add("kur",
          {{"skom", skom},
           {"codeugo", link},
           {"svotaufa", gross},
           {"porez23", vat23},
           {"porez10", vat10}},
          deleted);
  };
  // The sums are net of both taxes: 125 - 25 = 100 for contracts here, and 60 - 10 = 50 for
  // purchase orders in the next line.
  invoice("7", "_A000001ug", "125", "25", "0");
  invoice("7", "_A000002na", "60", "0", "10");
  invoice("7", "", "1000", "0", "0");                 // no link
  invoice("7", "_A000003ug", "500", "0", "0", true);  // deleted
  invoice("7", "_A000004xy", "7", "0", "0");          // linked to neither kind
  invoice("", "_A000005ug", "11", "0", "0");          // linked, without a partner

  struct row {
    int kork3;
    // For choice 1 the balance is 100 - 30 = 70 from 1200 and 2200, while the count of 3 includes
    // the 50 on 1290. Choice 2 takes class 2 alone, 3 takes class 1, 4 takes all five postings,
    // and 5 takes the one on 6000.
    const char* saldo;
    int64_t stavki;
    const char* ukupno;  // the balance of all partners
  } rows[] = {
      // 129 leaves the balance under choices 1 and 3, never the count.
      {1, "70", 3, "121"},  {2, "-30", 1, "-29"}, {3, "100", 2, "150"},
      {4, "105", 5, "106"}, {5, "-20", 1, "-20"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE("kork3 " + std::to_string(c.kork3));
    auto all = registers::salda_svih_komitenata(k.ws, c.kork3);
    ASSERT_TRUE(all.ok()) << all.error().describe();
    // The total keeps the 129 accounts that the partner's own balance leaves out: choice 1 gives
    // 100 - 30 + 50 from partner 7 and 1 from partner 8, 121 in all. It is therefore not the sum
    // of the single balances.
    EXPECT_EQ(all->ukupno, num(c.ukupno));
    auto one = registers::promet_jednog_komitenta(k.ws, "7", c.kork3);
    ASSERT_TRUE(one.ok());
    // Both ways of computing must agree, so their results go through the same checks.
    for (const auto& p : {all->of("7"), *one}) {
      EXPECT_EQ(p.saldo, num(c.saldo));
      EXPECT_EQ(p.stavki, c.stavki);
      EXPECT_EQ(p.ugovori, num("100"));
      EXPECT_EQ(p.narudzbenice, num("50"));
      // 100 + 50 + 7: an invoice whose link has neither ending still counts here, and the 1000
      // without a link does not.
      EXPECT_EQ(p.ukupno, num("157"));
    }
    // An empty code has no balance or postings, only the invoices without
    // a partner.
    for (const auto& p : {all->of(""), *registers::promet_jednog_komitenta(k.ws, "", c.kork3)}) {
      // The posting of 1000 without a partner does exist in these books, so this zero shows that
      // it is left out on purpose.
      EXPECT_TRUE(p.saldo.is_zero());
      EXPECT_EQ(p.stavki, 0);
      EXPECT_EQ(p.ugovori, num("11"));
      EXPECT_EQ(p.ukupno, num("11"));
    }
    // 70 begins with 7 but is another code, so nothing of partner 7 may show up under it.
    EXPECT_EQ(all->of("70").stavki, 0);
  }
  // The functions below have no argument for the class choice; with 1 in the settings they must
  // repeat the first row of the table.
  k.ws.settings.kork3 = 1;
  EXPECT_EQ(*registers::saldokomi(k.ws, "7"), num("70"));
  EXPECT_EQ(*registers::kolikostavkikom(k.ws, "7"), 3);
  EXPECT_EQ(*registers::priznoskomugo(k.ws, "7"), num("100"));
  EXPECT_EQ(*registers::priznoskomnar(k.ws, "7"), num("50"));
  EXPECT_EQ(*registers::priznoskom(k.ws, "7"), num("157"));
}

TEST(prometi_komitenta, lists_the_partners_postings_of_the_class_choice_by_date) {
  knjiga k;
  k.add("kom", {{"skom", "7"}, {"komitent", "Sedmi"}});
  // Stored before the earlier posting, so the order of the result has to come from the dates and
  // not from the record numbers.
  uint32_t late = k.add("promet", {{"skom", "7"}, {"racun", "2200"}, {"datum", "20.03.2026"}});
  uint32_t early = k.add("promet", {{"skom", "7"}, {"racun", "2210"}, {"datum", "01.02.2026"}});
  // Has the earliest date of the live postings, so it would head the list for choice 2 if the
  // class were not looked at.
  uint32_t revenue = k.add("promet", {{"skom", "7"}, {"racun", "6000"}, {"datum", "01.01.2026"}});
  k.add("promet", {{"skom", "7"}, {"racun", "2200"}, {"datum", "01.01.2026"}}, true);
  k.add("promet", {{"skom", "70"}, {"racun", "2200"}, {"datum", "01.01.2026"}});
  auto p = registers::prometi_komitenta(k.ws, "7", 2);
  ASSERT_TRUE(p.ok()) << p.error().describe();
  EXPECT_EQ(p->stavke, (std::vector<uint32_t>{early, late}));
  EXPECT_EQ(p->imedok, "7 Sedmi");
  ASSERT_EQ(p->ardob.size(), 1u);
  EXPECT_EQ(p->ardob[0].text, "7 Sedmi");
  EXPECT_EQ(p->ardob[0].code, "7");
  EXPECT_EQ(registers::prometi_komitenta(k.ws, "7", 5)->stavke, std::vector<uint32_t>{revenue});
  // A code without a partner or postings gives an empty list and not an error.
  EXPECT_TRUE(registers::prometi_komitenta(k.ws, "8", 4)->stavke.empty());
}
