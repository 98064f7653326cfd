// The statement engine: the row tables compiled in, and the values of one
// pass over the postings against a plain evaluation of each row's rule,
// posting by posting.
#include "reports/statement.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "reports/bilanca316.h"
#include "reports/fixture.h"
#include "reports/last_year.h"
#include "reports/plain_rule.h"
#include "reports/ras.h"

namespace reports::layouts {
// A const at namespace scope has internal linkage by default, so extern is what ties this name to
// the table's one definition.
extern const row_table probe_layout;
}

namespace {

using platform::decimal;
using reports::amount;
using reports::choice;
using reports::closing_rule;
using reports::pass_request;
using reports::row_def;
using reports::row_kind;
using reports::row_table;
using reports::voucher_test;
using reports_test::day;
using reports_test::money;

// Reads the first digit of the row's first prefix, so "169" gives 1. The row must have at least
// one prefix, which is why callers skip everything but leaf rows first.
int class_of(const row_table& t, const row_def& r) { return t.prefixes(r)[0][0] - '0'; }

TEST(RowTables, BalanceSheetHoldsTheRowsOfItsForm) {
  const row_table& t = reports::aopbilanca316();
  ASSERT_EQ(t.rows.size(), 316u);
  // Together with the count of 316 this pins the numbering to 1 through 316 without gaps. ASSERT,
  // not EXPECT, because rows 158 and 164 are dereferenced further down.
  for (int aop = 1; aop <= 316; ++aop) ASSERT_NE(t.find(aop), nullptr) << aop;
  std::map<row_kind, int> kinds;
  std::map<int, int> by_class;
  for (const row_def& r : t.rows) {
    ++kinds[r.kind];
    if (r.kind != row_kind::leaf) continue;
    SCOPED_TRACE(r.aop);
    EXPECT_EQ(r.prefix_count, 1);
    EXPECT_EQ(r.take, amount::d_minus_p);
    EXPECT_TRUE(r.abs);
    EXPECT_EQ(r.vouchers, voucher_test::any);
    EXPECT_FALSE(r.current_only);
    // 158 and 164, for the groups 169 and 179, are ours to write.
    if (r.aop != 158 && r.aop != 164) ++by_class[class_of(t, r)];
  }
  // The three counts add up to 316, so no row can be of a kind that is not listed here.
  EXPECT_EQ(kinds[row_kind::leaf], 252);
  EXPECT_EQ(kinds[row_kind::zero], 11);
  EXPECT_EQ(kinds[row_kind::none], 53);
  EXPECT_EQ(kinds[row_kind::parent], 0);
  // 49 + 108 + 79 + 14 is 250. The two rows left out of the tally, 158 and 164, bring it to the
  // 252 leaf rows, and their prefixes are checked by name below.
  EXPECT_EQ(by_class, (std::map<int, int>{{0, 49}, {1, 108}, {2, 79}, {9, 14}}));
  EXPECT_EQ(t.prefixes(*t.find(158))[0], "169");
  EXPECT_EQ(t.prefixes(*t.find(164))[0], "179");
  EXPECT_EQ(t.closing[0], closing_rule::zakljucak);
  EXPECT_EQ(t.closing[1], closing_rule::zakljucak);

  ASSERT_NE(t.map, nullptr);
  EXPECT_EQ(t.map->sheet, 5);
  EXPECT_EQ(t.map->round, reports::rounding::cents);
  const auto cells = t.cells();
  // Leaf and zero rows get a cell in each of the two columns, and rows of kind none get no cell: 2
  // * 263 = 526.
  ASSERT_EQ(cells.size(), 2u * (252 + 11));
  std::set<int> rows;
  std::set<std::pair<std::string_view, int>> seen;
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto& c = cells[i];
    // The cells come as two equal halves, the whole of D first and then the whole of E, so the
    // index alone tells which column to expect.
    EXPECT_EQ(c.letter, i < cells.size() / 2 ? "D" : "E");
    EXPECT_EQ(c.column, i < cells.size() / 2 ? 1 : 2);
    // The sheet row runs 11 ahead of the AOP up to 254 and 12 ahead after it: 254 lands on 265 and
    // 255 on 267.
    EXPECT_EQ(c.row, c.aop + (c.aop <= 254 ? 11 : 12)) << c.aop;
    // emplace reports false for a pair already in the set, so two cells aimed at the same place on
    // the sheet fail here.
    EXPECT_TRUE(seen.emplace(c.letter, c.row).second) << c.letter << c.row;
    rows.insert(c.row);
  }
  // Row 15 is AOP 4 and row 327 is AOP 315, the first and last rows that are written. AOP 1 to 3
  // and 316 have no cells.
  EXPECT_EQ(*rows.begin(), 15);
  EXPECT_EQ(*rows.rbegin(), 327);
  // The row skipped where the offset changes from 11 to 12.
  EXPECT_FALSE(rows.count(266));
  for (int aop : {1, 2, 3, 316, 7, 253}) EXPECT_FALSE(rows.count(aop + (aop <= 254 ? 11 : 12)));
}

