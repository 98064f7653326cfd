/*
 * Checks a trial balance computed as one table per ticked position, from the postings to the
 * finished page. The tests book the same small ledger into a fresh fixture, describe the wanted
 * positions, units, classes, levels and dates in an options object, and compare the totals and row
 * layouts that compute returns. The last two go on to the page: one hands the computed tables to
 * write, the other lets pisi run from the workspace's settings and selections.
 */
#include "reports/bilancapoz.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "rows.h"

using reports::code_row;
using reports::bilancapoz::position_table;
using reports_test::day;
using reports_test::fixture;
using reports_test::layout;
using reports_test::money;
using reports_test::row_of;

namespace {

// Postings on two positions and without one, a closing voucher among them.
void positions_ledger(fixture& f) {
  f.account("32111", "Dnevnice");
  f.account("3", "Rashodi poslovanja");
  f.unit("J1", "Matična škola");
  f.partner("K1", "Papirnica d.o.o.");
  // A100 carries 100 + 40 + 10 = 150 in debits and 140 + 10 = 150 in credits over five postings,
  // B200 carries 60 on each side, and the two IR1 postings without a position 30 on each side. The
  // expected totals of the tests rest on these sums.
  f.book({day(2024, 2, 1), "32111", "100.00", "0", "UR1", "J1", "", "A100"});
  f.book({day(2024, 2, 1), "32112", "40.00", "0", "UR1", "J2", "K1", "A100"});
  f.book({day(2024, 2, 1), "11111", "0", "140.00", "UR1", "", "", "A100"});
  f.book({day(2024, 3, 1), "32111", "60.00", "0", "UR2", "J1", "", "B200"});
  f.book({day(2024, 3, 1), "11111", "0", "60.00", "UR2", "", "", "B200"});
  f.book({day(2024, 4, 1), "63611", "0", "30.00", "IR1", "J1"});
  f.book({day(2024, 4, 1), "11111", "30.00", "0", "IR1"});
  f.book({day(2024, 12, 31), "32111", "0", "10.00", "klase 3-8", "J1", "", "A100"});
  f.book({day(2024, 12, 31), "92211", "10.00", "0", "klase 3-8", "", "", "A100"});
}

// Each code is ticked with a label of its own, because the tables take their name from it: the
// ledger registers no position, yet the table of A100 is called "A100 pozicija".
reports::choice positions(std::initializer_list<const char*> codes) {
  reports::choice c;
  for (const char* code : codes)
    c.ticked.push_back({code,
                        std::string(code) == "***" ? "*** knjiženja bez upisane pozicije"
                                                   : std::string(code) + " pozicija",
                        true});
  c.every_row = false;
  return c;
}

std::vector<position_table> run(fixture& f, const reports::bilancapoz::options& o) {
  return reports_test::computed(reports::bilancapoz::compute, *f.ws, o);
}

}  // namespace

TEST(bilancapoz, a_table_per_ticked_position_in_the_selections_order) {
  fixture f;
  positions_ledger(f);
  reports::bilancapoz::options o;
  o.pozicije = positions({"A100", "B200", "***"});
  auto tables = run(f, o);
  ASSERT_EQ(tables.size(), 3u);

  const position_table& a = tables[0];
  EXPECT_EQ(a.ime, "A100 pozicija");
  EXPECT_EQ(layout(a.retci),
            "1:1 11:2 111:3 1111:3 11111:4 3:1 32:2 321:3 3211:3 32111:4 32112:4 "
            "9:1 92:2 922:3 9221:3 92211:4");
  // Every voucher counts, the closing one too.
  EXPECT_EQ(a.ukupno.sumad, money("150"));
  EXPECT_EQ(a.ukupno.sumap, money("150"));
  EXPECT_EQ(a.ukupno.brost, 5);
  const code_row* dnevnice = row_of(a, "32111");
  EXPECT_EQ(dnevnice->iznosi.sumap, money("10"));
  ASSERT_EQ(dnevnice->jedinice.size(), 1u);
  EXPECT_EQ(dnevnice->jedinice[0].naziv, "Matična škola");
  EXPECT_EQ(dnevnice->jedinice[0].iznosi.sumad, money("100"));
  ASSERT_EQ(row_of(a, "32112")->komitenti.size(), 1u);
  EXPECT_EQ(row_of(a, "32112")->komitenti[0].naziv, "Papirnica d.o.o.");
  // Names of exactly the code's account.
  EXPECT_EQ(row_of(a, "3")->naziv, "Rashodi poslovanja");
  // 32 has no entry in the chart, so its name stays empty instead of falling back on that of 3.
  EXPECT_EQ(row_of(a, "32")->naziv, "");

  EXPECT_EQ(tables[1].ukupno.sumad, money("60"));
  EXPECT_EQ(layout(tables[1].retci), "1:1 11:2 111:3 1111:3 11111:4 3:1 32:2 321:3 3211:3 32111:4");
  // "***": the postings without a position.
  EXPECT_EQ(tables[2].ukupno.sumad, money("30"));
  EXPECT_EQ(tables[2].ukupno.sumap, money("30"));
  EXPECT_EQ(tables[2].ime, "*** knjiženja bez upisane pozicije");
}

