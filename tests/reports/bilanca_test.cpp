/*
 * Runs the trial balance over small ledgers and compares its rows, recaps and totals with amounts
 * worked out by hand. A typical test books postings into a fixture, sets the options, calls run,
 * and reads the balance through layout and row_of. Some tests rewrite raw fields of booked records
 * to get forms that other programs leave behind. The tests on larger generated ledgers turn the
 * rows into text and take the result of one thread as the measure for several. The last two tests
 * compute no balance and look only at captions and options taken from the settings.
 */
#include "reports/bilanca.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "reports/family.h"
#include "ledger_journal.h"
#include "rows.h"
#include "settings_record/record.h"

using reports::balance;
using reports::code_row;
using reports_test::day;
using reports_test::fixture;
using reports_test::layout;
using reports_test::money;
using reports_test::row_of;

namespace {

// Returns the balance itself, so it suits runs that should succeed. The test of a damaged amount
// calls compute directly because it needs the error.
balance run(fixture& f, const reports::options& o) {
  return reports_test::computed(reports::bilanca::compute, *f.ws, o);
}

// Every row of the main table as text, with its unit and partner rows.
std::vector<std::string> rows_text(const balance& b) {
  std::vector<std::string> out;
  // Both sides and the number of postings go into the text, so two rows with equal sums but
  // different counts still differ.
  auto figures = [](const reports::figures& x) {
    return x.sumad.to_string() + "/" + x.sumap.to_string() + "/" + std::to_string(x.brost);
  };
  for (const code_row& r : b.retci) {
    // A row whose pisi is false gets a closing "|-", so a change in that flag shows even when the
    // amounts agree.
    std::string line = r.racun + "|" + r.naziv + "|" + std::to_string(r.razina) + "|" +
                       figures(r.iznosi) + (r.pisi ? "" : "|-");
    // The letters j and k keep a unit and a partner with the same code apart. Rows are written in
    // the order they come, so a different order fails the comparison as well.
    for (const auto& u : r.jedinice)
      line += " j" + u.sifra + "|" + u.naziv + "|" + figures(u.iznosi);
    for (const auto& k : r.komitenti)
      line += " k" + k.sifra + "|" + k.naziv + "|" + figures(k.iznosi);
    out.push_back(line);
  }
  return out;
}

}  // namespace

