/*
 * Builds small ledgers in a fresh test book and checks the supplier balance list against them. The
 * first test runs a table of cases and compares three results at one cut-off: the list, the
 * printed letter and a recalculated row. The other tests cover which partners get a row, their
 * order and the current row, and what happens to the settings and the log when the cut-off is
 * empty. Settings are shared state: the letter and the recalculation get no date argument, so the
 * cut-off has to be in the settings before they run.
 */
#include "invoices/statements/ios.h"

#include <gtest/gtest.h>

#include "app/texts.h"
#include "fixture.h"
#include "invoices/statements/izvodi.h"
#include "invoices/statements/opomene.h"
#include "ledger/ispis_support.h"
#include "support/log_reading.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::racun;
using invoices_testing::stavka;

namespace {

// Finds a row by partner code and gives null when the supplier has none, so callers assert the
// pointer before using it. It points into the table passed in and is valid only while that table
// lives and its rows stay put.
const invoices::iis_redak* row_of(const invoices::iis_dobavljaca& t, const std::string& skom) {
  for (const auto& r : t.redovi)
    if (r.skom == skom) return &r;
  return nullptr;
}

}  // namespace

// The list's balance is the letter's: the open items of the ledger's
// supplier accounts up to the cut-off, whatever the book keeps of payments
// (a paid amount typed, `korsaldokur`) and whichever book the postings
// name; the paid tick closes the invoice's item on both.
TEST(ios, the_balance_of_a_supplier_at_the_cut_off_is_its_letters) {
  // The three dates lie around the cut-off of 31.3.2019: the charge and the usual payment before
  // it, the late date after it. A case moves a posting out of the balance just by passing the late
  // date.
  const platform::date posted = day(2019, 3, 1), paid = day(2019, 3, 5), late = day(2019, 4, 10);
  const platform::date cut_off = day(2019, 3, 31);
  // A credit of 1000.00 on the supplier account, linked to an invoice by number and book. An empty
  // date means the default one, so this helper cannot make an undated posting.
  auto charge = [&](int64_t broj, int64_t book = 1, platform::date d = {}) {
    return stavka{.racun = "2211",
                  .potrazuje = "1000.00",
                  .ufaifa = broj,
                  .vrstakur = book,
                  .datum = d.empty() ? posted : d,
                  .skom = "101"};
  };
  // The debit that lowers what the charge put on the account. The book can differ from the
  // charge's, which the last case uses: 1000.00 less 400.00 in book 2 and 100.00 in book 0 leaves
  // 500.00.
  auto payment = [&](const char* debit, int64_t broj, int64_t book = 1, platform::date d = {}) {
    return stavka{.racun = "2211",
                  .duguje = debit,
                  .ufaifa = broj,
                  .vrstakur = book,
                  .datum = d.empty() ? paid : d,
                  .skom = "101"};
  };
  // One ledger and the row expected from it. The amount is credits less debits, so money owed to
  // the supplier is positive; the tick is expected from 400.00 on.
  struct slucaj {
    const char* name;
    std::vector<racun> invoices;
    std::vector<stavka> postings;
    const char* iznos;
    bool dali;
  };
  // Every case must yield a row for supplier 101, even with a balance of 0, because the loop below
  // asserts that the row exists.
  const std::vector<slucaj> cases = {
      {"posted and partly paid before the cut-off",
       {{.broj = 1, .svota = "1000.00", .skom = "101"}},
       {charge(1), payment("300.00", 1)},
       "700.00",
       true},
      {"the paid tick closes the invoice's item",
       {{.broj = 1, .svota = "1000.00", .skom = "101", .placeno1 = true}},
       {charge(1), payment("300.00", 1)},
       "0",
       false},
      {"a paid amount typed on the invoice lowers nothing the ledger holds",
       {{.broj = 1, .svota = "1000.00", .skom = "101", .placeno = "900.00"}},
       {charge(1), payment("300.00", 1)},
       "700.00",
       true},
      {"an invoice never posted adds nothing, however large; the unlinked credit counts",
       {{.broj = 1, .svota = "99999.00", .skom = "101"}},
       {{.racun = "2211", .potrazuje = "50.00", .datum = posted, .skom = "101"}},
       "50.00",
       false},
      {"a payment after the cut-off does not lower the balance",
       {{.broj = 1, .svota = "1000.00", .skom = "101", .placeno = "300.00"}},
       {charge(1), payment("300.00", 1, 1, late)},
       "1000.00",
       true},
      {"an invoice posted after the cut-off adds nothing",
       {{.broj = 1, .svota = "1000.00", .skom = "101"}},
       {charge(1, 1, late)},
       "0",
       false},
      {"exactly the minimum is ticked",
       {{.broj = 1, .svota = "400.00", .skom = "101"}},
       {charge(1), payment("600.00", 1)},
       "400.00",
       true},
      {"a cent below the minimum is not",
       {{.broj = 1, .svota = "399.99", .skom = "101"}},
       {charge(1), payment("600.01", 1)},
       "399.99",
       false},
      {"items linked to invoices of earlier years count as the ledger holds them",
       {},
       {{.racun = "2211", .potrazuje = "500.00", .ufaifa = 180012, .datum = posted, .skom = "101"},
        {.racun = "2211", .duguje = "100.00", .ufaifa = 180012, .datum = paid, .skom = "101"},
        {.racun = "2211", .potrazuje = "70.00", .ufaifa = 170012, .datum = posted, .skom = "101"}},
       "470.00",
       true},
      {"postings that name no invoice: credits less debits up to the cut-off",
       {},
       {{.racun = "2211", .potrazuje = "650.00", .datum = posted, .skom = "101"},
        {.racun = "2211", .duguje = "100.00", .datum = paid, .skom = "101"},
        {.racun = "2211", .duguje = "100.00", .datum = late, .skom = "101"},
        {.racun = "4221", .duguje = "500.00", .datum = paid, .skom = "101"}},
       "550.00",
       true},
      {"postings of every book count",
       {{.broj = 5, .svota = "1000.00", .skom = "101"},
        {.knjiga = 2, .broj = 5, .svota = "700.00", .skom = "101"}},
       {charge(5), payment("400.00", 5, 2), payment("100.00", 5, 0)},
       "500.00",
       true},
  };
  for (const auto& c : cases) {
    // A new book for each case keeps postings from adding up across cases. Both passes of the
    // inner loop share it, so the second also shows that making the list and letter left the
    // balance unchanged.
    knjige b;
    b.ws().settings.korgodina = "2019";
    b.ws().settings.korputlane = b.file("nema");
    b.ws().settings.korputpredlane = b.file("nema");
    b.partner("101", "Opskrba d.o.o.");
    for (const auto& r : c.invoices) b.invoice(r);
    for (const auto& p : c.postings) b.posting(p);
    for (int64_t saldo : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", korsaldokur " + std::to_string(saldo));
      b.ws().settings.korsaldokur = platform::decimal(saldo);
      invoices::uvjeti_ios u;
      u.kordatdo = cut_off;
      u.koropominiz = amount("400");
      auto t = invoices::salda_dobavljaca(b.ws(), u);
      ASSERT_TRUE(t.ok()) << t.error().describe();
      const invoices::iis_redak* r = row_of(*t, "101");
      ASSERT_TRUE(r);
      EXPECT_EQ(r->iznos, amount(c.iznos));
      EXPECT_EQ(r->dali, c.dali);

      // The letter says the same, from the firm's side (debit less credit).
      b.ws().settings.kordatdo = cut_off;
      // The tick is set on a copy, so the letter is also requested for rows the list left
      // unticked, such as 399.99 or 0, while the list's own row stays as it was.
      invoices::iis_redak ticked = *r;
      ticked.dali = true;
      auto letter = invoices::pisi_izvode(b.ws(), true, {ticked}, b.ws().env().now().day);
      ASSERT_TRUE(letter.ok()) << letter.error().describe();
      EXPECT_TRUE(ledger_testing::has_line(
          ledger_testing::html_lines(*letter),
          "TEXT\tukupan saldo na 31.03.2019: " + app::zarez(-amount(c.iznos)) + " kn"));

      // So does the list made again on the same date.
      std::vector<invoices::iis_redak> again{*r};
      // A wrong amount is planted first. Without it the copied balance would already match and the
      // check would pass even if nothing were recalculated.
      again[0].iznos = amount("1");
      ASSERT_TRUE(invoices::preracunaj(b.ws(), invoices::vrsta_izvoda::dobavljaci, again).ok());
      EXPECT_EQ(again[0].iznos, amount(c.iznos));
    }
  }
}

