/*
 * Checks two trial balances that share their options and result type but order and count
 * differently. brutobilanca lists codes in ascending order with each sum before its accounts,
 * while brutobilancatovrek puts class 6 first and each sum after its accounts. The tests book a
 * ledger into a fixture, compute through gross or class_order, and compare rows, counts, unit rows
 * and the recap of classes. The accounts of level_ledger run through both, so the two ways of
 * counting can be set side by side.
 */
#include "reports/brutobilanca.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "rows.h"

using reports::balance;
using reports::code_row;
using reports_test::day;
using reports_test::fixture;
using reports_test::layout;
using reports_test::level_ledger;
using reports_test::money;
using reports_test::row_of;

namespace {

balance gross(fixture& f, const reports::options& o) {
  return reports_test::computed(reports::brutobilanca::compute, *f.ws, o);
}
balance class_order(fixture& f, const reports::options& o) {
  return reports_test::computed(reports::brutobilancatovrek::compute, *f.ws, o);
}

}  // namespace

TEST(brutobilanca, opening_balance_and_turnover_apart) {
  fixture f;
  reports_test::school(f);
  balance b = gross(f, reports::options{});

  // Only the postings of the voucher marked as opening balance.
  EXPECT_EQ(b.ukupno.sumapsd, money("1000"));
  EXPECT_EQ(b.ukupno.sumapsp, money("1000"));
  // The opening 1000 is part of this total, not an addition to it: 11111 has 1000 + 5 = 1005 in
  // debits.
  EXPECT_EQ(b.ukupno.sumad, money("2655"));
  EXPECT_EQ(b.ukupno.sumap, money("2655"));

  struct expect {
    const char* code;
    const char* od;
    const char* op;
    const char* d;
    const char* p;
    int count;  // a detailed row counts the postings on exactly its code
  };
  // Rows of up to three characters count the postings beneath them, so row 1 has three on 11111
  // and one on 12111, together 4. 1111 and 3211 are detailed rows without postings of their own:
  // their count is 0 although their amounts cover the accounts below.
  const expect rows[] = {
      {"1", "1000", "0", "1505", "300", 4},     {"111", "1000", "0", "1005", "300", 3},
      {"1111", "1000", "0", "1005", "300", 0},  {"11111", "1000", "0", "1005", "300", 3},
      {"92211", "0", "1000", "100", "1250", 3}, {"3211", "0", "0", "250", "250", 0},
  };
  for (const auto& e : rows) {
    SCOPED_TRACE(e.code);
    const code_row* r = row_of(b, e.code);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->iznosi.sumapsd, money(e.od));
    EXPECT_EQ(r->iznosi.sumapsp, money(e.op));
    EXPECT_EQ(r->iznosi.sumad, money(e.d));
    EXPECT_EQ(r->iznosi.sumap, money(e.p));
    EXPECT_EQ(r->iznosi.brost, e.count);
  }
  // Four-character codes are detailed rows here, with their unit rows.
  EXPECT_EQ(row_of(b, "3211")->razina, 4);
  ASSERT_EQ(row_of(b, "3211")->jedinice.size(), 2u);
  EXPECT_EQ(row_of(b, "3211")->jedinice[1].sifra, "J2");

  // The eight amounts: opening, turnover, total, balance on one side.
  auto g = reports::gross_of(row_of(b, "11111")->iznosi);
  // The turnover pair is the total less the opening: 1005 - 1000 = 5 in debits and 300 - 0 = 300
  // in credits.
  const char* amounts[] = {"1000", "0", "5", "300", "1005", "300"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.amounts[i], money(amounts[i])) << i;
  ASSERT_TRUE(g.debit_balance.has_value());
  EXPECT_EQ(*g.debit_balance, money("705"));
  EXPECT_FALSE(g.credit_balance.has_value());
  auto even = reports::gross_of(row_of(b, "32111")->iznosi);
  EXPECT_FALSE(even.debit_balance || even.credit_balance);

  // Recap: classes in ascending order, units without the postings that
  // have none.
  std::string classes;
  for (const auto& k : b.klase) classes += k.racun;
  EXPECT_EQ(classes, "12369");
  EXPECT_EQ(b.klase[4].iznosi.sumapsp, money("1000"));
  // The debits that carry a unit are 200 on 32111, 50 on 32112 and 500 on 63611.
  EXPECT_EQ(b.ukupno_jedinica.sumad, money("750"));

  // The closing vouchers are turnover like any other; leaving them out is
  // the selection's business.
  reports::options o;
  // The "klase 3-8" postings drop out, so 32111 loses its 200 credit, while the "rezultat" voucher
  // still counts and leaves 100 on 92212.
  o.odabir.kornezakbilanca = true;
  b = gross(f, o);
  EXPECT_EQ(row_of(b, "32111")->iznosi.sumap, money("0"));
  EXPECT_EQ(row_of(b, "92212")->iznosi.sumap, money("100"));
}