// Goes through one balance from the outside in: which rows exist, the grand total, single rows,
// the unit and partner rows beneath them, and last the two recaps.
TEST(bilanca, levels_sums_names_and_recaps_of_a_school_ledger) {
  fixture f;
  reports_test::school(f);
  reports::options o;
  balance b = run(f, o);

  // Each item is a code and its level. Codes of one and two digits are levels 1 and 2, those of
  // three and four digits share level 3, and five digits give level 4. A prefix stands before the
  // codes it begins.
  EXPECT_EQ(layout(b.retci),
            "1:1 11:2 111:3 1111:3 11111:4 12:2 121:3 1211:3 12111:4 "
            "2:1 22:2 221:3 2211:3 22111:4 "
            "3:1 32:2 321:3 3211:3 32111:4 32112:4 "
            "6:1 63:2 636:3 6361:3 63611:4 "
            "9:1 92:2 922:3 9221:3 92211:4 92212:4");

  // A balanced ledger: the grand total has equal sides.
  EXPECT_EQ(b.ukupno.sumad, money("2655.00"));
  EXPECT_EQ(b.ukupno.sumap, money("2655.00"));
  EXPECT_EQ(b.ukupno.brost, 17);

  struct expect {
    const char* code;
    const char* debit;
    const char* credit;
    int count;
    const char* name;
  };
  // A prefix carries the sum of what lies under it: 32 111 has 200.00 and 32 112 has 50.00 on each
  // side, so 3211, 321 and 3 all show 250.00. A code with no name of its own takes one from an
  // account below it.
  const expect rows[] = {
      {"1", "1505.00", "300.00", 4, "Žiro račun"},  // no account 1: the first one under it
      {"3", "250.00", "250.00", 4, "Rashodi poslovanja"},
      {"321", "250.00", "250.00", 4, "Dnevnice"},
      {"3211", "250.00", "250.00", 4, "Dnevnice"},
      {"32112", "50.00", "50.00", 2, "Smještaj"},
      {"6", "500.00", "505.00", 3, "Prihodi iz proračuna"},
      {"9", "100.00", "1350.00", 4, "Višak/manjak prihoda"},
      {"922", "100.00", "1350.00", 4, "Višak/manjak prihoda"},
      {"92212", "0", "100.00", 1, "Manjak prihoda"},
  };
  for (const auto& e : rows) {
    SCOPED_TRACE(e.code);
    const code_row* r = row_of(b, e.code);
    // Asserted before the pointer is used, so a missing row ends the test with its code in the
    // trace instead of dereferencing null.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->iznosi.sumad, money(e.debit));
    EXPECT_EQ(r->iznosi.sumap, money(e.credit));
    EXPECT_EQ(r->iznosi.brost, e.count);
    EXPECT_EQ(r->naziv, e.name);
  }

  // Unit and partner rows under the detailed rows only.
  const code_row* dnevnice = row_of(b, "32111");
  // The size is asserted before the index, since an empty vector would make the reads below
  // undefined.
  ASSERT_EQ(dnevnice->jedinice.size(), 1u);
  EXPECT_EQ(dnevnice->jedinice[0].sifra, "J1");
  EXPECT_EQ(dnevnice->jedinice[0].naziv, "Matična škola");
  EXPECT_EQ(dnevnice->jedinice[0].iznosi.sumad, money("200"));
  EXPECT_EQ(dnevnice->jedinice[0].iznosi.sumap, money("200"));
  EXPECT_TRUE(dnevnice->komitenti.empty());
  const code_row* kupci = row_of(b, "12111");
  ASSERT_EQ(kupci->komitenti.size(), 1u);
  EXPECT_EQ(kupci->komitenti[0].naziv, "Općina /Jedinstveni upravni odjel/");
  EXPECT_TRUE(row_of(b, "3211")->jedinice.empty());
  // The postings without a unit are in no unit row.
  const code_row* prihodi = row_of(b, "63611");
  // Account 63611 is the only one under class 6, which has 505 in credit. Its unit row shows 500,
  // because the other 5 was posted without a unit.
  ASSERT_EQ(prihodi->jedinice.size(), 1u);
  EXPECT_EQ(prihodi->jedinice[0].iznosi.sumap, money("500"));

  // Recap by classes in ascending order; by units without the postings
  // that have none.
  ASSERT_EQ(b.klase.size(), 5u);
  std::string classes;
  for (const auto& k : b.klase) classes += k.racun;
  EXPECT_EQ(classes, "12369");
  EXPECT_EQ(b.klase[1].iznosi.sumad, money("300"));
  EXPECT_EQ(b.klase[1].iznosi.sumap, money("250"));
  // The classes must add up to the grand total. In debit that is 1505 + 300 + 250 + 500 + 100 =
  // 2655.
  platform::decimal d, p;
  for (const auto& k : b.klase) d += k.iznosi.sumad, p += k.iznosi.sumap;
  EXPECT_EQ(d, b.ukupno.sumad);
  EXPECT_EQ(p, b.ukupno.sumap);
  ASSERT_EQ(b.jedinice.size(), 2u);
  EXPECT_EQ(b.jedinice[0].sifra, "J1");
  EXPECT_EQ(b.jedinice[0].iznosi.sumad, money("700"));
  EXPECT_EQ(b.jedinice[0].iznosi.sumap, money("700"));
  EXPECT_EQ(b.jedinice[1].iznosi.sumad, money("50"));
  // The units total 700 + 50 = 750 of the 2655 in the ledger. The remaining 1905 has no unit, the
  // same amount the selection test gets when it ticks only such postings.
  EXPECT_EQ(b.ukupno_jedinica.sumad, money("750"));
  EXPECT_EQ(b.ukupno_jedinica.sumap, money("750"));
}

