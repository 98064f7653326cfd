/*
 * Runs the row operations on an expense table opened through plan::fajli: amounts, totals, removal
 * and accounts typed as new lines. The last test edits cells of the plan list itself and needs no
 * such table. Rows are looked up by account, and outcomes are read back from the totals, the live
 * rows and the stored records.
 */
#include "plan/redovi.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using plan_testing::knjiga;
using plan_testing::redovi;
using platform::decimal;
using M = std::map<std::string, std::string>;

// Level 3 cuts the accounts to 311, 321 and 422, so the table starts with three rows. Only 422 is
// itself an account, which is where its name "Oprema" comes from.
struct otvoren : knjiga {
  otvoren() {
    konto("3111", "Plaće");
    konto("3211", "Putovanja");
    konto("4221", "Uredska oprema");
    konto("422", "Oprema");
    auto z = zapis(plan("plan", 3));
    auto o = plan::fajli(*ws, z.codefpl, z.pozicija, z.razina);
    EXPECT_TRUE(o.ok());
    t = o->rashodi;
  }
  // Searches live rows only, so a removed row is not found. Records count from 1, which leaves 0
  // free to mean no match.
  uint32_t red(const std::string& racun) {
    auto rows = plan::zivi_redovi(*t);
    for (uint32_t n : *rows)
      if (t->read(n)->text("racun") == racun) return n;
    return 0;
  }
  std::shared_ptr<platform::dbf::table> t;
};

TEST(redovi, totals_removals_and_rows_without_amounts) {
  otvoren k;
  ASSERT_TRUE(plan::upisi_iznos(*k.t, k.red("311"), 1, decimal(100)).ok());
  ASSERT_TRUE(plan::upisi_iznos(*k.t, k.red("311"), 12, decimal(-100)).ok());
  ASSERT_TRUE(plan::upisi_iznos(*k.t, k.red("321"), 3, *decimal::parse("12.50")).ok());
  ASSERT_TRUE(plan::upisi_iznos(*k.t, k.red("422"), 9, decimal(1000)).ok());
  auto z = plan::zbrojevi(*k.t);
  ASSERT_TRUE(z.ok());
  // Index i holds source i + 1, and index 12 holds the sum of all twelve: 100 + 12.50 + 1000 - 100
  // = 1012.50.
  EXPECT_EQ((*z)[0], decimal(100));
  EXPECT_EQ((*z)[2], *decimal::parse("12.5"));
  EXPECT_EQ((*z)[8], decimal(1000));
  EXPECT_EQ((*z)[11], decimal(-100));
  EXPECT_EQ((*z)[12], *decimal::parse("1012.5"));

  // A removed row leaves the totals; the +100/−100 row counts as without
  // amounts and goes with the empty new row.
  EXPECT_EQ(plan::pitanje_brisanja_reda(*k.t, k.red("422")), "Zaista želite poništiti Oprema ?");
  ASSERT_TRUE(plan::brisi_red(*k.t, k.red("422")).ok());
  z = plan::zbrojevi(*k.t);
  EXPECT_EQ((*z)[12], *decimal::parse("12.5"));
  auto novi = plan::novi_red(*k.t);
  ASSERT_TRUE(novi.ok());
  EXPECT_EQ(plan::pitanje_brisanja_reda(*k.t, *novi), "Zaista želite poništiti  ?");
  auto n = plan::brisi_bez_prometa(*k.t);
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(*n, 2u);
  EXPECT_EQ(redovi(*k.t), (M{{"321", "12.5"}}));
  EXPECT_EQ(k.t->count(), 4u);  // marks, not deletions
}

TEST(redovi, the_new_account_line) {
  otvoren k;
  // Removed first, so that the " 321" case below has a row to bring back.
  ASSERT_TRUE(plan::brisi_red(*k.t, k.red("321")).ok());
  struct slucaj {
    const char* racun;
    plan::novi_racun_ishod ishod;
  } slucajevi[] = {
      {"  ", plan::novi_racun_ishod::odbijen},
      {"12345678", plan::novi_racun_ishod::predug},
      {" 321", plan::novi_racun_ishod::vracen},  // brought back
      {"3111", plan::novi_racun_ishod::u_kontnom},
      {"0311", plan::novi_racun_ishod::vracen},  // 311 read as a number
      {"3299", plan::novi_racun_ishod::dodan},
  };
  // The cases share one table and run in order, so each sees the rows left by those before it.
  for (const auto& s : slucajevi) {
    auto got = plan::novi_racun(*k.ws, *k.t, s.racun, "Novi konto");
    ASSERT_TRUE(got.ok()) << s.racun;
    EXPECT_EQ(*got, s.ishod) << s.racun;
  }
  // One row for 311 shows that "0311" matched the live row and added none; "3111", already in the
  // chart, added none either.
  EXPECT_EQ(redovi(*k.t), (M{{"311", "0"}, {"321", "0"}, {"3299", "0"}, {"422", "0"}}));
  auto r = k.t->read(k.red("3299"));
  EXPECT_EQ(r->text("imerac"), "Novi konto");
  EXPECT_EQ(r->text("codepro").size(), 8u);
  auto kpl = k.ws->tables.get("kpl");
  // An added account also goes into the chart, as its last record.
  EXPECT_EQ(kpl->read(kpl->count())->text("racun"), "3299");
}

TEST(planovi, cells_typed_in_the_list) {
  knjiga k;
  uint32_t p = k.plan("plan");
  ASSERT_TRUE(plan::uredi_plan(*k.ws, p, "razina", "4").ok());
  ASSERT_TRUE(plan::uredi_plan(*k.ws, p, "pozicija", "P7").ok());
  ASSERT_TRUE(plan::uredi_plan(*k.ws, p, "datum", "3.4.2019").ok());
  // A refused level leaves the stored one alone: razina is still 4 below.
  for (const char* bad : {"x", "-1", "2.5"}) {
    auto st = plan::uredi_plan(*k.ws, p, "razina", bad);
    EXPECT_EQ(st.kind(), platform::error_kind::invalid_input) << bad;
  }
  EXPECT_FALSE(plan::uredi_plan(*k.ws, p, "datum", "31.2.2019").ok());
  auto z = k.zapis(p);
  EXPECT_EQ(z.razina, 4);
  EXPECT_EQ(z.pozicija, "P7");
  EXPECT_EQ(k.ws->tables.get("fpl")->read(p)->day("datum"), *platform::date::from_ymd(2019, 4, 3));
}

}  // namespace
