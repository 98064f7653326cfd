// Sums by group over a posting table of many blocks: the same groups and
// figures however many workers share the pass, equal to sums taken while
// the postings were written, and the first damaged record named.
#include "ledger/grupe_prometa.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/decimal.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::decimal;
using testing_support::temp_dir;

namespace {

decimal money(const std::string& text) { return *decimal::parse(text); }

struct postings {
  std::shared_ptr<dbf::table> t;
  // (racun, skom) -> debit, credit of the postings that count.
  std::map<std::pair<std::string, std::string>, std::pair<decimal, decimal>> sums;

  explicit postings(const temp_dir& dir) {
    dbf::table_def def;
    def.name = "promet";
    def.fields = {dbf::character("codedok", 10), dbf::character("racun", 10),
                  dbf::character("skom", 10), dbf::numeric("duguje", 15, 2),
                  dbf::numeric("potrazuje", 15, 2)};
    // Wide records: a few hundred to a block, a dozen blocks.
    for (int i = 0; i < 4; ++i) def.fields.push_back(dbf::character("f" + std::to_string(i), 250));
    auto made = dbf::table::create(platform::default_env(), dir.file("promet.dbf"), def);
    EXPECT_TRUE(made.ok()) << made.error().describe();
    t = *made;
    const char* accounts[] = {"1200", "12001", "2200", "Ž410"};
    for (int i = 0; i < 3000; ++i) {
      const std::string racun = accounts[i % 4];
      const std::string skom = i % 5 == 0 ? "" : std::to_string(i % 13);
      // An amount with more decimals than its field, as another program
      // may store it, is summed exactly beside the plain ones.
      const std::string d = i % 250 == 3 ? "0.005" : std::to_string(i % 97) + ".25";
      const std::string p = i % 3 == 0 ? "1000000000.10" : "0.00";
      const bool closing = i % 211 == 0, deleted = i % 307 == 0;
      add(closing ? "zaključak" : "T1", racun, skom, d, p, deleted);
      if (!closing && !deleted) {
        auto& s = sums[{racun, skom}];
        s.first += money(d);
        s.second += money(p);
      }
      // A group whose debits and credits cancel, written over many blocks.
      if (i % 100 == 50) {
        add("T1", "9000", "z", i % 200 == 50 ? "7.50" : "0.00", i % 200 == 50 ? "0.00" : "7.50");
        auto& s = sums[{"9000", "z"}];
        (i % 200 == 50 ? s.first : s.second) += money("7.50");
      }
    }
  }

  void add(const std::string& codedok, const std::string& racun, const std::string& skom,
           const std::string& d, const std::string& p, bool deleted = false) {
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codedok", codedok).ok());
    EXPECT_TRUE(r.set_text("racun", racun).ok());
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_raw("duguje", d).ok());
    EXPECT_TRUE(r.set_raw("potrazuje", p).ok());
    r.set_deleted(deleted);
    EXPECT_TRUE(t->append(r).ok());
  }
};

bool by_account_and_partner(const ledger::stavka_grupe& s, ledger::kljuc_grupe& k) {
  if (s.zakljucak()) return false;
  k.racun = s.racun();
  k.skom = s.skom();
  return true;
}

TEST(grupe_prometa, groups_are_the_same_for_any_number_of_workers_and_exact) {
  temp_dir dir;
  postings p(dir);
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " workers");
    auto groups =
        ledger::zbroji_po_grupama(*p.t, by_account_and_partner, ledger::koje_grupe::sve, threads);
    ASSERT_TRUE(groups.ok()) << groups.error().describe();
    ASSERT_EQ(groups->size(), p.sums.size());
    auto want = p.sums.begin();
    for (const ledger::grupa& g : *groups) {
      // Ascending account, then partner, as the stored bytes compare (for
      // these codes the map's order of their UTF-8 forms).
      EXPECT_EQ(std::tie(g.racun, g.skom), std::tie(want->first.first, want->first.second));
      EXPECT_EQ(g.duguje, want->second.first) << g.racun << " " << g.skom;
      EXPECT_EQ(g.potrazuje, want->second.second) << g.racun << " " << g.skom;
      ++want;
    }
    decimal d, c;
    for (const ledger::grupa& g : *groups) d += g.duguje, c += g.potrazuje;
    decimal want_d, want_c;
    for (const auto& [key, s] : p.sums) want_d += s.first, want_c += s.second;
    EXPECT_EQ(d, want_d);
    EXPECT_EQ(c, want_c);

    // Only the groups with a balance: the same, less those that cancel.
    auto with_balance = ledger::zbroji_po_grupama(*p.t, by_account_and_partner,
                                                  ledger::koje_grupe::sa_saldom, threads);
    ASSERT_TRUE(with_balance.ok());
    std::vector<std::string> all, kept;
    for (const ledger::grupa& g : *groups)
      if (g.duguje != g.potrazuje)
        all.push_back(g.racun + "|" + g.skom + "|" + g.duguje.to_string(2));
    for (const ledger::grupa& g : *with_balance)
      kept.push_back(g.racun + "|" + g.skom + "|" + g.duguje.to_string(2));
    EXPECT_EQ(kept, all);
    EXPECT_EQ(with_balance->size() + 1, groups->size());  // 9000 z cancels
  }
}

TEST(grupe_prometa, the_first_damaged_amount_is_named_however_the_blocks_fall) {
  temp_dir dir;
  postings p(dir);
  // Two damaged amounts far apart, the later one in an early worker's
  // reach as well: the message names the first.
  auto spoil = [&](uint32_t recno) {
    auto r = p.t->read(recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_raw("duguje", "12x.4").ok());
    ASSERT_TRUE(p.t->write(*r).ok());
  };
  spoil(2500);
  spoil(700);
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " workers");
    auto groups =
        ledger::zbroji_po_grupama(*p.t, by_account_and_partner, ledger::koje_grupe::sve, threads);
    ASSERT_FALSE(groups.ok());
    EXPECT_EQ(groups.error().kind(), platform::error_kind::damaged);
    EXPECT_NE(groups.error().describe().find("Iznos zapisa 700 "), std::string::npos)
        << groups.error().describe();
  }
}

}  // namespace