// Each case narrows the same ledger in one way and gives the debit, credit and number of postings
// that must remain. Selecting nothing is a valid result of zeros, not an error.
TEST(bilanca, the_selection_decides_every_sum) {
  struct row {
    const char* name;
    std::function<void(reports::options&)> set;
    const char* debit;
    const char* credit;
    int count;
  };
  // Leaving out the closing vouchers takes away 500.00 on each side and 4 postings: 2655 becomes
  // 2155 and 17 becomes 13. The voucher kind is stored one higher than its number, so 21 asks for
  // kind 20, while 0 asks for all kinds.
  const row cases[] = {
      {"everything", [](reports::options&) {}, "2655.00", "2655.00", 17},
      // The closing vouchers left out, the financial result kept.
      {"nezaključena bilanca", [](reports::options& o) { o.odabir.kornezakbilanca = true; },
       "2155.00", "2155.00", 13},
      {"period February to March",
       [](reports::options& o) {
         o.odabir.datod = day(2024, 2, 1);
         o.odabir.datdo = day(2024, 3, 31);
       },
       "755.00", "755.00", 7},
      {"open start", [](reports::options& o) { o.odabir.datdo = day(2024, 1, 15); }, "1300.00",
       "1300.00", 4},
      {"start after end",
       [](reports::options& o) {
         // A period that ends before it starts is passed on as it is. It matches no posting, and
         // the dates are not swapped.
         o.odabir.datod = day(2024, 5, 1);
         o.odabir.datdo = day(2024, 4, 1);
       },
       "0", "0", 0},
      {"classes 3 and 6",
       [](reports::options& o) {
         // The array is indexed by the first digit of the account, so places 3 and 6 are on. Debit
         // is 250 + 500 = 750, credit 250 + 505 = 755, from 4 + 3 postings.
         o.odabir.klase = {false, false, false, true, false, false, true, false, false, false};
       },
       "750.00", "755.00", 7},
      {"no class", [](reports::options& o) { o.odabir.klase.fill(false); }, "0", "0", 0},
      // Kind 2 is the first voucher kind, 4 the third.
      {"kind 1", [](reports::options& o) { o.odabir.korvrstatembil = 2; }, "300.00", "300.00", 2},
      {"kind 3", [](reports::options& o) { o.odabir.korvrstatembil = 4; }, "250.00", "250.00", 3},
      {"kind 6 (opening and year end, not the voucher without a header)",
       [](reports::options& o) { o.odabir.korvrstatembil = 7; }, "1600.00", "1600.00", 8},
      {"kind 20, no such voucher", [](reports::options& o) { o.odabir.korvrstatembil = 21; }, "0",
       "0", 0},
      {"all kinds as 0", [](reports::options& o) { o.odabir.korvrstatembil = 0; }, "2655.00",
       "2655.00", 17},
      {"only postings without a unit",
       [](reports::options& o) {
         // The default choice is cleared first, so that only the row ticked below is in it.
         o.odabir.jedinice = {};
         o.odabir.jedinice.ticked = {{"***", "*** knjiženja bez upisane jedinice", true}};
         // With every_row false the ticked rows alone decide. That is why the last case, which
         // ticks none, selects nothing.
         o.odabir.jedinice.every_row = false;
       },
       "1905.00", "1905.00", 11},
      {"unit J1",
       [](reports::options& o) {
         o.odabir.jedinice = {};
         o.odabir.jedinice.ticked = {{"J1", "J1 Matična škola", true}};
         o.odabir.jedinice.every_row = false;
       },
       "700.00", "700.00", 4},
      {"no unit ticked",
       [](reports::options& o) {
         o.odabir.jedinice = {};
         o.odabir.jedinice.every_row = false;
       },
       "0", "0", 0},
  };
  // The ledger is booked once for all cases, while the options are made anew in each round so that
  // no setting carries over.
  fixture f;
  reports_test::school(f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports::options o;
    c.set(o);
    balance b = run(f, o);
    EXPECT_EQ(b.ukupno.sumad, money(c.debit));
    EXPECT_EQ(b.ukupno.sumap, money(c.credit));
    EXPECT_EQ(b.ukupno.brost, c.count);
    // Every row is made of the same postings as the total.
    platform::decimal d;
    // With no posting selected d stays zero and must still equal the total.
    for (const auto& k : b.klase) d += k.iznosi.sumad;
    EXPECT_EQ(d, b.ukupno.sumad);
  }
}

