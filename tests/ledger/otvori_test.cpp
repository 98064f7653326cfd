/*
 * Opens vouchers through ledger::otvori and checks what opening adds and reports: a first line
 * made from the header's totals, the texts for the window, the lock and the entry in the activity
 * log. One test writes headers and opens each twice, in both storage modes; the other takes a
 * locked voucher and changes the settings between openings.
 */
#include "ledger/otvori.h"

#include <gtest/gtest.h>

#include "app/activity_log.h"
#include "fixture.h"
#include "ledger/popis.h"

using ledger_testing::amount;
using ledger_testing::day;

TEST(otvori, a_voucher_without_postings_gets_its_first_line) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network mode" : "data folder");
    ledger_testing::book b(network);
    // An empty account stands for a header without totals: the first line then has no account and
    // `upisizvoda` is false.
    struct row {
      const char* name;
      const char* debit;
      const char* credit;
      const char* account;
    } rows[] = {
        {"statement totals", "100", "40", "11121"},
        {"no totals", "0", "0", ""},
    };
    // Both headers have number 3 in one book, so their lines are told apart by the code of the
    // voucher.
    for (const auto& c : rows) {
      SCOPED_TRACE(c.name);
      ledger::tem h;
      h.brojtem = 3;
      h.vrstatem = 1;
      h.datumtem = day(2019, 6, 1);
      h.imetem = "Izvod";
      h.tduguje = amount(c.debit);
      h.tpotrazuje = amount(c.credit);
      auto made = ledger::upisi_zaglavlje(b.ws(), h);
      ASSERT_TRUE(made.ok());
      auto o = ledger::otvori(b.ws(), made->recno);
      ASSERT_TRUE(o.ok()) << o.error().describe();
      EXPECT_TRUE(o->otvorena);
      EXPECT_EQ(o->upisizvoda, std::string(c.account) != "");
      auto lines = *ledger::read_voucher(b.ws(), made->codedok);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].racun, c.account);
      EXPECT_EQ(lines[0].duguje, amount(c.debit));
      EXPECT_EQ(lines[0].potrazuje, amount(c.credit));
      EXPECT_EQ(lines[0].datum, day(2019, 6, 1));
      EXPECT_EQ(lines[0].codepro.size(), 10u);
      EXPECT_TRUE(lines[0].erbe.is_zero());
      EXPECT_EQ(o->prva_stavka, lines[0].recno);
      EXPECT_EQ(o->prethodna.codeproold, lines[0].codepro);
      EXPECT_EQ(o->imedok, "Temeljnica 3");
      EXPECT_EQ(o->datumold, day(2019, 6, 1));
      // Opening again adds nothing.
      ASSERT_TRUE(ledger::otvori(b.ws(), made->recno).ok());
      EXPECT_EQ(ledger::read_voucher(b.ws(), made->codedok)->size(), 1u);
    }
    // In network mode the new line has to reach the shared table as well as the program's copy.
    EXPECT_EQ(b.shared_lines(), b.local_lines());
  }
}

TEST(otvori, the_lock_the_year_warning_the_grid_and_an_empty_code) {
  ledger_testing::book b;
  auto v = b.voucher(8, 1, "", day(2019, 1, 10), "Stari");
  b.posting(v.codedok, {.racun = "4000", .duguje = "1", .datum = day(2019, 1, 10)});
  // Two postings of 2018 give one notice, not two.
  b.posting(v.codedok, {.racun = "4000", .duguje = "1", .datum = day(2018, 12, 31)});
  b.posting(v.codedok, {.racun = "4000", .duguje = "1", .datum = day(2018, 12, 30)});
  ASSERT_TRUE(ledger::upisi_lokot(b.ws(), v.recno, true).ok());
  auto o = ledger::otvori(b.ws(), v.recno);
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(o->obavijesti, std::vector<std::string>{"imate knjiženja van aktivne godine."});
  EXPECT_TRUE(o->lokot);
  EXPECT_EQ(o->prozor, "promet");
  EXPECT_EQ(ledger::provjeri_lokot(b.ws(), *o).message(), "Temeljnica je zaključana");
  // The setting is read at the time of the check, so the wording changes for a voucher already
  // open.
  b.ws().settings.kortemnal = platform::decimal(2);
  EXPECT_EQ(ledger::provjeri_lokot(b.ws(), *o).message(), "Nalog je zaključan");
  // With these two settings the same postings give no notice and the window is `promet2`.
  b.ws().settings.kork1 = false;
  b.ws().settings.korbezkomi = true;
  o = ledger::otvori(b.ws(), v.recno);
  EXPECT_TRUE(o->obavijesti.empty());
  EXPECT_EQ(o->prozor, "promet2");
  EXPECT_EQ(o->imedok, "Nalog 8");

  auto log = b.ws().env().read_file(app::activity_log_path(b.data(), b.ws().env().now().day));
  ASSERT_TRUE(log.ok());
  EXPECT_NE(log->find("OTVARAM temeljnicu " + v.codedok + " 8 Stari"), std::string::npos);

  // A header without a code opens nothing and writes nothing.
  auto t = b.ws().tables.get("tem");
  // Only the number is filled, so the header is there but its `codedok` is blank.
  auto r = t->blank();
  ASSERT_TRUE(r.set_number("brojtem", platform::decimal(9)).ok());
  auto n = t->append(r);
  size_t before = b.local_lines().size();
  auto none = ledger::otvori(b.ws(), *n);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->otvorena);
  EXPECT_EQ(b.local_lines().size(), before);
}