// The rows of the PR-RAS sheet against the counts its form fixes, and its
// cells against the list of rows the sheet receives.
TEST(RowTables, PrRasSheetHoldsTheRowsOfItsForm) {
  const row_table& t = reports::aopprras992();
  std::map<row_kind, int> kinds;
  std::map<size_t, int> single_by_length;
  std::set<int> several, absolute;
  for (const row_def& r : t.rows) {
    ++kinds[r.kind];
    if (r.kind != row_kind::leaf) continue;
    SCOPED_TRACE(r.aop);
    // Both sets are filled before the voucher check below, so rows that test their vouchers are
    // still counted in them.
    if (r.abs) absolute.insert(r.aop);
    if (r.prefix_count > 1) several.insert(r.aop);
    // Rows limited to certain vouchers are exempt from the sign rule and from the tally by prefix
    // length.
    if (r.vouchers != voucher_test::any) continue;
    if (r.prefix_count == 1) ++single_by_length[t.prefixes(r)[0].size()];
    // The sign follows the class of the account.
    const int k = class_of(t, r);
    // Classes 2, 6, 7 and 8 are summed as p minus d, the rest as d minus p. A row with several
    // prefixes is judged by its first one.
    const bool credit = k == 2 || k == 6 || k == 7 || k == 8;
    EXPECT_EQ(r.take, credit ? amount::p_minus_d : amount::d_minus_p);
  }
  EXPECT_EQ(kinds[row_kind::leaf], 792);
  EXPECT_EQ(kinds[row_kind::zero], 8);
  EXPECT_EQ(kinds[row_kind::parent], 0);
  // 3 + 17 + 433 + 337 is 790, and with the two rows of several prefixes that makes all 792 leaf
  // rows. So the totals also prove that no row with a single prefix restricts its vouchers.
  EXPECT_EQ(single_by_length, (std::map<size_t, int>{{2, 3}, {3, 17}, {4, 433}, {5, 337}}));
  EXPECT_EQ(several, (std::set<int>{985, 990}));
  EXPECT_EQ(absolute, (std::set<int>{292, 293, 294, 295, 296, 411, 647}));
  EXPECT_EQ(t.closing[0], closing_rule::both);
  EXPECT_EQ(t.closing[1], closing_rule::both);
  // Rows 649 to 651 have no sums of their own: they are written 0, for the
  // hand, and the money accounts of class 11 are nobody's rows.
  for (int aop = 649; aop <= 651; ++aop) {
    SCOPED_TRACE(aop);
    const row_def* r = t.find(aop);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, row_kind::zero);
  }
  for (int aop = 641; aop <= 643; ++aop) {
    const row_def* r = t.find(aop);
    // A table may leave such a row out or hold it as none, and either way nothing is summed for
    // it.
    EXPECT_TRUE(r == nullptr || r->kind == row_kind::none) << aop;
  }

  // The rows column E receives, as the list of the sheet gives them.
  const std::pair<int, int> written[] = {
      {9, 16},    {18, 22},   {24, 28},   {30, 36},   {38, 39},   {41, 43},   {46, 49},
      {52, 53},   {55, 58},   {60, 61},   {63, 64},   {66, 67},   {69, 70},   {72, 73},
      {75, 76},   {78, 81},   {84, 90},   {92, 97},   {99, 105},  {108, 111}, {113, 119},
      {121, 123}, {126, 127}, {129, 132}, {135, 138}, {141, 150}, {154, 158}, {160, 162},
      {165, 168}, {170, 176}, {178, 187}, {189, 195}, {198, 201}, {203, 209}, {211, 214},
      {217, 218}, {220, 223}, {226, 227}, {229, 230}, {232, 235}, {237, 239}, {241, 243},
      {245, 246}, {248, 251}, {254, 258}, {260, 262}, {265, 267}, {269, 272}, {274, 278},
      {280, 284}, {292, 296}, {301, 303}, {305, 310}, {313, 316}, {318, 325}, {327, 330},
      {332, 335}, {337, 338}, {340, 343}, {346, 347}, {349, 349}, {353, 355}, {357, 362},
      {365, 368}, {370, 377}, {379, 382}, {384, 387}, {389, 390}, {392, 395}, {398, 399},
      {401, 401}, {403, 406}, {409, 411}, {423, 426}, {428, 429}, {431, 434}, {436, 441},
      {443, 446}, {448, 454}, {456, 458}, {461, 462}, {464, 465}, {467, 468}, {470, 471},
      {474, 477}, {479, 480}, {482, 483}, {486, 489}, {491, 494}, {496, 501}, {503, 506},
      {508, 514}, {517, 518}, {520, 521}, {523, 524}, {526, 527}, {531, 534}, {536, 537},
      {539, 542}, {544, 549}, {551, 554}, {556, 562}, {564, 566}, {569, 570}, {572, 573},
      {575, 576}, {578, 579}, {582, 584}, {586, 586}, {588, 589}, {591, 592}, {595, 598},
      {600, 602}, {604, 604}, {606, 611}, {613, 616}, {618, 624}, {627, 628}, {630, 631},
      {633, 634}, {637, 638}, {647, 647}, {649, 651}, {653, 982}, {985, 992}};
  // Each pair is an inclusive range: {9, 16} gives eight rows and {349, 349} gives one. The total
  // of 800 checks the list itself against the 792 leaf and 8 zero rows counted above.
  std::vector<int> rows;
  for (auto [a, b] : written)
    for (int r = a; r <= b; ++r) rows.push_back(r);
  ASSERT_EQ(rows.size(), 800u);
  ASSERT_NE(t.map, nullptr);
  EXPECT_EQ(t.map->sheet, 4);
  EXPECT_EQ(t.map->round, reports::rounding::cents);
  std::vector<int> d, e;
  for (const auto& c : t.cells()) {
    // On this sheet the row number is the AOP itself, with no offset as on the balance sheet.
    EXPECT_EQ(c.row, c.aop);
    (c.letter == "D" ? d : e).push_back(c.row);
    EXPECT_EQ(c.column, c.letter == "D" ? 1 : 2);
  }
  // Vectors, not sets, are compared, so each column must also give its cells in ascending order
  // and without repeats.
  EXPECT_EQ(d, rows);
  EXPECT_EQ(e, rows);

  // The breadcrumbs of the groups of cells: column E sets none before the
  // first.
  std::map<std::pair<int, int>, std::string_view> crumbs;
  // A later crumb with the same AOP and column would overwrite the earlier one, so the 98 counts
  // distinct pairs.
  for (const auto& k : t.map->crumbs) crumbs[{k.aop, k.column}] = k.text;
  EXPECT_EQ(crumbs.size(), 98u);
  // operator[] inserts an empty text for a key that is not there. The size is therefore checked
  // before these lookups, and absence is tested with count.
  EXPECT_EQ((crumbs[{9, 1}]), "prras.2.1.");
  EXPECT_EQ(crumbs.count({9, 0}), 0u);
  EXPECT_EQ((crumbs[{84, 0}]), "prras.2.16.");
  EXPECT_EQ((crumbs[{653, 0}]), "prras.2.123.");
}