// Books one more "zaključak" voucher, with a partner on one of its sides, on top of the school
// ledger and runs it with the closing left out and then kept.
TEST(bilanca, the_card_closing_voucher_is_left_out_with_the_other) {
  fixture f;
  reports_test::school(f);
  f.book({day(2024, 12, 31), "22111", "50.00", "0", "zaključak", "", "K1"});
  f.book({day(2024, 12, 31), "11111", "0", "50.00", "zaključak"});
  reports::options o;
  o.odabir.kornezakbilanca = true;
  balance b = run(f, o);
  // The same 2155.00 as without the two extra postings. Account 22111 likewise stays at 300.00
  // instead of 350.00.
  EXPECT_EQ(b.ukupno.sumad, money("2155.00"));
  EXPECT_EQ(row_of(b, "22111")->iznosi.sumad, money("300.00"));
  o.odabir.kornezakbilanca = false;
  b = run(f, o);
  // With the closing vouchers kept, the added 50.00 counts: 2655 + 50 = 2705.
  EXPECT_EQ(b.ukupno.sumad, money("2705.00"));
}

// The table varies the three level settings and the abbreviation over one ledger. kornivo caps the
// length of a listed code: 4111234 has seven digits, so it appears at 7 and is missing at 6. The
// abbreviated form keeps only the level 4 rows.
TEST(bilanca, levels_follow_the_sum_level_the_minimum_level_and_the_abbreviation) {
  fixture f;
  reports_test::level_ledger(f);
  f.unit("J1", "Jedinica 1");

  struct row {
    const char* name;
    int kornivo, kornivozbroj, korminnivo;
    bool skr;
    const char* rows;
  };
  // A kornivozbroj of 3 means summing up to six digits. Only then does 411123 get a row, although
  // it is just the beginning of 4111234; with the shorter sum level the list goes from 41112
  // straight to 4111234.
  const row cases[] = {
      {"defaults", 6, 1, 2, false,
       "3:1 31:2 311:3 3111:3 4:1 41:2 411:3 4111:3 41112:4 6:1 61:2 611:3"},
      {"minimum level 1, seven characters", 7, 1, 1, false,
       "3:1 31:2 311:3 3111:4 4:1 41:2 411:3 4111:4 41112:4 4111234:4 6:1 61:2 611:3"},
      {"sum level 6, minimum level 1", 10, 3, 1, false,
       "3:1 31:2 311:3 3111:2 4:1 41:2 411:3 4111:2 41112:2 411123:4 4111234:4 6:1 61:2 611:3"},
      {"no minimum level", 6, 1, 3, false, "3:1 31:2 311:3 4:1 41:2 411:3 41112:4 6:1 61:2 611:3"},
      {"level 1", 1, 1, 2, false, "3:1 4:1 6:1"},
      {"level 3", 3, 1, 2, false, "3:1 31:2 311:3 4:1 41:2 411:3 6:1 61:2 611:3"},
      {"abbreviated", 6, 1, 2, true, "41112:4"},
      {"abbreviated, minimum level 1", 6, 1, 1, true, "3111:4 4111:4 41112:4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports::options o;
    o.kornivo = c.kornivo;
    o.kornivozbroj = c.kornivozbroj;
    o.korminnivo = c.korminnivo;
    o.korskrbilanca = c.skr;
    balance b = run(f, o);
    EXPECT_EQ(layout(b.retci), c.rows);
    // The recap needs more than one level.
    EXPECT_EQ(b.klase.empty(), c.kornivo == 1);
  }

  // A whole account longer than the sum level also sums the accounts that
  // extend it; a prefix longer than the sum level sums what it begins.
  reports::options o;
  o.kornivo = 10;
  o.kornivozbroj = 3;
  o.korminnivo = 1;
  balance b = run(f, o);
  // The 30 of 41112 includes the 10 of 4111234, which extends it. These rows overlap, so adding up
  // detailed rows would count that 10 twice.
  EXPECT_EQ(row_of(b, "41112")->iznosi.sumad, money("30"));
  EXPECT_EQ(row_of(b, "411123")->iznosi.sumad, money("10"));
  EXPECT_EQ(row_of(b, "411123")->naziv, "konto 4111234");
  // A prefix that is shown as a detailed row has unit rows just as a whole account does.
  ASSERT_EQ(row_of(b, "411123")->jedinice.size(), 1u);
  EXPECT_EQ(row_of(b, "41")->naziv, "konto 41112");
}

// Two opposite postings in different units bring 32113 to zero, while 32114 holds only a zero
// posting. The first must stay for the sake of its units; the second has nothing to show.
TEST(bilanca, a_detailed_row_that_cancels_out_keeps_its_unit_rows) {
  fixture f;
  f.book({day(2024, 1, 1), "32113", "100.00", "0", "", "J1", "K1"});
  f.book({day(2024, 1, 1), "32113", "-100.00", "0", "", "J2", "K1"});
  f.book({day(2024, 1, 1), "32114", "0", "0", "", "J1"});
  balance b = run(f, reports::options{});
  // The parentheses mark the row kept in spite of its zero sums. Its prefixes 3, 32, 321 and 3211
  // cancel as well and are dropped, as is 32114.
  EXPECT_EQ(layout(b.retci), "(32113):4");
  const code_row& r = b.retci[0];
  ASSERT_EQ(r.jedinice.size(), 2u);
  EXPECT_EQ(r.jedinice[1].iznosi.sumad, money("-100"));
  // The partner's two postings cancel too: no partner row.
  EXPECT_TRUE(r.komitenti.empty());
  EXPECT_TRUE(b.klase.empty());
  // The count takes in all three postings, including the one whose account has no row.
  EXPECT_EQ(b.ukupno.brost, 3);
}

TEST(bilanca, deleted_postings_and_those_of_other_classes_do_not_count) {
  fixture f;
  f.book({day(2024, 1, 1), "4000", "10.00"});
  f.book({day(2024, 1, 1), "4000", "99.00"});
  f.book({day(2024, 1, 1), "A100", "7.00"});
  // Record numbers start at 1, so this removes the posting of 99.00. The 7.00 on A100 stays in the
  // table but belongs to none of the ten classes, which leaves 10.
  ASSERT_TRUE(f.ws->tables.promet().remove(2).ok());
  balance b = run(f, reports::options{});
  EXPECT_EQ(b.ukupno.sumad, money("10"));
  EXPECT_EQ(layout(b.retci), "4:1 40:2 400:3 4000:3");
}

TEST(bilanca, an_amount_in_an_unusual_form_is_summed_exactly) {
  fixture f;
  f.book({day(2024, 1, 1), "40001", "0.10"});
  f.book({day(2024, 1, 1), "40001", "0.20"});
  // Another program wrote three decimals into the two-decimal field.
  auto t = f.ws->tables.promet().table();
  auto r = t->read(2);
  ASSERT_TRUE(r.ok());
  // set_raw puts the text into the field as it is, so the third decimal survives. The 0.20 becomes
  // 0.205, and 0.10 + 0.205 = 0.305 must hold in the account, its class and the total; rounding to
  // two decimals would lose the half cent.
  ASSERT_TRUE(r->set_raw("duguje", "          0.205").ok());
  ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  balance b = run(f, reports::options{});
  EXPECT_EQ(b.ukupno.sumad, money("0.305"));
  EXPECT_EQ(row_of(b, "40001")->iznosi.sumad, money("0.305"));
  EXPECT_EQ(row_of(b, "4")->iznosi.sumad, money("0.305"));

  // A damaged amount stops the report instead of counting as zero.
  ASSERT_TRUE(r->set_raw("duguje", "      12x45.00").ok());
  // r still holds record 2, so this overwrites the same posting again, now with a letter among its
  // digits.
  ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  auto damaged = reports::bilanca::compute(*f.ws, reports::options{});
  ASSERT_FALSE(damaged.ok());
  EXPECT_EQ(damaged.error().kind(), platform::error_kind::damaged);
}

TEST(bilanca, unit_rows_of_nested_accounts_with_unusual_amounts_are_each_exact) {
  // The unit rows of a detailed code add up the lines of the longer accounts
  // under it; amounts in an unusual form must be added into that row alone,
  // not into the lines the next codes' rows read.
  fixture f;
  // Each account here begins the next one, so the 0.01 and the rewritten amounts belong to 40001
  // and 400011 alike. Unit J2 occurs only on the shortest.
  f.book({day(2024, 1, 1), "40001", "1.00", "0", "", "J2"});
  f.book({day(2024, 1, 1), "400011", "0.20", "0", "", "J1"});
  f.book({day(2024, 1, 1), "4000111", "0.10", "0", "", "J1"});
  f.book({day(2024, 1, 1), "4000111", "0.01", "0", "", "J1"});
  auto t = f.ws->tables.promet().table();
  // Records 2 and 3 get a third decimal. Unit J1 then has 0.205 + 0.105 + 0.01 = 0.32 under both
  // codes checked below.
  for (auto [rec, raw] : {std::pair{2u, "          0.205"}, std::pair{3u, "          0.105"}}) {
    auto r = t->read(rec);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_raw("duguje", raw).ok());
    ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  }
  struct expect {
    const char* code;
    const char* j1;
  };
  // The same ledger is computed on one thread and on three, since the amounts must not depend on
  // how the work is divided.
  for (int threads : {1, 3}) {
    f.ws->pass_threads = threads;
    balance b = run(f, reports::options{});
    for (const expect& e : {expect{"40001", "0.32"}, expect{"400011", "0.32"}}) {
      SCOPED_TRACE(std::string(e.code) + " threads " + std::to_string(threads));
      const code_row* r = row_of(b, e.code);
      ASSERT_NE(r, nullptr);
      const reports::sub_row* j1 = nullptr;
      // Looked up by code because 40001 also has a row for J2, so the place of J1 in the list is
      // not fixed.
      for (const auto& u : r->jedinice)
        if (u.sifra == "J1") j1 = &u;
      ASSERT_NE(j1, nullptr);
      EXPECT_EQ(j1->iznosi.sumad, money(e.j1));
    }
    // The account itself takes in both units: 1.00 of J2 and 0.32 of J1.
    EXPECT_EQ(row_of(b, "40001")->iznosi.sumad, money("1.32"));
  }
}