TEST(brutobilanca, abbreviated_rows_keep_own_postings_and_the_two_named_lengths) {
  fixture f;
  level_ledger(f);
  struct row {
    const char* name;
    int kornivo, kornivozbroj;
    bool skr;
    const char* rows;
  };
  // 4111 has no posting of its own and stays in the abbreviated list only as the sum length. With
  // sum level 5 it goes, while 3111 stays through its own posting. 4111234 needs kornivo 7 to get
  // a row, and 611 is too short for any abbreviated list despite its posting.
  const row cases[] = {
      {"full", 6, 1, false, "3:1 31:2 311:3 3111:4 4:1 41:2 411:3 4111:4 41112:4 6:1 61:2 611:3"},
      {"abbreviated", 6, 1, true, "3111:4 4111:4 41112:4"},
      {"abbreviated, seven characters", 7, 1, true, "3111:4 4111:4 41112:4 4111234:4"},
      {"abbreviated, sum level 5", 6, 2, true, "3111:4 41112:4"},
      {"abbreviated below four characters", 3, 1, true, ""},
      {"level 1", 1, 1, false, "3:1 4:1 6:1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports::options o;
    o.kornivo = c.kornivo;
    o.kornivozbroj = c.kornivozbroj;
    o.korskrbilanca = c.skr;
    balance b = gross(f, o);
    EXPECT_EQ(layout(b.retci), c.rows);
    // The recap depends on the level alone: it is filled even where the abbreviated list has no
    // rows.
    EXPECT_EQ(b.klase.empty(), c.kornivo == 1);
  }
  balance b = gross(f, reports::options{});
  EXPECT_EQ(row_of(b, "4111")->iznosi.brost, 0);
  EXPECT_EQ(row_of(b, "41112")->iznosi.brost, 1);
  // 4111234 begins with 41112, so its 10 joins the 20 booked here, but the count stays 1 because
  // only the account's own posting counts.
  EXPECT_EQ(row_of(b, "41112")->iznosi.sumad, money("30"));
  EXPECT_EQ(row_of(b, "411")->iznosi.brost, 2);
}

TEST(brutobilancatovrek, classes_in_their_order_and_sums_after_their_accounts) {
  fixture f;
  for (const char* a : {"3111", "6000", "6001", "6100", "400", "4000", "60", "6"})
    f.account(a, std::string("konto ") + a);
  f.book({day(2024, 1, 1), "3111", "1.00"});
  f.book({day(2024, 1, 1), "6000", "0", "2.00"});
  f.book({day(2024, 1, 1), "6001", "0", "3.00"});
  f.book({day(2024, 1, 1), "6100", "0", "4.00"});
  f.book({day(2024, 1, 1), "4000", "5.00"});
  f.book({day(2024, 1, 1), "400", "6.00"});
  // Taken although it sums to zero: its postings are not zero.
  f.book({day(2024, 1, 1), "51111", "7.00", "0", "", "J1"});
  f.book({day(2024, 1, 1), "51111", "-7.00", "0", "", "J2"});
  // Not taken: no posting with an amount.
  f.book({day(2024, 1, 1), "7000", "0", "0"});

  balance b = class_order(f, reports::options{});
  // 51111 keeps its detailed row although +7 and -7 cancel, but no sum row above it appears and
  // class 5 is missing from the recap. 400 is both a posted account and the sum over 4000, shown
  // once with 6 + 5 = 11.
  EXPECT_EQ(layout(b.retci),
            "6000:3 6001:3 600:3 60:2 6100:3 610:3 61:2 6:1 "
            "3111:3 311:3 31:2 3:1 4000:3 400:3 40:2 4:1 (51111):4");
  // Names only of the chart account of exactly the code.
  EXPECT_EQ(row_of(b, "60")->naziv, "konto 60");
  EXPECT_EQ(row_of(b, "600")->naziv, "");
  EXPECT_EQ(row_of(b, "6")->naziv, "konto 6");
  EXPECT_EQ(row_of(b, "400")->iznosi.sumad, money("11"));
  ASSERT_EQ(row_of(b, "51111")->jedinice.size(), 2u);

  std::string classes;
  for (const auto& k : b.klase) classes += k.racun;
  EXPECT_EQ(classes, "634");

  reports::options o;
  o.kornivo = 1;
  b = class_order(f, o);
  EXPECT_EQ(layout(b.retci), "6:1 3:1 4:1");
  EXPECT_TRUE(b.klase.empty());

  o.kornivo = 3;
  b = class_order(f, o);
  EXPECT_EQ(layout(b.retci), "600:3 60:2 610:3 61:2 6:1 311:3 31:2 3:1 400:3 40:2 4:1");
}

TEST(brutobilancatovrek, detailed_rows_count_every_posting_under_them) {
  fixture f;
  level_ledger(f);
  reports::options o;
  o.korminnivo = 1;
  o.kornivo = 7;
  balance b = class_order(f, o);
  EXPECT_EQ(layout(b.retci),
            "611:3 61:2 6:1 3111:4 311:3 31:2 3:1 4111234:4 41112:4 4111:4 411:3 41:2 4:1");
  // gross gives 0 for 4111 and 1 for 41112 on the same ledger. Here both count the postings on
  // 41112 and 4111234, hence 2.
  EXPECT_EQ(row_of(b, "4111")->iznosi.brost, 2);
  EXPECT_EQ(row_of(b, "41112")->iznosi.brost, 2);
  EXPECT_EQ(row_of(b, "41112")->iznosi.sumad, money("30"));
  ASSERT_EQ(row_of(b, "4111")->jedinice.size(), 1u);
  EXPECT_EQ(row_of(b, "4111")->jedinice[0].iznosi.sumad, money("30"));
}