// Supplier 3 has to come before 20, which ordering the codes as text would reverse. Of the
// partners set up here only these two qualify, with balances of 900.00 and 100.00, so a minimum of
// 400 ticks just the first.
TEST(ios, the_rows_are_the_registered_suppliers_of_supplier_accounts_in_numeric_order) {
  knjige b;
  b.partner("20", "Dvadeseti");
  b.partner("3", "Treći");
  b.partner("7", "Sedmi");
  b.partner("9", "Deveti");
  b.invoice({.broj = 1, .svota = "5000.00", .skom = "9"});  // a partner with an invoice only
  b.posting({.racun = "2211", .potrazuje = "100.00", .skom = "20"});
  b.posting({.racun = "2211", .potrazuje = "900.00", .skom = "3"});
  b.posting({.racun = "4221", .duguje = "900.00", .skom = "7"});      // not a supplier account
  b.posting({.racun = "2211", .potrazuje = "900.00", .skom = "55"});  // not in the register
  b.posting({.racun = "2211", .potrazuje = "900.00"});                // no partner
  invoices::uvjeti_ios u;
  u.koropominiz = amount("400");
  auto t = invoices::salda_dobavljaca(b.ws(), u);
  ASSERT_TRUE(t.ok()) << t.error().describe();
  ASSERT_EQ(t->redovi.size(), 2u);
  EXPECT_EQ(t->redovi[0].skom, "3");
  EXPECT_EQ(t->redovi[0].ime, "3          Treći");
  EXPECT_TRUE(t->redovi[0].dali);
  EXPECT_EQ(t->redovi[1].skom, "20");
  EXPECT_FALSE(t->redovi[1].dali);
  EXPECT_EQ(t->tekuci, 0u);

  // With none ticked, the first row is current.
  u.koropominiz = amount("5000");
  // The minimum of 5000 is above both balances, so no row is ticked and the index falls back to 0.
  t = invoices::salda_dobavljaca(b.ws(), u);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t->tekuci, 0u);
  // The first ticked row otherwise.
  u.koropominiz = amount("100");
  // This debit brings supplier 3 from 900.00 to 0. The row stays in the list but loses its tick,
  // while supplier 20 sits exactly on the new minimum of 100, so the current row moves to index 1.
  b.posting({.racun = "2211", .duguje = "900.00", .skom = "3"});
  t = invoices::salda_dobavljaca(b.ws(), u);
  ASSERT_TRUE(t.ok());
  EXPECT_FALSE(t->redovi[0].dali);
  EXPECT_EQ(t->tekuci, 1u);
}

// Here the conditions come from the book's settings instead of an argument. The posting is dated
// 2035, so its 1000.00 appears only if the empty cut-off really takes in later dates.
TEST(ios, the_button_settles_an_empty_cut_off_for_good_and_logs_its_line) {
  knjige b;
  b.partner("101", "Opskrba d.o.o.");
  b.invoice({.broj = 1, .svota = "1000.00", .skom = "101"});
  b.posting({.racun = "2211",
             .potrazuje = "1000.00",
             .ufaifa = 1,
             .datum = day(2035, 6, 1),
             .skom = "101"});
  b.ws().settings.kordatdo = {};
  auto t = invoices::pripremi_ios(b.ws());
  ASSERT_TRUE(t.ok()) << t.error().describe();
  // The replacement date is written back to the settings, so whatever reads them afterwards finds
  // 31.12.9999 and not an empty date.
  EXPECT_EQ(b.ws().settings.kordatdo, day(9999, 12, 31));
  ASSERT_EQ(t->redovi.size(), 1u);
  EXPECT_EQ(t->redovi[0].iznos, amount("1000.00"));
  EXPECT_NE(testing_support::todays_log(b.data()).find("KUR.IOS"), std::string::npos);
}