TEST(RowTables, EveryTableKeepsItsOwnRules) {
  // With an empty registry the loop below would pass without checking anything.
  ASSERT_FALSE(reports::row_tables().empty());
  for (const row_table* t : reports::row_tables()) {
    SCOPED_TRACE(std::string(t->name));
    // Compares addresses: if two tables shared a name, the lookup could return only one of them
    // and the other would fail here.
    EXPECT_EQ(reports::find_row_table(t->name), t);
    int last = 0;
    for (const row_def& r : t->rows) {
      // Strictly greater, so the rows are sorted and free of duplicates. Starting from 0 also
      // rules out an AOP below 1.
      EXPECT_GT(r.aop, last);
      last = r.aop;
      EXPECT_GE(r.aop, t->first_aop);
      EXPECT_LE(r.aop, t->last_aop);
      if (r.kind == row_kind::leaf) {
        EXPECT_GE(r.prefix_count, 1);
        for (std::string_view p : t->prefixes(r)) {
          EXPECT_GE(p.size(), 1u);
          EXPECT_LE(p.size(), 5u);
          // npos means that no character other than a digit was found. class_of relies on this
          // when it turns the first character into a number.
          EXPECT_EQ(p.find_first_not_of("0123456789"), std::string_view::npos) << p;
        }
      }
      // A row may refer only to rows of its own table.
      for (const auto& x : t->terms(r)) EXPECT_NE(t->find(x.aop), nullptr) << r.aop;
    }
  }
}

