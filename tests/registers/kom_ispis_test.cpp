/*
 * Checks the printed list of partners, the search by code and name, and the type-ahead list in
 * registers::kom, all on the books built by partners. The print test sets the choice of rows and
 * the order in the settings, turns them into options, and compares the table rows of the written
 * page apart from its headings. The two searches differ in what they match: trazi1 takes a code
 * term and a name term and ignores letter case in the name, while pronadji looks for one typed
 * text in the names exactly as written. Deleted partners appear in none of the results.
 */
#include "registers/kom_ispis.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include "data/code_match.h"
#include "fixture.h"
#include "platform/codepage.h"
#include "platform/html.h"

using registers_test::knjiga;
using registers_test::shown;

namespace {

// The page's table rows only.
std::vector<std::string> rows_of(const std::vector<std::string>& page) {
  std::vector<std::string> out;
  // rfind with position 0 can match only at the very start, so a heading that merely contains "R|"
  // is not taken for a row.
  for (const auto& l : page)
    if (l.rfind("R|", 0) == 0) out.push_back(l);
  return out;
}

// Codes 2, 3 and 10 sort differently as text, as numbers and by name, which lets the tests tell
// the orders apart. Partner 2 has postings but no balance, partner 3 has an invoice but no
// postings, and partner 10 has both a balance and an invoice.
struct partners : knjiga {
  partners() {
    ws.settings.korime1 = "Škola <A&B>";
    add("kom", {{"skom", "10"},
                {"komitent", "Žabac d.o.o."},
                {"komitent1", "Poslovnica"},
                {"iban", "HR1723600001101234565"},
                {"oib", "12345678903"},
                {"pdvbroj", "HR-1"},
                {"adresa", "Ilica 1"},
                {"mjesto", "Zagreb"},
                {"mail", "ured@zabac.hr"}});
    add("kom", {{"skom", "2"}, {"komitent", "Čvor"}});
    add("kom", {{"skom", "3"}, {"komitent", "Ante"}});
    add("kom", {{"skom", "4"}, {"komitent", "Izbrisani"}}, true);
    auto posting = [&](const char* skom, const char* racun, const char* d, const char* p) {
      add("promet", {{"skom", skom}, {"racun", racun}, {"duguje", d}, {"potrazuje", p}});
    };
    posting("10", "2200", "1000.5", "0");
    posting("2", "2200", "100", "100");  // postings, balance 0
    posting("77", "1200", "5", "0");     // a code no partner holds
    // The ending of the link decides the column: "ug" puts the 50 under contracts, "na" puts the
    // 20 below under purchase orders.
    add("kur", {{"skom", "3"}, {"codeugo", "_U00001ug"}, {"svotaufa", "50"}});
    add("kur", {{"skom", "10"}, {"codeugo", "_U00002na"}, {"svotaufa", "20"}});
  }
};

}  // namespace

