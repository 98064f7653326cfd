#include "ledger/poredak.h"

#include <gtest/gtest.h>

#include "fixture.h"

using ledger_testing::day;

TEST(poredak, each_of_the_twelve_orders_with_its_running_balance) {
  ledger_testing::book b;
  auto v = b.voucher(1, 1);
  // The four lines, one per row: account, debit, credit, date, unit,
  // partner, document, position and the invoice links.
  const ledger_testing::line lines[] = {
      {.racun = "4000",
       .duguje = "100",
       .datum = day(2019, 3, 5),
       .soje = "2",
       .skom = "10",
       .naziv = "B",
       .pozicija = "P2",
       .ufaifa = 7},
      {.racun = "2300",
       .potrazuje = "60",
       .datum = day(2019, 3, 1),
       .soje = "1",
       .skom = "2",
       .naziv = "A",
       .pozicija = "P1",
       .ufaifa = 3},
      {.racun = "4000",
       .duguje = "30",
       .datum = day(2019, 3, 5),
       .soje = "1",
       .skom = "10",
       .naziv = "A",
       .pozicija = "P2",
       .ufaifa = 7},
      {.racun = "1200",
       .potrazuje = "70",
       .datum = day(2019, 3, 3),
       .soje = "2",
       .skom = "2",
       .naziv = "B",
       .pozicija = "P1",
       .ifaufa = 5},
  };
  std::vector<uint32_t> recnos;
  for (const auto& l : lines) recnos.push_back(b.posting(v.codedok, l));
  const uint32_t r1 = recnos[0], r2 = recnos[1], r3 = recnos[2], r4 = recnos[3];
  // A deleted line and another voucher's line take no part.
  uint32_t gone = b.posting(v.codedok, {.racun = "9999", .duguje = "1000"});
  ASSERT_TRUE(ledger::remove_posting(b.ws(), gone).ok());
  b.posting("DRUGA", {.racun = "4000", .duguje = "5"});

  struct row {
    int order;
    std::vector<uint32_t> lines;
    std::vector<const char*> balances;
    const char* first_caption;
  } rows[] = {
      {0, {r1, r2, r3, r4}, {"0", "0", "0", "0"}, ""},
      {1, {r1, r2, r3, r4}, {"100", "40", "70", "0"}, ""},
      {2, {r4, r2, r1, r3}, {"-70", "-60", "130", "130"}, "saldo konta 1200"},
      {3, {r2, r3, r1, r4}, {"-30", "-30", "30", "30"}, "saldo jedinice 1"},
      // Partner codes in numeric order: 2 before 10.
      {4, {r2, r4, r1, r3}, {"-130", "-130", "130", "130"}, "saldo komitenta 2"},
      {5, {r2, r3, r1, r4}, {"-30", "-30", "30", "30"}, "saldo naziva A"},
      // Lines of one date share the balance of the day, also the one shown
      // first of them.
      {6, {r2, r4, r1, r3}, {"-60", "-130", "0", "0"}, "saldo 01.03.2019"},
      {7, {r4, r2, r1, r3}, {"-70", "-60", "130", "130"}, "saldo ufe 0"},
      {8, {r1, r2, r3, r4}, {"70", "70", "70", "-70"}, "saldo ife 0"},
      {9, {r2, r4, r3, r1}, {"-130", "-130", "-100", "0"}, ""},
      {10, {r1, r3, r2, r4}, {"130", "130", "70", "0"}, ""},
      {11, {r2, r4, r1, r3}, {"-130", "-130", "130", "130"}, "saldo pozicije P1"},
      {12, {r1, r2, r3, r4}, {"100", "40", "70", "0"}, ""},
  };
  ASSERT_EQ(ledger::arporedak().size(), 12u);
  for (const auto& c : rows) {
    SCOPED_TRACE(c.order == 0 ? std::string("record order") : ledger::arporedak()[c.order - 1]);
    auto got = ledger::poredak(b.ws(), v.codedok, false, c.order);
    ASSERT_TRUE(got.ok()) << got.error().describe();
    ASSERT_EQ(got->size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i + 1));
      EXPECT_EQ((*got)[i].stavka.recno, c.lines[i]);
      EXPECT_EQ((*got)[i].saldo, *platform::decimal::parse(c.balances[i]));
    }
    EXPECT_EQ(got->front().natpis, c.first_caption);
  }
  // Order 1 gave the lines without a key 1, 2, 3, 4 in record order.
  auto t = b.ws().tables.get("promet");
  EXPECT_EQ(t->read(r1)->number("erbe"), platform::decimal(1));
  EXPECT_EQ(t->read(r4)->number("erbe"), platform::decimal(4));
}

TEST(poredak, a_locked_voucher_is_shown_in_order_one_without_being_written) {
  ledger_testing::book b;
  auto v = b.voucher(1, 1);
  uint32_t r1 = b.posting(v.codedok, {.racun = "4000", .duguje = "1", .erbe = "2"});
  uint32_t r2 = b.posting(v.codedok, {.racun = "4000", .duguje = "2"});
  uint32_t r3 = b.posting(v.codedok, {.racun = "4000", .duguje = "3", .erbe = "1"});
  auto got = ledger::poredak(b.ws(), v.codedok, true, 1);
  ASSERT_TRUE(got.ok());
  // The line without a key is numbered 1 for showing; it shares 1 with r3,
  // and equal keys stand in record order: r2, r3, r1.
  ASSERT_EQ(got->size(), 3u);
  EXPECT_EQ((*got)[0].stavka.recno, r2);
  EXPECT_EQ((*got)[1].stavka.recno, r3);
  EXPECT_EQ((*got)[2].stavka.recno, r1);
  EXPECT_EQ((*got)[2].saldo, platform::decimal(6));
  EXPECT_TRUE(b.ws().tables.get("promet")->read(r2)->number("erbe").is_zero());
}