// ---- one pass against the rule, posting by posting ----

using reports_test::plain_rule;
using reports_test::stored;

// A ledger whose accounts are the tables' prefixes, longer and shorter
// accounts beside them, postings on and around the bounds of the period,
// with and without unit and position, on ordinary, opening-balance,
// closing and unknown vouchers, some of them deleted.
class generated_ledger : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed is fixed and the draws are reduced with %, not with the standard distributions,
    // whose results differ between libraries, so a failure repeats with the same ledger. An added
    // or removed draw changes every posting after it.
    std::mt19937 rng(20240917);
    std::set<std::string> accounts{"0291", "1112", "2395", "9", "96", "9661"};
    for (const row_table* t : tables())
      for (std::string_view p : t->prefix_pool) {
        // From the prefix "169" come the accounts 169, 1691, 16997 and 16: an exact match, two
        // longer ones that match too, and a shorter one that must not. The shortening is skipped
        // for one digit, which would leave an empty account.
        std::string a(p);
        accounts.insert(a);
        accounts.insert(a + "1");
        accounts.insert(a + "97");
        if (a.size() > 1) accounts.insert(a.substr(0, a.size() - 1));
      }
    // The set has already sorted the accounts and dropped repeats, so an index drawn below picks
    // the same account on each run.
    std::vector<std::string> pool(accounts.begin(), accounts.end());
    const char* codes[] = {"T1",         "T2",        "PS1",      "PS0", " klase 3-8",
                           " zaključak", "Zaključak", "rezultat", "",    "NEMA"};
    f.voucher("T1", 1);
    f.voucher("T2", 1);
    f.voucher("PS1", 1, true);
    f.voucher("PS0", 1, true);
    f.voucher("rezultat", 1);
    // The same opening-balance flags as in the headers just added, for the plain rule to use. A
    // voucher added above has to be added here as well, or the two sides work from different data.
    ps = {{"PS1", true}, {"PS0", true}, {"T1", false}, {"T2", false}, {"rezultat", false}};
    // Days on the bounds of the periods used below and right beside them. For 2 January to 31
    // March, the postings of 1 January and 1 April fall just outside.
    const platform::date days[] = {day(2023, 1, 1),   day(2023, 12, 31), day(2024, 1, 1),
                                   day(2024, 1, 2),   day(2024, 3, 31),  day(2024, 4, 1),
                                   day(2024, 6, 15),  day(2024, 9, 30),  day(2024, 10, 1),
                                   day(2024, 12, 31), day(2025, 1, 1)};
    const char* units[] = {"J1", "J2", "J3", ""};
    const char* positions[] = {"P1", "P2", ""};
    auto t = f.ws->tables.promet().table();
    for (int i = 0; i < 4000; ++i) {
      stored x;
      x.racun = pool[rng() % pool.size()];
      x.datum = days[rng() % std::size(days)];
      x.codedok = codes[rng() % std::size(codes)];
      x.soje = units[rng() % std::size(units)];
      x.pozicija = positions[rng() % std::size(positions)];
      // Gives -20000 to 179999, that is -200.00 to 1799.99, so negative amounts occur too. The
      // cast comes before the subtraction because the draw is unsigned and would wrap around.
      const int64_t cents = static_cast<int64_t>(rng() % 200000) - 20000;
      const decimal a = decimal::from_units(cents, 2);
      // About a third of the postings carry both amounts. The rest split evenly between d alone
      // and p alone.
      if (rng() % 3 == 0)
        x.d = a, x.p = decimal::from_units(static_cast<int64_t>(rng() % 5000), 2);
      else if (rng() % 2)
        x.d = a;
      else
        x.p = a;
      x.deleted = rng() % 17 == 0;
      // The same record goes into the table and into the vector, deleted ones included with their
      // flag, so the engine and the plain rule see the same 4000 postings.
      reports_test::book_stored(*t, x, "G" + std::to_string(i));
      postings.push_back(x);
    }
  }

  // The registered tables plus the probe table. SetUp takes its accounts from this list and the
  // test below loops over it, so each table under test has postings that match its prefixes.
  static std::vector<const row_table*> tables() {
    auto all = reports::row_tables();
    all.push_back(&reports::layouts::probe_layout);
    return all;
  }

  reports_test::fixture f;
  std::vector<stored> postings;
  std::map<std::string, bool> ps;
};