TEST(bilanca, rows_of_many_accounts_are_the_same_on_one_thread_as_on_several) {
  // Over a thousand codes the rows are built on the threads of the pass.
  fixture f;
  ASSERT_TRUE(reports_ledger::generate(*f.ws, {4000, 1500, 3, 12, 60}).ok());
  reports::options o;
  // The greatest length lets the long codes through, which the row count needed below depends on.
  o.kornivo = 10;
  // The thread count is read from the workspace, so it has to be set before the run. The rows come
  // back as text that can be compared whole.
  auto rows = [&](int threads) {
    f.ws->pass_threads = threads;
    return rows_text(run(f, o));
  };
  const auto one = rows(1);
  // Guards the test itself: with too few rows the work would not be split, and equal results would
  // prove nothing.
  ASSERT_GT(one.size(), 1024u);
  for (int threads : {3, 8}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(rows(threads), one);
  }
}

// Over tens of thousands of unit and partner lines, several threads let
// the lines go, page by page, as they make the rows under them: the rows
// are those of one thread, which keeps every line, and the rows' codes and
// names outlive the run they were made in.
TEST(bilanca, rows_are_the_same_when_their_lines_go_as_they_are_made) {
  fixture f;
  ASSERT_TRUE(reports_ledger::generate(*f.ws, {40000, 1500, 5, 30, 400}).ok());
  reports::options o;
  o.kornivo = 10;
  // One thread gives the reference text, taken before the same ledger goes through the steps by
  // hand on eight.
  f.ws->pass_threads = 1;
  const auto one = rows_text(run(f, o));
  ASSERT_GT(one.size(), 1024u);

  // The lines under the rows, read one code after another, did go.
  f.ws->pass_threads = 8;
  // The report is taken apart here into gathering and row making, because the finished balance no
  // longer shows whether the lines under the rows were let go.
  auto gathered = reports::gather(*f.ws, o, false);
  ASSERT_TRUE(gathered.ok()) << gathered.error().describe();
  reports::balance_run& r = *gathered;
  // The unit lines take a megabyte and more: a block of their own, whose
  // pages go back to the system (the fewer partner lines stay in theirs).
  ASSERT_GE(r.totals.unit_pairs().size() * sizeof(reports::posting_totals::pair_line),
            size_t{1} << 20);
  balance b;
  // The balance holds on to the unit and partner labels itself. Its rows are still read after the
  // run has been replaced, and their codes and names must be valid then.
  b.labels = {r.units, r.partners};
  b.retci = reports::rows_of(
      r.codes, reports::sub_sources(r, o, true), 8,
      [&](const reports::code_total& c,
          reports::sub_row_source& subs) -> std::optional<code_row> {
        // A code gets no row when it is longer than kornivo or when row_level gives 0 for it. For
        // the rest code_row_of may still return nothing, so the name is set only on a row that
        // exists.
        const int n = static_cast<int>(c.code.size());
        if (n > o.kornivo) return std::nullopt;
        const int razina = reports::row_level(n, o.sum_level(), o.korminnivo, o.korskrbilanca);
        if (razina == 0) return std::nullopt;
        auto row = reports::code_row_of(r.totals, c, razina, subs, reports::turnover);
        if (row) row->naziv = r.nm.account_or_first(c.code);
        return row;
      },
      r.threads.get());
  // Both must be empty only now, after rows_of: making the rows is what uses up the lines.
  EXPECT_TRUE(r.totals.by_unit().empty());
  EXPECT_TRUE(r.totals.by_partner().empty());
  // Assigning a new result destroys the totals and names the rows were made from. A row that still
  // pointed into them would no longer match the reference text.
  gathered = reports::gather(*f.ws, o, false);  // the run goes
  EXPECT_EQ(rows_text(b), one);

  // The trial balance itself, on the threads of its pass.
  EXPECT_EQ(rows_text(run(f, o)), one);
}

