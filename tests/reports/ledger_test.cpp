// Our trial balance beside Ledger's (Debian's `ledger`, a double-entry
// accounting program of its own): the same generated postings, written
// once to the postings table and once as a Ledger journal, must give the
// same balance for every account and every prefix of one.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "fixture.h"
#include "ledger_journal.h"
#include "reports/bilanca.h"
#include "support/run.h"

using reports_test::day;
using reports_test::fixture;

namespace {

const char* const ledger_program = "/usr/bin/ledger";

std::map<std::string, platform::decimal> ledger_balances(const std::string& journal,
                                                         const std::vector<std::string>& extra) {
  std::vector<std::string> args{
      ledger_program, "-f",
      journal,        "bal",
      "-E",           "--no-total",
      "--format",     "%(partial_account)\t%(account)\t%(display_total)\n"};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = testing_support::run(args);
  EXPECT_EQ(r.code, 0) << "ledger failed";
  bool ok = false;
  auto out = reports_ledger::parse_balances(r.out, &ok);
  EXPECT_TRUE(ok) << r.out;
  return out;
}

}  // namespace

TEST(ledger_program, every_level_of_the_trial_balance_agrees_with_ledger) {
  ASSERT_TRUE(platform::default_env().exists(ledger_program))
      << "Debian's ledger is needed (scripts/deps.sh)";
  fixture f;
  ASSERT_TRUE(reports_ledger::generate(*f.ws, {800, 70, 7, 5, 20}).ok());
  const std::string journal = f.dir.file("promet.ledger");
  ASSERT_TRUE(reports_ledger::write_journal(*f.ws, journal).ok());

  // A day that has postings: that of the first voucher.
  auto first = f.ws->tables.promet().table()->read(1);
  ASSERT_TRUE(first.ok());
  const platform::date one_day = first->day("datum");
  auto ledger_date = [](platform::date d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year(), d.month(), d.day());
    return std::string(buf);
  };

  struct row {
    const char* name;
    platform::date datod, datdo;
    std::vector<std::string> ledger_args;  // Ledger's end date is the day after
  };
  const row cases[] = {
      {"the whole year", {}, {}, {}},
      {"the second quarter",
       day(2024, 4, 1),
       day(2024, 6, 30),
       {"-b", "2024/04/01", "-e", "2024/07/01"}},
      {"the day of the opening balance",
       one_day,
       one_day,
       {"-b", ledger_date(one_day), "-e", ledger_date(one_day.plus_days(1))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto theirs = ledger_balances(journal, c.ledger_args);
    ASSERT_FALSE(theirs.empty());

    // Every prefix gets a row: the sum level above the longest account,
    // four-character codes as sum rows.
    reports::options o;
    o.kornivo = 10;
    o.kornivozbroj = 5;
    o.korminnivo = 1;
    o.odabir.datod = c.datod;
    o.odabir.datdo = c.datdo;
    auto b = reports::bilanca::compute(*f.ws, o);
    ASSERT_TRUE(b.ok()) << b.error().describe();
    std::map<std::string, platform::decimal> ours;
    for (const auto& r : b->retci) ours[r.racun] = r.iznosi.saldo();

    EXPECT_EQ(ours.size(), theirs.size());
    for (const auto& [code, saldo] : theirs) {
      SCOPED_TRACE(code);
      auto it = ours.find(code);
      ASSERT_NE(it, ours.end());
      EXPECT_EQ(it->second, saldo) << it->second.to_string(2) << " against " << saldo.to_string(2);
    }
    // Balanced vouchers: debit total equals credit total.
    EXPECT_EQ(b->ukupno.sumad, b->ukupno.sumap);
    EXPECT_FALSE(b->ukupno.sumad.is_zero());
    platform::decimal classes;
    for (const auto& k : b->klase) classes += k.iznosi.saldo();
    EXPECT_TRUE(classes.is_zero());
  }
}

TEST(ledger_program, the_journal_names_every_level_of_an_account) {
  EXPECT_EQ(reports_ledger::ledger_name("41112"), "4:41:411:4111:41112");
  bool ok = false;
  auto m = reports_ledger::parse_balances(
      "4\t4\t10\n"
      "22:220\t2:22:220\t-23.4\n"
      "3:31:311\t3:31:311\t1234567.89\n",
      &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m.size(), 6u);
  EXPECT_EQ(m["22"], reports_test::money("-23.4"));
  EXPECT_EQ(m["220"], reports_test::money("-23.40"));
  EXPECT_EQ(m["3"], reports_test::money("1234567.89"));
  EXPECT_EQ(m.count("2"), 0u);
}
