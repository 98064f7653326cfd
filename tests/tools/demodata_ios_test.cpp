// The demo data set's statements of open items: at every month's end of
// the year, the partner lists of both books' "IOS" give each partner the
// balance its letter shows, as they open and after the date is changed.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "demo_folder.h"
#include "demodata_lib.h"
#include "invoices/statements/iis.h"
#include "invoices/statements/ios.h"
#include "invoices/statements/izvodi.h"
#include "invoices/statements/opomene.h"
#include "ledger/ispis_support.h"
#include "ledger/otv.h"
#include "platform/env.h"
#include "platform/secret.h"
#include "settings_record/files.h"
#include "support/temp_dir.h"

using platform::date;
using platform::default_env;
using testing_support::temp_dir;

namespace {

// By partner code, the balance each letter of the page ends with.
std::map<std::string, std::string> letter_balances(const std::string& path) {
  std::map<std::string, std::string> out;
  const std::string code = "TEXT\tšifra korisnika usluge: ";
  std::string current;
  for (const std::string& l : ledger_testing::html_lines(path)) {
    if (l.rfind(code, 0) == 0) current = l.substr(code.size());
    const auto colon = l.find(": ");
    if (l.rfind("TEXT\tukupan ", 0) == 0 && colon != std::string::npos && !current.empty())
      out[current] = l.substr(colon + 2, l.rfind(' ') - colon - 2);
  }
  return out;
}

}  // namespace

TEST(demodata_ios, every_partners_list_amount_is_its_letters_balance) {
  temp_dir tmp;
  const std::string dir = tmp.file("demo");
  demodata::options o;
  ASSERT_NO_FATAL_FAILURE(demo_testing::make_demo(dir, o));

  app::workspace ws(default_env(), dir, platform::secret_key::from_bytes({}));
  ASSERT_NO_FATAL_FAILURE(demo_testing::open_demo(ws, dir));

  size_t open_suppliers = 0;
  for (int month : {3, 6, 9, 12}) {
    const date cut_off = *date::from_ymd(o.year, month, 28);
    SCOPED_TRACE(cut_off.to_string());
    for (bool suppliers : {true, false}) {
      SCOPED_TRACE(suppliers ? "suppliers" : "customers");
      auto list = [&](const date& d) {
        ws.settings.kordatdo = d;
        if (suppliers) {
          auto l = invoices::pripremi_ios(ws);
          EXPECT_TRUE(l.ok()) << l.error().describe();
          return l.ok() ? l->redovi : std::vector<invoices::iis_redak>{};
        }
        auto l = invoices::iis_za_kupce(ws);
        EXPECT_TRUE(l.ok()) << l.error().describe();
        return l.ok() ? l->redovi : std::vector<invoices::iis_redak>{};
      };
      std::vector<invoices::iis_redak> rows = list(cut_off);
      ASSERT_FALSE(rows.empty());
      // The same list opened on another date and moved to this one.
      auto again = list(*date::from_ymd(o.year, 12, 31));
      ws.settings.kordatdo = cut_off;
      ASSERT_TRUE(invoices::preracunaj(ws,
                                       suppliers ? invoices::vrsta_izvoda::dobavljaci
                                                 : invoices::vrsta_izvoda::kupci,
                                       again)
                      .ok());

      for (auto& r : rows) r.dali = true;
      auto page = invoices::pisi_izvode(ws, suppliers, rows, ws.env().now().day);
      ASSERT_TRUE(page.ok()) << page.error().describe();
      const auto letters = letter_balances(*page);
      ASSERT_EQ(again.size(), rows.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.skom);
        auto letter = letters.find(r.skom);
        ASSERT_NE(letter, letters.end());
        // A supplier's letter gives the firm's side: debit less credit.
        EXPECT_EQ(letter->second, app::zarez(suppliers ? -r.iznos : r.iznos));
        EXPECT_EQ(again[i].skom, r.skom);
        EXPECT_EQ(again[i].iznos, r.iznos) << "after the date was changed";
        if (suppliers && !r.iznos.is_zero()) ++open_suppliers;
      }
    }
  }
  EXPECT_GT(open_suppliers, 10u) << "the year has suppliers with open balances";
}

// The demo year's open items at its end: every invoice the books hold as
// paid in full (by the program's own vouchers: the invoices' vouchers and
// the payments spread over their lines) leaves no open item linked to it.
TEST(demodata_ios, the_open_items_close_every_paid_invoice) {
  temp_dir tmp;
  const std::string dir = tmp.file("demo");
  demodata::options o;
  o.out = dir;
  auto made = demodata::generate(default_env(), o);
  ASSERT_TRUE(made.ok()) << made.error().describe();
  app::workspace ws(default_env(), dir, platform::secret_key::from_bytes({}));
  ASSERT_NO_FATAL_FAILURE(demo_testing::open_demo(ws, dir));

  ledger::otv_ulaz u;
  u.kordatdo = *date::from_ymd(o.year, 12, 31);
  auto run = ledger::otv(ws, u);
  ASSERT_TRUE(run.ok()) << run.error().describe();
  std::set<int64_t> open_kur, open_kir;
  for (const auto& x : run->stavke) {
    if (x.ufaifa != 0) open_kur.insert(x.ufaifa);
    if (x.ifaufa != 0) open_kir.insert(x.ifaufa);
  }
  size_t paid = 0, unpaid_open = 0;
  std::vector<std::string> left;
  for (bool kur : {true, false}) {
    auto t = ws.tables.get(kur ? "kur" : "kir");
    ASSERT_TRUE(t);
    const auto& l = t->fields();
    const int broj = l.find(kur ? "brojkur" : "brojkir"),
              svota = l.find(kur ? "svotaufa" : "svotaifa"), placeno = l.find("placeno");
    for (uint32_t n = 1; n <= t->count(); ++n) {
      auto r = t->peek(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted() || r->number(svota).is_zero()) continue;
      if (r->number(placeno) != r->number(svota)) {
        // The items are found by their links: an invoice unpaid, or paid
        // in part with the rest due next year, is open.
        if ((kur ? open_kur : open_kir).contains(r->whole(broj))) ++unpaid_open;
        continue;
      }
      ++paid;
      const int64_t b = r->whole(broj);
      if ((kur ? open_kur : open_kir).contains(b))
        left.push_back(std::string(kur ? "ura " : "ira ") + std::to_string(b));
    }
  }
  EXPECT_GT(paid, 50u);
  EXPECT_EQ(unpaid_open, made->incoming_open + made->outgoing_open);
  EXPECT_TRUE(left.empty()) << left.size() << " paid, still open, e.g. " << left.front();
}
