#include "invoices/statements/iis.h"

#include <gtest/gtest.h>

#include "fixture.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;

namespace {

std::string rows_of(const invoices::iis_kupaca& s) {
  std::string out;
  for (const auto& r : s.redovi)
    out += r.ime + "|" + r.iznos.to_string(2) + "|" + (r.dali ? "x" : "-") + "\n";
  return out;
}

}  // namespace

// The customers of the statements: customer accounts only (class 1 but not
// 129), the postings up to the statement date, partners of the register
// only, the balance exact whatever its size, ordered by the code's number,
// ticked from the least balance on.
TEST(iis, the_customers_are_chosen_by_their_balance_on_customer_accounts) {
  knjige b;
  b.partner("10", "Deseti");
  b.partner("9", "Deveti");
  b.partner("2", "Drugi");
  b.partner("3", "Samo 129");
  b.partner("4", "Bez knjiženja");
  b.partner("5", "Kasni");
  const platform::date before = day(2019, 6, 30), after = day(2019, 7, 1);
  // 1.234.567,89 in three postings, one of them a credit.
  b.posting({.racun = "1200", .duguje = "1000000.00", .datum = before, .skom = "10"});
  b.posting({.racun = "1211", .duguje = "300000.00", .datum = before, .skom = "10"});
  b.posting({.racun = "1200", .potrazuje = "65432.11", .datum = before, .skom = "10"});
  // 129 and other classes are not customer accounts.
  b.posting({.racun = "1291", .duguje = "5000.00", .datum = before, .skom = "10"});
  b.posting({.racun = "2200", .duguje = "5000.00", .datum = before, .skom = "10"});
  b.posting({.racun = "1200", .duguje = "399.99", .datum = before, .skom = "9"});
  // A posting without a date counts; one after the statement date does not.
  b.posting({.racun = "1200", .duguje = "500.00", .datum = {}, .skom = "2"});
  b.posting({.racun = "1200", .duguje = "700.00", .datum = after, .skom = "2"});
  b.posting({.racun = "1290", .duguje = "900.00", .datum = before, .skom = "3"});
  // After the date only: a row with a balance of 0.
  b.posting({.racun = "1200", .duguje = "800.00", .datum = after, .skom = "5"});
  // A code the register lacks.
  b.posting({.racun = "1200", .duguje = "800.00", .datum = before, .skom = "77"});
  b.ws().settings.kordatdo = before;
  b.ws().settings.koropominiz = amount("400");
  auto s = invoices::iis_za_kupce(b.ws());
  ASSERT_TRUE(s.ok()) << s.error().describe();
  EXPECT_EQ(rows_of(*s),
            "2 Drugi|500.00|x\n"
            "5 Kasni|0.00|-\n"
            "9 Deveti|399.99|-\n"
            "10 Deseti|1234567.89|x\n");
  EXPECT_EQ(s->redovi[s->tekuci].skom, "2");
  EXPECT_EQ(b.ws().settings.kordatdo, before);
}

// An empty statement date becomes 31.12.9999 and stays so; with no row
// ticked the first row is the current one.
TEST(iis, an_empty_statement_date_takes_every_posting) {
  knjige b;
  b.partner("1", "Prvi");
  b.partner("2", "Drugi");
  b.posting({.racun = "1200", .duguje = "100.00", .datum = day(2019, 12, 31), .skom = "2"});
  b.posting({.racun = "1200", .duguje = "50.00", .datum = day(2019, 1, 2), .skom = "1"});
  b.ws().settings.kordatdo = {};
  b.ws().settings.koropominiz = amount("1000");
  auto s = invoices::iis_za_kupce(b.ws());
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(rows_of(*s), "1 Prvi|50.00|-\n2 Drugi|100.00|-\n");
  EXPECT_EQ(s->tekuci, 0u);
  EXPECT_EQ(b.ws().settings.kordatdo, day(9999, 12, 31));
}