TEST(bilanca, a_code_padded_with_nuls_is_the_same_code) {
  fixture f;
  f.book({day(2024, 1, 1), "4000", "10.00", "0", "", "J1"});
  f.book({day(2024, 1, 1), "4000", "5.00", "0", "", "J1"});
  f.book({day(2024, 1, 1), "4000", "1.00", "0", "", "J2"});
  // Another program padded the second posting's codes with NULs.
  auto r = f.ws->tables.promet().table()->read(2);
  ASSERT_TRUE(r.ok());
  // The length of the padding is given explicitly, because a NUL inside a plain literal would end
  // the string there. Both codes are filled up to ten characters.
  ASSERT_TRUE(r->set_raw("racun", std::string("4000") + std::string(6, '\0')).ok());
  ASSERT_TRUE(r->set_raw("soje", std::string("J1") + std::string(8, '\0')).ok());
  ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  reports::options o;
  // Only J1 is ticked, so the padded unit must also match the selection. The result is 10 + 5 =
  // 15, without the 1.00 of J2.
  o.odabir.jedinice.everything = false;
  o.odabir.jedinice.every_row = false;
  o.odabir.jedinice.ticked = {{"J1", "J1", true}};
  balance b = run(f, o);
  // A single row for 4000 shows that the padded code was not taken for a second account.
  EXPECT_EQ(layout(b.retci), "4:1 40:2 400:3 4000:3");
  EXPECT_EQ(row_of(b, "4000")->iznosi.sumad, money("15"));
  ASSERT_EQ(b.jedinice.size(), 1u);
  EXPECT_EQ(b.jedinice[0].iznosi.sumad, money("15"));
}