choice of_codes(std::initializer_list<const char*> codes) {
  choice c;
  // With every_row off only the ticked codes count, so an empty list selects nothing, unlike
  // choice::all(). The code "***" stands for postings whose unit or position is empty.
  c.every_row = false;
  for (const char* code : codes) c.ticked.push_back({code, "", true});
  return c;
}

TEST_F(generated_ledger, OnePassEqualsTheRuleForEveryTable) {
  struct pass_case {
    const char* what;
    pass_request request;
  };
  auto request = [](platform::date od, platform::date to, closing_rule c, choice j, choice p) {
    pass_request s;
    s.od = od, s.to = to, s.closing = c, s.jedinice = std::move(j), s.pozicije = std::move(p);
    return s;
  };
  // Six requests, each run with and without prior and on one and four threads: 24 scans for each
  // table. The last two, nothing ticked and a start after the end, must still succeed and agree
  // with the rule.
  std::vector<pass_case> cases = {
      {"year, all",
       request(day(2024, 1, 1), day(2024, 12, 31), closing_rule::none, choice::all(), choice::all())},
      {"quarter, both closings",
       request(day(2024, 1, 2), day(2024, 3, 31), closing_rule::both, choice::all(), choice::all())},
      {"zaključak alone, ticked units and positions",
       request(day(2024, 1, 1), day(2024, 9, 30), closing_rule::zakljucak, of_codes({"J1", "***"}),
            of_codes({"P2"}))},
      {"only the empty unit", request(day(2023, 1, 1), day(2025, 1, 1), closing_rule::both,
                                   of_codes({"***"}), of_codes({"P1", "P2", "***"}))},
      {"nothing ticked",
       request(day(2024, 1, 1), day(2024, 12, 31), closing_rule::none, of_codes({}), choice::all())},
      {"start after end",
       request(day(2024, 6, 15), day(2024, 1, 1), closing_rule::none, choice::all(), choice::all())},
  };
  plain_rule rule(postings, ps);
  for (const row_table* t : tables())
    for (const auto& c : cases)
      for (bool prior : {false, true})
        for (int threads : {1, 4}) {
          SCOPED_TRACE(std::string(t->name) + ": " + c.what + (prior ? ", prior" : "") +
                       ", threads " + std::to_string(threads));
          // A copy, since the cases are shared by all the tables and only the thread count
          // changes.
          pass_request s = c.request;
          s.threads = threads;
          auto totals = reports::scan(*f.ws, *t, s);
          ASSERT_TRUE(totals.ok()) << totals.error().describe();
          reports::statement_values v;
          // prior is given to resolve and not to scan, so the totals of a scan must hold whatever
          // either reading needs.
          reports::resolve(*t, totals->part(0), prior, 1, v);
          // Month 0 and group -1 mean that the rule is not narrowed to a month or a group.
          for (const row_def& r : t->rows)
            ASSERT_EQ(v.get(r.aop, 1), rule.row(*t, r, s, prior, 0, -1)) << "AOP " << r.aop;
        }
}

