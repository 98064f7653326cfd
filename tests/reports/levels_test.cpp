#include "reports/levels.h"

#include <gtest/gtest.h>

#include "data/fork_join.h"
#include "fixture.h"
#include "ledger_journal.h"

using reports_test::fixture;

namespace {

// Every code with its sums and marks, a line each, in the order given.
std::vector<std::string> described(reports::posting_totals& t,
                                   const std::vector<reports::code_total>& codes) {
  std::vector<std::string> out;
  for (const auto& c : codes) {
    const reports::figures f = t.value(c.s);
    out.push_back(std::string(c.code) + " " + f.sumad.to_string() + " " + f.sumap.to_string() +
                  " " + f.sumapsd.to_string() + " " + f.sumapsp.to_string() + " " +
                  std::to_string(f.brost) + " " + std::to_string(c.exact) +
                  (c.account ? " a" : "") + (c.taken ? " t" : "") + (c.s.nonzero ? " *" : ""));
  }
  return out;
}

}  // namespace

TEST(levels, codes_of_a_large_chart_are_the_same_on_the_pool_as_on_one_thread) {
  // Thousands of accounts of every class, some extended by longer ones: the
  // classes' codes are made side by side and must come out as on one
  // thread, in print order, each once, with the same sums.
  fixture f;
  ASSERT_TRUE(reports_ledger::generate(*f.ws, {6000, 2500, 5, 20, 80}).ok());
  auto check = [&](const char* what) {
    auto t = reports::total_postings(*f.ws, {}, {true, true, true, 1});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    const reports::line_span accounts(t->accounts().data(), t->accounts().size());
    ASSERT_GT(accounts.size(), 2000u);
    for (int level : {4, 5, 8}) {
      const auto one = described(*t, reports::codes_of(*t, accounts, level));
      // Every class is there, once, and the codes are in print order.
      int classes = 0;
      auto code = [&](size_t i) { return one[i].substr(0, one[i].find(' ') + 1); };
      for (size_t i = 0; i < one.size(); ++i) {
        if (code(i).size() == 2) ++classes;
        if (i > 0) {
          EXPECT_LT(code(i - 1), code(i)) << what << " level " << level;
        }
      }
      EXPECT_EQ(classes, 10);
      for (size_t shares : {2u, 4u, 8u}) {
        SCOPED_TRACE(std::string(what) + " level " + std::to_string(level) + " shares " +
                     std::to_string(shares));
        data::fork_join pool(shares);
        EXPECT_EQ(described(*t, reports::codes_of(*t, accounts, level, &pool)), one);
      }
    }
  };
  check("whole units");
  // An amount with more decimals than its field: its exact part is carried
  // into every code over the account.
  auto promet = f.ws->tables.promet().table();
  auto r = promet->read(11);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r->set_raw("duguje", "        10.0051").ok());
  ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  check("an unusual amount");
}
