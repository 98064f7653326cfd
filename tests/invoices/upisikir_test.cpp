/*
 * Runs two calculations on amounts held in memory. kir_stavke_upisa turns a charge, a subsidy, the
 * subsidy's name, a description and a quantity into one or two invoice lines, or refuses the
 * input. kir_dospjeli_dug sums debit minus credit over the postings that count on a date; each
 * posting is tried alone and then all go in together, so a broken rule shows up under its case
 * name.
 */
#include "invoices/upisikir.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"

using invoices_testing::amount;
using invoices_testing::day;

TEST(upisikir, the_charge_and_its_subsidy_become_item_lines) {
  auto bez =
      invoices::kir_stavke_upisa(amount("100.00"), amount("0"), "", "Prehrana 3/2019", amount("3"));
  ASSERT_TRUE(bez.ok());
  ASSERT_EQ(bez->size(), 1u);
  const auto& l = (*bez)[0];
  EXPECT_EQ(l.rb, 1);
  EXPECT_EQ(l.naziv, "Prehrana 3/2019");
  EXPECT_EQ(l.jmj, "kom");
  EXPECT_EQ(l.kol, amount("3"));
  EXPECT_EQ(l.cijenabp, amount("33.33"));
  EXPECT_EQ(l.cijena, amount("33.33"));
  // The line charges the whole amount, not the rounded price times three.
  EXPECT_EQ(l.zanaplatu, amount("100.00"));

  // The subsidy comes off before the price is worked out: 100.00 - 20.00 = 80.00 over 4 pieces is
  // 20.00 each. It then gets its own line with quantity 1, so both lines still add up to 100.00.
  // An empty name becomes "subvencija".
  auto sa =
      invoices::kir_stavke_upisa(amount("100.00"), amount("20.00"), "", "Prehrana", amount("4"));
  ASSERT_TRUE(sa.ok());
  ASSERT_EQ(sa->size(), 2u);
  EXPECT_EQ((*sa)[0].cijenabp, amount("20.00"));
  EXPECT_EQ((*sa)[0].zanaplatu, amount("80.00"));
  EXPECT_EQ((*sa)[1].rb, 2);
  EXPECT_EQ((*sa)[1].naziv, "subvencija");
  EXPECT_EQ((*sa)[1].kol, amount("1"));
  EXPECT_EQ((*sa)[1].cijenabp, amount("20.00"));
  EXPECT_EQ((*sa)[1].zanaplatu, amount("20.00"));
  auto imenovana = invoices::kir_stavke_upisa(amount("100.00"), amount("20.00"), "Grad Zagreb", "x",
                                              amount("1"));
  ASSERT_TRUE(imenovana.ok());
  EXPECT_EQ((*imenovana)[1].naziv, "Grad Zagreb");

  // No unit price exists for a quantity of zero, so the call must return an error and no lines.
  auto nula = invoices::kir_stavke_upisa(amount("100.00"), amount("0"), "", "x", amount("0"));
  ASSERT_FALSE(nula.ok());
  EXPECT_EQ(nula.error().kind(), platform::error_kind::invalid_input);
}

// Due dates before, on and after the invoice date of 15.3.2019, postings
// after it, and the accounts the debt leaves out.
TEST(upisikir, the_overdue_debt_counts_what_fell_due_by_the_invoice_date) {
  const platform::date na = day(2019, 3, 15);
  struct slucaj {
    const char* ime;
    invoices::kir_stavka_duga s;
    bool broji;
  };
  const std::vector<slucaj> slucajevi{
      {"due before", {"1200", day(2019, 2, 1), day(2019, 3, 1), amount("100.00"), {}}, true},
      {"due on the day", {"1200", day(2019, 2, 1), day(2019, 3, 15), amount("40.00"), {}}, true},
      {"due after", {"1200", day(2019, 3, 1), day(2019, 3, 16), amount("1000.00"), {}}, false},
      {"no invoice, no due date",
       {"1210", day(2019, 1, 5), {}, amount("7.00"), amount("2.00")},
       true},
      {"payment counts as credit", {"1200", day(2019, 3, 10), {}, {}, amount("30.00")}, true},
      {"posted after the invoice date",
       {"1200", day(2019, 3, 16), {}, amount("500.00"), {}},
       false},
      {"account 129", {"1290", day(2019, 2, 1), {}, amount("800.00"), {}}, false},
      {"account not of class 1", {"2200", day(2019, 2, 1), {}, amount("900.00"), {}}, false},
  };
  std::vector<invoices::kir_stavka_duga> sve;
  platform::decimal ocekivano;
  for (const slucaj& c : slucajevi) {
    const platform::decimal sam = invoices::kir_dospjeli_dug({&c.s, 1}, na);
    // A lone payment must give 0 - 30.00 = -30.00: the debt is not cut off at zero.
    EXPECT_EQ(sam, c.broji ? c.s.duguje - c.s.potrazuje : platform::decimal()) << c.ime;
    sve.push_back(c.s);
    if (c.broji) ocekivano += c.s.duguje - c.s.potrazuje;
  }
  EXPECT_EQ(invoices::kir_dospjeli_dug(sve, na), ocekivano);
  // 100.00 + 40.00 + (7.00 - 2.00) - 30.00, a fixed figure that also checks the flags in the table
  // above.
  EXPECT_EQ(ocekivano, amount("115.00"));
}
