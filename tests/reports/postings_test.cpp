#include "reports/postings.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "ledger_journal.h"

using reports_test::fixture;

namespace {

// Every line of the totals as text: position, account, code and figures.
std::vector<std::string> lines(const reports::posting_totals& t) {
  std::vector<std::string> out;
  auto add = [&](const char* kind, const reports::posting_totals::line& ln) {
    reports::figures f = t.value(ln.s);
    out.push_back(std::string(kind) + " " + std::string(ln.pozicija) + "/" + std::string(ln.racun) +
                  "/" + std::string(ln.sifra) + " " + f.sumad.to_string() + " " +
                  f.sumap.to_string() + " " + f.sumapsd.to_string() + " " + f.sumapsp.to_string() +
                  " " + std::to_string(f.brost) + (ln.s.nonzero ? " *" : ""));
  };
  for (const auto& ln : t.accounts()) add("a", ln);
  for (const auto& ln : t.by_unit()) add("u", ln);
  for (const auto& ln : t.by_partner()) add("p", ln);
  for (const auto& ln : t.units()) add("j", ln);
  add("all", {{}, {}, {}, 0, t.all()});
  return out;
}

}  // namespace

TEST(posting_pass, records_shared_among_threads_give_the_same_sums) {
  fixture f;
  ASSERT_TRUE(reports_ledger::generate(*f.ws, {3000, 50, 11, 6, 30}).ok());
  // Amounts another program wrote with more decimals than the field has.
  auto promet = f.ws->tables.promet().table();
  for (uint32_t recno : {7u, 1500u, 2999u}) {
    auto r = promet->read(recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_raw("potrazuje", "        12.3456").ok());
    ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  }
  reports::selection s;
  s.pozicije = reports::choice::all();
  std::vector<std::string> one;
  for (int threads : {1, 2, 5, 16}) {
    SCOPED_TRACE(threads);
    auto t = reports::total_postings(*f.ws, s, {true, true, true, threads});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    if (threads == 1) {
      one = lines(*t);
      EXPECT_GT(one.size(), 300u);
      // The exact amounts are in: three times 12,3456 leaves 0,0068 in the
      // last two of four decimals of the credit total.
      const std::string credit = t->value(t->all()).sumap.to_string();
      ASSERT_GT(credit.size(), 5u);
      EXPECT_EQ(credit.substr(credit.size() - 5), credit.substr(credit.size() - 5, 3) + "68")
          << credit;
      EXPECT_EQ(credit[credit.size() - 5], '.') << credit;
    } else {
      EXPECT_EQ(lines(*t), one);
    }
  }

  // A damaged amount: the first one of the table is named, however the
  // records were shared out.
  for (uint32_t recno : {2400u, 600u}) {
    auto r = promet->read(recno);
    ASSERT_TRUE(r->set_raw("duguje", "       1x.00").ok());
    ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  }
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    auto t = reports::total_postings(*f.ws, s, {true, true, false, threads});
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error().kind(), platform::error_kind::damaged);
    EXPECT_EQ(t.error().context(), "promet.dbf, zapis 600");
  }
}
