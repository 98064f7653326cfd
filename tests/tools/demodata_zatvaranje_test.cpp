// The demo data set's year-end: last year's folder holds the closing
// vouchers its accountant makes (classes 3 to 8 closed, the result carried
// to class 9), so that the opening balance the program builds from it is
// last year's closing trial balance, account by account, and balances.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "demo_folder.h"
#include "demodata_lib.h"
#include "ledger/novitemps.h"
#include "ledger/promet.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "settings_record/files.h"
#include "support/temp_dir.h"

using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

TEST(demodata_zatvaranje, the_opening_from_last_years_folder_is_its_closing_trial_balance) {
  temp_dir tmp;
  const std::string dir = tmp.file("demo");
  demodata::options o;
  ASSERT_NO_FATAL_FAILURE(demo_testing::make_demo(dir, o));

  // Last year's balances by account, as its postings hold them.
  std::map<std::string, decimal> lani;
  std::map<char, decimal> klase;
  {
    auto t = platform::dbf::table::open(
        default_env(),
        platform::join_path(platform::join_path(dir, demodata::last_year_folder), "promet.dbf"));
    ASSERT_TRUE(t.ok()) << t.error().describe();
    for (uint32_t n = 1; n <= (*t)->count(); ++n) {
      auto r = (*t)->read(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted()) continue;
      const std::string racun = platform::trimmed(r->text("racun"));
      if (racun.empty()) continue;
      const decimal b = r->number("duguje") - r->number("potrazuje");
      klase[racun[0]] += b;
      if (std::string("0129").find(racun[0]) != std::string::npos) lani[racun] += b;
    }
  }
  for (char k : std::string("345678")) EXPECT_TRUE(klase[k].is_zero()) << "class " << k;
  std::erase_if(lani, [](const auto& x) { return x.second.is_zero(); });
  ASSERT_GT(lani.size(), 20u);

  app::workspace ws(default_env(), dir, platform::secret_key::from_bytes({}));
  ASSERT_NO_FATAL_FAILURE(demo_testing::open_demo(ws, dir));
  auto m = ledger::prijedlog_novitemps(ws, 1);
  ASSERT_TRUE(m.ok()) << m.error().describe();
  auto done = ledger::oknovitemps(ws, *m);
  ASSERT_TRUE(done.ok()) << done.error().describe();
  EXPECT_EQ(done->neravnoteza, "") << "the opening balances";
  auto rows = ledger::read_voucher(ws, m->codedok);
  ASSERT_TRUE(rows.ok()) << rows.error().describe();
  std::map<std::string, decimal> otvoreno;
  decimal duguje, potrazuje;
  for (const auto& r : *rows) {
    otvoreno[platform::trimmed(r.racun)] += r.duguje - r.potrazuje;
    duguje += r.duguje;
    potrazuje += r.potrazuje;
  }
  EXPECT_EQ(duguje, potrazuje);
  // An account whose partners' balances cancel may open with rows that do.
  std::erase_if(otvoreno, [](const auto& x) { return x.second.is_zero(); });
  auto shown = [](const std::map<std::string, decimal>& m) {
    std::vector<std::string> out;
    for (const auto& [racun, b] : m) out.push_back(racun + " " + b.to_string(2));
    return out;
  };
  EXPECT_EQ(shown(otvoreno), shown(lani));

  // The folder's own opening, built by the program from last year's
  // folder, is the same closing account by account; last year's open
  // invoices open with their links carried.
  std::map<std::string, decimal> pocetno;
  size_t carried = 0;
  {
    auto tem = ws.tables.get("tem");
    ASSERT_TRUE(tem);
    std::string ps;
    for (uint32_t n = 1; n <= tem->count(); ++n) {
      auto r = tem->read(n);
      ASSERT_TRUE(r.ok());
      if (!r->deleted() && r->flag("ps") && platform::trimmed(r->text("codedok")) != m->codedok)
        ps = platform::trimmed(r->text("codedok"));
    }
    ASSERT_FALSE(ps.empty()) << "no opening voucher in the folder";
    auto opening = ledger::read_voucher(ws, ps);
    ASSERT_TRUE(opening.ok()) << opening.error().describe();
    for (const auto& r : *opening) {
      pocetno[platform::trimmed(r.racun)] += r.duguje - r.potrazuje;
      if (r.ifaufa > 100000 || r.ufaifa > 100000) ++carried;
    }
  }
  std::erase_if(pocetno, [](const auto& x) { return x.second.is_zero(); });
  EXPECT_EQ(shown(pocetno), shown(lani));
  EXPECT_GT(carried, 10u);
}
