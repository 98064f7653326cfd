#include "ledger/karticedobavljaca.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ispis_support.h"
#include "otv_fixture.h"

using ledger_testing::day;
using ledger_testing::has_line;
using ledger_testing::html_lines;
using ledger_testing::html_rows;
using otv_testing::k;

namespace kd = ledger::karticedobavljaca;

namespace {

class kartice : public otv_testing::knjiga {
 public:
  kartice() {
    komitent("7", "Sedmi");
    komitent("12", "Dvanaesti");
    komitent("9", "Ana");
    komitent("6", "Šesti");
    ws().settings.korkomidatod = day(2019, 2, 1);
    ws().settings.korkomidatdo = day(2019, 12, 31);
    ws().settings.korime1 = "Škola";
    knjizi({
        // 7: a supplier invoice partly paid, a payment, class 1 too.
        {.racun = "2200", .p = "1000", .veza = 5, .skom = "7", .datum = day(2019, 3, 1)},
        {.racun = "2200", .d = "1000", .veza = 5, .skom = "7", .datum = day(2019, 3, 10)},
        {.racun = "2200", .p = "400", .veza = 6, .skom = "7", .datum = day(2019, 4, 1)},
        {.racun = "1200", .d = "50", .skom = "7", .datum = day(2019, 5, 1)},
        // Before the period: on no card.
        {.racun = "2200", .p = "77", .skom = "7", .datum = day(2019, 1, 5)},
        // 12: class 1 only; 9: class 6 only; 6: class 2.
        {.racun = "1200", .d = "300", .veza = 1, .skom = "12", .datum = day(2019, 6, 1)},
        {.racun = "1200", .p = "100", .veza = 1, .skom = "12", .datum = day(2019, 6, 9)},
        {.racun = "6610", .p = "20", .skom = "9", .datum = day(2019, 6, 1)},
        {.racun = "2400", .p = "15", .skom = "6", .datum = day(2019, 7, 1)},
        // A code the register lacks.
        {.racun = "2200", .p = "5", .skom = "99", .datum = day(2019, 7, 1)},
    });
  }

  kd::popis list(int kork3, bool samo_otvorene = false, int order = 1) {
    ws().settings.kork3 = platform::decimal(kork3);
    ws().settings.korkomikartsamootv = samo_otvorene;
    ws().settings.korpork3 = platform::decimal(order);
    auto p = kd::dalje(ws());
    EXPECT_TRUE(p.ok()) << p.error().describe();
    return p.ok() ? std::move(*p) : kd::popis{};
  }
};

std::string codes(const kd::popis& p) {
  std::string out;
  for (const auto& r : p.redovi) out += r.skom + (r.dali ? " " : "- ");
  return out;
}

// The last cell of a card's totals row ("@8\t1.000,00\t...").
std::vector<std::string> card_totals(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows)
    if (r.rfind("@8\t", 0) == 0) {
      std::vector<std::string> cells;
      std::stringstream in(r);
      for (std::string c; std::getline(in, c, '\t');) cells.push_back(c);
      out.push_back(cells.size() > 3 ? cells[3] : r);
    }
  return out;
}

}  // namespace

// The class choices, the three orders, and partners the register lacks.
TEST(karticedobavljaca, the_list_takes_the_classes_and_orders_chosen) {
  kartice b;
  struct slucaj {
    int kork3, order;
    const char* popis;
  } slucajevi[] = {
      {1, 1, "12 6 7 "},   {2, 1, "6 7 "}, {3, 1, "12 7 "},
      {4, 2, "6 7 9 12 "}, {5, 1, "9 "},   {4, 3, "9 12 7 6 "},
  };
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(std::to_string(c.kork3) + "/" + std::to_string(c.order));
    EXPECT_EQ(codes(b.list(c.kork3, false, c.order)), c.popis);
  }
  // "sve klase" with only open items: classes 1, 2 and 9; class 6 never.
  EXPECT_EQ(codes(b.list(4, true, 2)), "6 7 12 ");
  EXPECT_EQ(codes(b.list(5, true)), "");
  EXPECT_EQ(b.ws().settings.kordatdo, day(2019, 12, 31));
}

// Without the switch each card's last balance is its recapitulation line;
// the page breaks stand between cards only.
TEST(karticedobavljaca, cards_and_their_recapitulation_agree) {
  kartice b;
  auto p = b.list(1, false, 2);
  ASSERT_EQ(codes(p), "6 7 12 ");
  b.ws().settings.korkominovastranica = true;
  auto cards = kd::pisi(b.ws(), p);
  ASSERT_TRUE(cards.ok()) << cards.error().describe();
  EXPECT_EQ(b.ws().settings.korexcel, "komitenti.html");
  const auto lines = html_lines(*cards);
  const auto rows = html_rows(lines);
  EXPECT_EQ(card_totals(rows), (std::vector<std::string>{"-15,00", "-350,00", "200,00"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BREAK"), 2);
  EXPECT_NE(lines.back(), "BREAK");
  EXPECT_TRUE(has_line(lines, "TEXT\t7 - Sedmi"));
  // The invoice's row: its number column, book, balance.
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const std::string& r) {
                           return r.rfind("1\t01.03.2019\t2200\t", 0) == 0 &&
                                  r.find("\t5\t1\t") != std::string::npos;
                         }),
            rows.end());

  auto recap = kd::rekapitulacija(b.ws(), p);
  ASSERT_TRUE(recap.ok()) << recap.error().describe();
  const auto recap_rows = html_rows(html_lines(*recap));
  EXPECT_EQ(recap_rows, (std::vector<std::string>{"redni broj\tšifra\tkomitent\tsaldo",
                                                  "1\t6\tŠesti\t-15,00", "2\t7\tSedmi\t-350,00",
                                                  "3\t12\tDvanaesti\t200,00", "@3\t-165,00"}));
  EXPECT_TRUE(ledger_testing::chromium_loads(*cards));
  EXPECT_TRUE(ledger_testing::chromium_loads(*recap));

  // Unticked rows get no card; without the tick no page breaks.
  p.redovi[0].dali = false;
  b.ws().settings.korkominovastranica = false;
  auto fewer = kd::pisi(b.ws(), p);
  ASSERT_TRUE(fewer.ok());
  const auto fewer_lines = html_lines(*fewer);
  EXPECT_EQ(card_totals(html_rows(fewer_lines)), (std::vector<std::string>{"-350,00", "200,00"}));
  EXPECT_EQ(std::count(fewer_lines.begin(), fewer_lines.end(), "BREAK"), 0);
}

// With "samo otvorene stavke" the cards hold only open items, as letters
// with the letterhead; the recapitulation still sums every posting.
TEST(karticedobavljaca, only_open_items_make_statements) {
  kartice b;
  auto p = b.list(2, true, 2);
  ASSERT_EQ(codes(p), "6 7 ");
  auto cards = kd::pisi(b.ws(), p);
  ASSERT_TRUE(cards.ok()) << cards.error().describe();
  const auto lines = html_lines(*cards);
  EXPECT_TRUE(has_line(lines, "TEXT\tISPIS OTVORENIH STAVKI 01.02.2019 - 31.12.2019"));
  // 7: the paid invoice 5 is gone, invoice 6 stays open.
  EXPECT_EQ(card_totals(html_rows(lines)), (std::vector<std::string>{"-15,00", "-400,00"}));
  auto recap = kd::rekapitulacija(b.ws(), p);
  ASSERT_TRUE(recap.ok());
  EXPECT_TRUE(has_line(html_rows(html_lines(*recap)), "2\t7\tSedmi\t-400,00"));
}