TEST_F(generated_ledger, MonthsAndGroupsFromOneScan) {
  const row_table& t = reports::aopbilanca316();
  pass_request s;
  // Starting on 2 January leaves the postings of 1 January outside the period although they belong
  // to month 1.
  s.od = day(2024, 1, 2);
  s.to = day(2024, 12, 31);
  s.godina = 2024;
  s.closing = closing_rule::both;
  s.grupe = {{"J1"}, {"J2", "J3"}, {}};
  s.by_month = true;
  plain_rule rule(postings, ps);
  auto totals = reports::scan(*f.ws, t, s);
  ASSERT_TRUE(totals.ok()) << totals.error().describe();
  for (int g = 0; g < 3; ++g)
    for (int m = 1; m <= 12; ++m) {
      SCOPED_TRACE("group " + std::to_string(g) + ", month " + std::to_string(m));
      reports::statement_values v;
      // Each group takes 13 consecutive parts, with its months at offsets 1 to 12. Group 1, month
      // 3 is part 16, and the last one read is 2 * 13 + 12 = 38.
      reports::resolve(t, totals->part(static_cast<size_t>(g * 13 + m)), false, 2, v);
      for (const row_def& r : t.rows)
        ASSERT_EQ(v.get(r.aop, 2), rule.row(t, r, s, false, m, g)) << "AOP " << r.aop;
    }
}

// The balance sheet (only "zaključak" left out) and PR-RAS (both closing
// vouchers left out) from one pass over the postings, each by its own rule.
TEST_F(generated_ledger, TablesOfTwoClosingRulesShareOnePass) {
  const row_table& bilanca = reports::aopbilanca316();
  const row_table& prras = reports::aopprras992();
  // If both tables had the same closing rule, sharing a pass would prove nothing about keeping the
  // rules apart.
  ASSERT_NE(bilanca.closing[1], prras.closing[1]);
  plain_rule rule(postings, ps);
  for (int column : {1, 2})
    for (int threads : {1, 4}) {
      SCOPED_TRACE("column " + std::to_string(column) + ", threads " + std::to_string(threads));
      // No closing rule is set here: compute_columns has to take it from each table. The check
      // below builds the same request per table, with closing[column - 1] filled in.
      pass_request s;
      s.od = day(2024, 1, 2);
      s.to = day(2024, 9, 30);
      s.jedinice = of_codes({"J1", "***"});
      s.pozicije = of_codes({"P1", "P2"});
      s.threads = threads;
      reports::statement_values vb, vp;
      const reports::column_target both[] = {{&bilanca, &vb}, {&prras, &vp}};
      ASSERT_TRUE(reports::compute_columns(*f.ws, both, s, column).ok());
      for (const auto& x : both) {
        pass_request own = s;
        own.closing = x.table->closing[column - 1];
        for (const row_def& r : x.table->rows)
          ASSERT_EQ(x.values->get(r.aop, column), rule.row(*x.table, r, own, column == 1, 0, -1))
              << x.table->name << " AOP " << r.aop;
      }
    }
}