// The captions are counted from zero, so kortt01skr is at place 0 and kortt20skr at place 19.
TEST(bilanca, the_voucher_kinds_are_captioned_by_their_short_names_without_blanks) {
  settings::record k;
  k.kortt01skr = "  blagajna 2 ";
  k.kortt20skr = "ira";
  const auto captions = reports::kind_captions(k);
  EXPECT_EQ(captions[0], "blagajna 2") << "blanks at either end go, the inner one stays";
  EXPECT_EQ(captions[19], "ira");
}

TEST(bilanca, options_come_from_the_settings_the_window_is_bound_to) {
  fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korispklase4 = false;
  ws.settings.kornivo = 11;  // out of range: the longest level
  ws.settings.kornivozbroj = 3;
  ws.settings.korvrstatembil = 4;
  // The lowest byte of the number is red, so 255 must come out as #FF0000 and not as the blue
  // #0000FF that its plain hexadecimal form would give.
  ws.settings.korbilnivo1boja = 255;  // pure red
  ws.settings.kortt03 = "ulazni računi";
  ws.period.datod = platform::date();
  ws.period.datdo = day(2024, 6, 30);
  ws.iis.rows = {{"J1", "J1 Matična", true}, {"***", "*** knjiženja bez upisane jedinice", false}};
  // Has to come before options_from. It copies the period into the settings while the start is
  // still empty and then fills that start in the workspace, where the options take it from.
  reports::prepare_period(ws);
  reports::options o = reports::options_from(ws);
  EXPECT_FALSE(o.odabir.klase[4]);
  EXPECT_TRUE(o.odabir.klase[3]);
  EXPECT_EQ(o.kornivo, 10);
  // Level 3 in the settings stands for a sum level of six digits.
  EXPECT_EQ(o.sum_level(), 6);
  EXPECT_EQ(o.odabir.korvrstatembil, 4);
  EXPECT_EQ(o.nivo[0].boja, "#FF0000");
  EXPECT_EQ(o.kortt[2], "ulazni računi");
  // The period: copied as it was into the settings, the open start filled in.
  EXPECT_TRUE(ws.settings.kordatod.empty());
  EXPECT_EQ(ws.settings.kordatdo, day(2024, 6, 30));
  EXPECT_EQ(o.odabir.datod, day(1001, 1, 1));
  EXPECT_EQ(ws.period.datod, day(1001, 1, 1));
  // Only ticked rows are carried over, so of the two units J1 alone remains. With one row unticked
  // every_row must be false, or the list would not restrict anything.
  ASSERT_EQ(o.odabir.jedinice.ticked.size(), 1u);
  EXPECT_FALSE(o.odabir.jedinice.every_row);
  EXPECT_NE(o.odabir.jedinice.ticked[0].code, "***") << "the row without a unit is unticked";
}