TEST(kom_ispis, lists_partners_by_the_choice_of_rows_with_their_sums) {
  const std::string head =
      "R|Po.|šifra|naziv|IBAN|OIB|adresa|mjesto|telefon|fax|mobitel|mail|saldo|ugovori|"
      "narudžbenice|ukupno";
  // The row without its leading number, since the partner comes third, first or second depending
  // on the choice. The name cell joins komitent with komitent1, and the OIB cell joins oib with
  // pdvbroj.
  const std::string zabac =
      "|10|Žabac d.o.o. Poslovnica|HR1723600001101234565|12345678903 HR-1|Ilica 1|Zagreb|||"
      "|ured@zabac.hr|1.000,50|0,00|20,00|20,00";
  struct row {
    const char* name;
    // samo: 1 lists all partners, 2 those with a balance, 3 those with postings. order: 1 is by
    // code, 2 by name; the third choice goes by code even though the row asks for 2.
    int samo, order;
    // The closing row adds up the listed rows only: with samo 2 the 50 of partner 3 is missing
    // from the contracts, and with samo 3 code 77 raises the balance from 1.000,50 to 1.005,50.
    std::vector<std::string> expect;
    const char* suffix;  // of the heading "komitenti"
  } rows[] = {
      // Codes in the order of their numeric value: 2, 3, 10.
      {"all by code",
       1,
       1,
       {head, "R|1|2|Čvor|||||||||0,00|0,00|0,00|0,00", "R|2|3|Ante|||||||||0,00|50,00|0,00|50,00",
        "R|3" + zabac,
        "R||<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|1.000,50|50,00|"
        "20,00|70,00"},
       ""},
      {"all by name, in Croatian letter order",
       1,
       2,
       {head, "R|1|3|Ante|||||||||0,00|50,00|0,00|50,00", "R|2|2|Čvor|||||||||0,00|0,00|0,00|0,00",
        "R|3" + zabac,
        "R||<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|1.000,50|50,00|"
        "20,00|70,00"},
       ""},
      {"only with a balance",
       2,
       1,
       {head, "R|1" + zabac,
        "R||<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|1.000,50|0,00|"
        "20,00|20,00"},
       " koji imaju saldo"},
      // The codes of the postings by their numeric value; a code no partner
      // holds shows its own balance, so the totals are those of the rows.
      {"only with postings",
       3,
       2,
       {head, "R|1|2|Čvor|||||||||0,00|0,00|0,00|0,00", "R|2" + zabac,
        "R|3|77||||||||||5,00|0,00|0,00|0,00",
        "R||<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|<span>|1.005,50|0,00|"
        "20,00|20,00"},
       " koji imaju promet"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    partners k;
    // Under choice 4 the postings on 1200 and on 2200 both enter the balance.
    k.ws.settings.kork3 = 4;
    k.ws.settings.korkomsamo = c.samo;
    k.ws.settings.korporkom = c.order;
    auto o = registers::kom::opcije_ispisa(k.ws);
    EXPECT_EQ(o.korkomsamo, c.samo);
    auto path = registers::kom::ispis(k.ws, o);
    ASSERT_TRUE(path.ok()) << path.error().describe();
    EXPECT_EQ(*path, k.program + "/komitenti.html");
    EXPECT_EQ(k.ws.settings.korexcel, "komitenti.html");
    auto page = shown(*path);
    // Stops here if the page is too short, as page[0] is read next.
    ASSERT_GE(page.size(), 2u);
    EXPECT_EQ(page[0], "T|verudidiv");
    EXPECT_EQ(rows_of(page), c.expect);
    // The heading lines: the organisation, its address line, the title.
    auto bytes = k.env.read_file(*path);
    ASSERT_TRUE(bytes.ok());
    // The file is written in windows-1250, so it is decoded before the UTF-8 literals of this
    // source can be found in it.
    std::string text = platform::codepage::cp1250().to_utf8(*bytes);
    EXPECT_NE(text.find("Škola &lt;A&amp;B&gt;"), std::string::npos);
    EXPECT_NE(text.find("<B>komitenti</B>"), std::string::npos);
    // Checks both ways: the restricted lists must carry the addition to the title, and the full
    // list must not.
    EXPECT_EQ(text.find(" koji imaju ") != std::string::npos, *c.suffix != 0);
    if (*c.suffix) {
      EXPECT_NE(text.find(c.suffix), std::string::npos);
    }
  }
}

TEST(kom_trazi1, finds_partners_by_parts_of_code_and_name) {
  partners k;
  k.add("kom", {{"skom", "21"}, {"komitent", "Čvorak"}});
  k.add("kom", {{"skom", "1"}, {"komitent", "Prvi"}});
  struct row {
    const char* code;
    const char* name;
    // 1 gives the code padded to ten characters, a blank and the name, sorted by name. 2 gives the
    // bare name for a code term, sorted by code. For a name term it gives the name padded to 80
    // characters and then the code: "Čvor" has 4 letters and so gets 76 blanks, counted in
    // characters and not in bytes.
    int order;
    std::vector<std::string> texts;
  } rows[] = {
      // By code: the code padded, a blank and the name, in name order.
      {"1", "", 1, {"21         Čvorak", "1          Prvi", "10         Žabac d.o.o."}},
      {"", "čvor", 1, {"2          Čvor", "21         Čvorak"}},
      {"2", "čvor", 1, {"2          Čvor", "21         Čvorak"}},
      // By name: the name alone for a code term, in the codes' numeric order.
      {"1", "", 2, {"Prvi", "Žabac d.o.o.", "Čvorak"}},
      {"",
       "ČVOR",
       2,
       {"Čvor" + std::string(76, ' ') + "2", "Čvorak" + std::string(74, ' ') + "21"}},
      {"", "", 1, {}},
      {"", "izbrisani", 1, {}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.name + "/" + std::to_string(c.order));
    std::string t1 = c.code, t2 = c.name;
    // The code term matches anywhere in the code, so "1" finds 21 as well as 1 and 10.
    auto hits = registers::kom::trazi1(k.ws, t1, t2, c.order);
    ASSERT_TRUE(hits.ok());
    std::vector<std::string> texts;
    for (const auto& h : *hits) texts.push_back(h.tekst);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(t2, data::upper_utf8(platform::trim(c.name, platform::field_padding)));
  }
}

TEST(kom_pronadji, the_type_ahead_lists_the_whole_register_by_name_as_typed) {
  partners k;
  struct row {
    const char* typed;
    std::vector<std::string> names;
    size_t chosen;
  } rows[] = {
      {"", {"Ante", "Čvor", "Žabac d.o.o."}, 0},
      {" d.o. ", {"Žabac d.o.o."}, 0},
      {"vor", {"Čvor"}, 0},
      {"VOR", {"nema pronađenih"}, 0},  // letter case counts
      {"3", {"Ante", "Čvor", "Žabac d.o.o."}, 0},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.typed);
    auto r = registers::kom::pronadji(k.ws, c.typed);
    ASSERT_TRUE(r.ok());
    std::vector<std::string> names;
    for (const auto& p : r->redovi) names.push_back(p.tekst);
    // 3 is the code of Ante, and still nothing is found: the typed text is compared with names,
    // not with codes.
    if (std::string(c.typed) == "3") {
      // Nothing in the names holds 3: nothing matches.
      EXPECT_EQ(names, std::vector<std::string>{"nema pronađenih"});
      continue;
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(r->odabran, c.chosen);
  }
  auto all = registers::kom::pronadji(k.ws, "");
  ASSERT_TRUE(all.ok());
  // Gives the index of the row with that name, and 0 when there is none, so 0 alone does not tell
  // whether the name was found.
  EXPECT_EQ(registers::kom::pocetni_red(all->redovi, "Čvor"), 1u);
  EXPECT_EQ(registers::kom::pocetni_red(all->redovi, "nitko"), 0u);
  EXPECT_EQ(all->redovi[2].skom, "10");
  auto none = registers::kom::pronadji(k.ws, "xyz");
  // The row that says nothing was found has an empty code, which tells it from a partner's row.
  EXPECT_EQ(none->redovi[0].skom, "");
}