// Last year's opening-balance vouchers are those of last year's headers.
TEST(LastYearPass, OpeningBalanceByLastYearsHeaders) {
  reports_test::fixture f;
  f.voucher("L1", 1, false);  // this year's header of the same code says otherwise
  const std::string lani = f.dir.file("lani");
  platform::env& e = platform::default_env();
  ASSERT_TRUE(data::create_dataset(e, lani, f.dir.file("lani-program")).ok());
  {
    auto tem = platform::dbf::table::open(e, lani + "/tem.dbf");
    ASSERT_TRUE(tem.ok());
    auto h = (*tem)->blank();
    ASSERT_TRUE(h.set_text("codedok", "L1").ok());
    // Last year's header marks L1 as an opening-balance voucher, while the header added above for
    // this year does not.
    ASSERT_TRUE(h.set_flag("ps", true).ok());
    ASSERT_TRUE((*tem)->append(h).ok());
    auto promet = platform::dbf::table::open(e, lani + "/promet.dbf");
    ASSERT_TRUE(promet.ok());
    auto r = (*promet)->blank();
    ASSERT_TRUE(r.set_text("codepro", "X1").ok());
    ASSERT_TRUE(r.set_date("datum", day(2023, 1, 1)).ok());
    ASSERT_TRUE(r.set_text("racun", "11121").ok());
    ASSERT_TRUE(r.set_number("duguje", money("40")).ok());
    ASSERT_TRUE(r.set_text("codedok", "L1").ok());
    ASSERT_TRUE((*promet)->append(r).ok());
  }
  f.ws->settings.korputlane = lani;
  const row_table& t = reports::layouts::probe_layout;
  // Without last year's headers the posting of 40 counts as an ordinary voucher, so it moves from
  // row 9 to row 10.
  for (bool headers : {true, false}) {
    SCOPED_TRACE(headers ? "with last year's headers" : "without them");
    reports::last_year ly = reports::open_last_year(*f.ws, headers);
    ASSERT_TRUE(ly.promet);
    EXPECT_EQ(static_cast<bool>(ly.tem), headers);
    pass_request s;
    s.od = day(2023, 1, 1), s.to = day(2023, 12, 31);
    // Replaces the postings and headers the pass reads. Without them the workspace's own would be
    // used, and those do not hold this posting.
    s.postings = ly.promet, s.headers = ly.tem;
    reports::statement_values v;
    ASSERT_TRUE(reports::compute_column(*f.ws, t, s, 1, v).ok());
    EXPECT_EQ(v.get(9, 1), money(headers ? "40" : "0"));   // opening-balance vouchers
    EXPECT_EQ(v.get(10, 1), money(headers ? "0" : "40"));  // every other voucher
    // The posting is dated 1 January 2023, the same day as od, so this row takes it only while it
    // counts as an opening balance.
    EXPECT_EQ(v.get(12, 1), money(headers ? "40" : "0"));  // on the period's first day
  }
}

TEST(StatementIndex, ColumnTwoAgainstColumnOne) {
  const row_table& t = reports::layouts::probe_layout;
  reports::statement_values v;
  const struct {
    int aop;
    const char *c1, *c2, *index;
  } cases[] = {
      {1, "200", "100", "50"},        {2, "-200", "100", "-50"}, {3, "0", "100", "0"},
      {4, "3", "1", "33.3333333333"}, {5, "0", "0", "0"},
  };
  // Both columns have to be in place before index_column, which derives column 3 from them.
  for (const auto& c : cases) v.set(c.aop, 1, money(c.c1)), v.set(c.aop, 2, money(c.c2));
  reports::index_column(t, v);
  for (const auto& c : cases) EXPECT_EQ(v.get(c.aop, 3), money(c.index)) << c.aop;
}

}  // namespace