TEST(bilancapoz, the_selection_and_the_levels_of_each_table) {
  struct row {
    const char* name;
    std::function<void(reports::bilancapoz::options&)> set;
    const char* debit;
    const char* credit;
    const char* rows;
  };
  const row cases[] = {
      {"unit J1 only",
       [](auto& o) {
         // 11111 and 92211 carry no unit here and 32112 belongs to J2, so only 32111 remains, with
         // 100 against 10. A table limited by unit therefore need not balance.
         o.jedinice = {};
         o.jedinice.ticked = {{"J1", "J1 Matična škola", true}};
         o.jedinice.every_row = false;
       },
       "100", "10", "3:1 32:2 321:3 3211:3 32111:4"},
      {"classes without 1", [](auto& o) { o.klase[1] = false; }, "150", "10",
       "3:1 32:2 321:3 3211:3 32111:4 32112:4 9:1 92:2 922:3 9221:3 92211:4"},
      {"minimum level 1",
       [](auto& o) {
         // This minimum turns the four-character codes into detailed rows of level 4, where the
         // default keeps 1111 at level 3 and puts the detail on 11111. With kornivopoz at 4 the
         // longer codes get no row.
         o.korminnivo = 1;
         o.kornivopoz = 4;
       },
       "150", "150", "1:1 11:2 111:3 1111:4 3:1 32:2 321:3 3211:4 9:1 92:2 922:3 9221:4"},
      {"no minimum level", [](auto& o) { o.korminnivo = 3; }, "150", "150",
       "1:1 11:2 111:3 11111:4 3:1 32:2 321:3 32111:4 32112:4 9:1 92:2 922:3 92211:4"},
      {"level 3", [](auto& o) { o.kornivopoz = 3; }, "150", "150",
       "1:1 11:2 111:3 3:1 32:2 321:3 9:1 92:2 922:3"},
      {"February only",
       [](auto& o) {
         o.datod = day(2024, 2, 1);
         o.datdo = day(2024, 2, 28);
       },
       "140", "140", "1:1 11:2 111:3 1111:3 11111:4 3:1 32:2 321:3 3211:3 32111:4 32112:4"},
  };
  fixture f;
  positions_ledger(f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports::bilancapoz::options o;
    o.pozicije = positions({"A100"});
    c.set(o);
    auto tables = run(f, o);
    ASSERT_EQ(tables.size(), 1u);
    // The totals do not depend on how deep the rows go: level 3 lists no code longer than three
    // characters and still sums to 150 on both sides, whereas leaving out class 1 takes its 140
    // off the credits.
    EXPECT_EQ(tables[0].ukupno.sumad, money(c.debit));
    EXPECT_EQ(tables[0].ukupno.sumap, money(c.credit));
    EXPECT_EQ(layout(tables[0].retci), c.rows);
  }
}

TEST(bilancapoz, nothing_ticked_gives_no_table_and_an_empty_position_a_zero_table) {
  fixture f;
  positions_ledger(f);
  reports::bilancapoz::options o;
  o.pozicije = positions({});
  EXPECT_TRUE(run(f, o).empty());

  o.pozicije = positions({"C300"});
  auto tables = run(f, o);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_TRUE(tables[0].retci.empty());
  EXPECT_TRUE(tables[0].ukupno.sumad.is_zero());

  // The page still has its heading and its table for that position.
  ASSERT_TRUE(reports::bilancapoz::write(*f.ws, o, tables).ok());
  // The text searched for is plain ASCII, so the page's bytes need no decoding first.
  auto page = platform::default_env().read_file(f.program_dir() + "/bilancapoz.html");
  ASSERT_TRUE(page.ok());
  EXPECT_NE(page->find("C300 pozicija"), std::string::npos);
}

TEST(bilancapoz, options_come_from_the_settings_and_both_selections) {
  fixture f;
  app::workspace& ws = *f.ws;
  positions_ledger(f);
  ws.iis = *app::unit_selection(ws);
  // No position is registered in this test, so A100 and B200 get into the selection through their
  // postings.
  ws.iis1 = *app::position_selection(ws, true);
  ws.settings.korispklase9poz = false;
  ws.settings.kornivozbrojpoz = 2;
  // Empty dates stand for an open period. pisi writes 1 January 1001 as the start into the
  // workspace itself, so options_from, called afterwards, reads a start that is already filled in.
  ws.period.datod = platform::date();
  ws.period.datdo = platform::date();
  auto file = reports::bilancapoz::pisi(ws);
  ASSERT_TRUE(file.ok()) << file.error().describe();
  EXPECT_EQ(*file, "bilancapoz.html");
  EXPECT_EQ(ws.settings.korexcel, "bilancapoz.html");
  EXPECT_EQ(ws.period.datod, day(1001, 1, 1));
  auto o = reports::bilancapoz::options_from(ws);
  // The setting is a choice and not a length: 2 gives sum level 6.
  EXPECT_EQ(o.sum_level(), 6);
  EXPECT_FALSE(o.klase[9]);
  // The "***" row of the positions starts unticked for this report.
  ASSERT_EQ(o.pozicije.ticked.size(), 2u);
  EXPECT_EQ(o.pozicije.ticked[0].code, "A100");
  auto tables = reports::bilancapoz::compute(ws, o);
  ASSERT_TRUE(tables.ok());
  EXPECT_EQ((*tables)[0].ukupno.sumad, money("140"));  // class 9 left out
}
