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

namespace reports::layouts {
extern const row_table probe_layout;
}

namespace {

using platform::decimal;
using reports::amount;
using reports::choice;
using reports::closing_rule;
using reports::pass_spec;
using reports::row_def;
using reports::row_kind;
using reports::row_table;
using reports::voucher_test;
using reports_test::day;
using reports_test::money;

int class_of(const row_table& t, const row_def& r) { return t.prefixes(r)[0][0] - '0'; }

TEST(RowTables, BalanceSheetHoldsTheRowsOfItsForm) {
  const row_table& t = reports::aopbilanca316();
  ASSERT_EQ(t.rows.size(), 316u);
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
  EXPECT_EQ(kinds[row_kind::leaf], 252);
  EXPECT_EQ(kinds[row_kind::zero], 11);
  EXPECT_EQ(kinds[row_kind::none], 53);
  EXPECT_EQ(kinds[row_kind::parent], 0);
  EXPECT_EQ(by_class, (std::map<int, int>{{0, 49}, {1, 108}, {2, 79}, {9, 14}}));
  EXPECT_EQ(t.prefixes(*t.find(158))[0], "169");
  EXPECT_EQ(t.prefixes(*t.find(164))[0], "179");
  EXPECT_EQ(t.closing[0], closing_rule::zakljucak);
  EXPECT_EQ(t.closing[1], closing_rule::zakljucak);

  ASSERT_NE(t.map, nullptr);
  EXPECT_EQ(t.map->sheet, 5);
  EXPECT_EQ(t.map->round, reports::rounding::cents);
  const auto cells = t.cells();
  ASSERT_EQ(cells.size(), 2u * (252 + 11));
  std::set<int> rows;
  std::set<std::pair<std::string_view, int>> seen;
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto& c = cells[i];
    EXPECT_EQ(c.letter, i < cells.size() / 2 ? "D" : "E");
    EXPECT_EQ(c.column, i < cells.size() / 2 ? 1 : 2);
    EXPECT_EQ(c.row, c.aop + (c.aop <= 254 ? 11 : 12)) << c.aop;
    EXPECT_TRUE(seen.emplace(c.letter, c.row).second) << c.letter << c.row;
    rows.insert(c.row);
  }
  EXPECT_EQ(*rows.begin(), 15);
  EXPECT_EQ(*rows.rbegin(), 327);
  EXPECT_FALSE(rows.count(266));
  for (int aop : {1, 2, 3, 316, 7, 253}) EXPECT_FALSE(rows.count(aop + (aop <= 254 ? 11 : 12)));
}

TEST(RowTables, EveryTableKeepsItsOwnRules) {
  ASSERT_FALSE(reports::row_tables().empty());
  for (const row_table* t : reports::row_tables()) {
    SCOPED_TRACE(std::string(t->name));
    EXPECT_EQ(reports::find_row_table(t->name), t);
    int last = 0;
    for (const row_def& r : t->rows) {
      EXPECT_GT(r.aop, last);
      last = r.aop;
      EXPECT_GE(r.aop, t->first_aop);
      EXPECT_LE(r.aop, t->last_aop);
      if (r.kind == row_kind::leaf) {
        EXPECT_GE(r.prefix_count, 1);
        for (std::string_view p : t->prefixes(r)) {
          EXPECT_GE(p.size(), 1u);
          EXPECT_LE(p.size(), 5u);
          EXPECT_EQ(p.find_first_not_of("0123456789"), std::string_view::npos) << p;
        }
      }
      for (const auto& x : t->terms(r)) EXPECT_NE(t->find(x.aop), nullptr) << r.aop;
    }
  }
}

// ---- one pass against the rule, posting by posting ----

struct stored {
  platform::date datum;
  std::string racun, codedok, soje, pozicija;
  decimal d, p;
  bool deleted = false;
};

// The plain rule: each row a sum over every posting.
class plain_rule {
 public:
  plain_rule(const std::vector<stored>& postings, const std::map<std::string, bool>& ps)
      : postings_(postings), ps_(ps) {}

  static bool ticked(const choice& c, const std::string& code) {
    if (c.everything) return true;
    for (const auto& r : c.ticked)
      if (r.code == "***" ? code.empty() : r.code == code) return true;
    return false;
  }

  bool takes(const stored& x, const pass_spec& s, int month, int group) const {
    if (x.deleted || x.datum.empty()) return false;
    if (x.datum < s.od || s.to < x.datum) return false;
    if (s.godina && x.datum.year() != *s.godina) return false;
    if (month && x.datum.month() != month) return false;
    if (!ticked(s.jedinice, x.soje) || !ticked(s.pozicije, x.pozicija)) return false;
    if (group >= 0) {
      const auto& g = s.grupe[static_cast<size_t>(group)];
      if (x.soje.empty() || std::find(g.begin(), g.end(), x.soje) == g.end()) return false;
    }
    const std::string code(platform::trim(x.codedok));
    if (s.closing != closing_rule::none && code == "zaključak") return false;
    if (s.closing == closing_rule::both && code == "klase 3-8") return false;
    return true;
  }

  decimal row(const row_table& t, const row_def& r, const pass_spec& s, bool prior, int month,
              int group) const {
    if (r.kind == row_kind::parent) {
      decimal sum;
      for (const auto& x : t.terms(r)) {
        decimal v = row(t, *t.find(x.aop), s, prior, month, group);
        sum += x.sign < 0 ? -v : v;
      }
      return sum;
    }
    if (r.kind != row_kind::leaf || (prior && r.current_only)) return {};
    decimal sum;
    for (const stored& x : postings_) {
      if (!takes(x, s, month, group)) continue;
      bool match = false;
      for (std::string_view p : t.prefixes(r)) match = match || x.racun.starts_with(p);
      if (!match) continue;
      auto it = ps_.find(x.codedok);
      const bool ps = it != ps_.end() && it->second;
      if (r.vouchers == voucher_test::opening && !ps) continue;
      if (r.vouchers == voucher_test::other && ps) continue;
      if (r.vouchers == voucher_test::opening_first_day && (!ps || x.datum != s.od)) continue;
      switch (r.take) {
        case amount::d_minus_p:
          sum += x.d - x.p;
          break;
        case amount::p_minus_d:
          sum += x.p - x.d;
          break;
        case amount::debit:
          sum += x.d;
          break;
        case amount::credit:
          sum += x.p;
          break;
      }
    }
    return r.abs && sum < decimal() ? -sum : sum;
  }

 private:
  const std::vector<stored>& postings_;
  const std::map<std::string, bool>& ps_;
};

// A ledger whose accounts are the tables' prefixes, longer and shorter
// accounts beside them, postings on and around the bounds of the period,
// with and without unit and position, on ordinary, opening-balance,
// closing and unknown vouchers, some of them deleted.
class generated_ledger : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(20240917);
    std::set<std::string> accounts{"0291", "1112", "2395", "9", "96", "9661"};
    for (const row_table* t : tables())
      for (std::string_view p : t->prefix_pool) {
        std::string a(p);
        accounts.insert(a);
        accounts.insert(a + "1");
        accounts.insert(a + "97");
        if (a.size() > 1) accounts.insert(a.substr(0, a.size() - 1));
      }
    std::vector<std::string> pool(accounts.begin(), accounts.end());
    const char* codes[] = {"T1",         "T2",        "PS1",      "PS0", " klase 3-8",
                           " zaključak", "Zaključak", "rezultat", "",    "NEMA"};
    f.voucher("T1", 1);
    f.voucher("T2", 1);
    f.voucher("PS1", 1, true);
    f.voucher("PS0", 1, true);
    f.voucher("rezultat", 1);
    ps = {{"PS1", true}, {"PS0", true}, {"T1", false}, {"T2", false}, {"rezultat", false}};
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
      const int64_t cents = static_cast<int64_t>(rng() % 200000) - 20000;
      const decimal a = decimal::from_units(cents, 2);
      if (rng() % 3 == 0)
        x.d = a, x.p = decimal::from_units(static_cast<int64_t>(rng() % 5000), 2);
      else if (rng() % 2)
        x.d = a;
      else
        x.p = a;
      auto r = t->blank();
      ASSERT_TRUE(r.set_text("codepro", "G" + std::to_string(i)).ok());
      ASSERT_TRUE(r.set_date("datum", x.datum).ok());
      ASSERT_TRUE(r.set_text("racun", x.racun).ok());
      ASSERT_TRUE(r.set_number("duguje", x.d).ok());
      ASSERT_TRUE(r.set_number("potrazuje", x.p).ok());
      ASSERT_TRUE(r.set_text("codedok", x.codedok).ok());
      ASSERT_TRUE(r.set_text("soje", x.soje).ok());
      ASSERT_TRUE(r.set_text("pozicija", x.pozicija).ok());
      auto recno = t->append(r);
      ASSERT_TRUE(recno.ok());
      if (rng() % 17 == 0) {
        ASSERT_TRUE(t->remove(*recno).ok());
        x.deleted = true;
      }
      postings.push_back(x);
    }
  }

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
  c.every_row = false;
  for (const char* code : codes) c.ticked.push_back({code, "", true});
  return c;
}

TEST_F(generated_ledger, OnePassEqualsTheRuleForEveryTable) {
  struct pass_case {
    const char* what;
    pass_spec spec;
  };
  auto spec = [](platform::date od, platform::date to, closing_rule c, choice j, choice p) {
    pass_spec s;
    s.od = od, s.to = to, s.closing = c, s.jedinice = std::move(j), s.pozicije = std::move(p);
    return s;
  };
  std::vector<pass_case> cases = {
      {"year, all",
       spec(day(2024, 1, 1), day(2024, 12, 31), closing_rule::none, choice::all(), choice::all())},
      {"quarter, both closings",
       spec(day(2024, 1, 2), day(2024, 3, 31), closing_rule::both, choice::all(), choice::all())},
      {"zaključak alone, ticked units and positions",
       spec(day(2024, 1, 1), day(2024, 9, 30), closing_rule::zakljucak, of_codes({"J1", "***"}),
            of_codes({"P2"}))},
      {"only the empty unit", spec(day(2023, 1, 1), day(2025, 1, 1), closing_rule::both,
                                   of_codes({"***"}), of_codes({"P1", "P2", "***"}))},
      {"nothing ticked",
       spec(day(2024, 1, 1), day(2024, 12, 31), closing_rule::none, of_codes({}), choice::all())},
      {"start after end",
       spec(day(2024, 6, 15), day(2024, 1, 1), closing_rule::none, choice::all(), choice::all())},
  };
  plain_rule rule(postings, ps);
  for (const row_table* t : tables())
    for (const auto& c : cases)
      for (bool prior : {false, true})
        for (int threads : {1, 4}) {
          SCOPED_TRACE(std::string(t->name) + ": " + c.what + (prior ? ", prior" : "") +
                       ", threads " + std::to_string(threads));
          pass_spec s = c.spec;
          s.threads = threads;
          auto totals = reports::scan(*f.ws, *t, s);
          ASSERT_TRUE(totals.ok()) << totals.error().describe();
          reports::statement_values v;
          reports::resolve(*t, totals->part(0), prior, 1, v);
          for (const row_def& r : t->rows)
            ASSERT_EQ(v.get(r.aop, 1), rule.row(*t, r, s, prior, 0, -1)) << "AOP " << r.aop;
        }
}

TEST_F(generated_ledger, MonthsAndGroupsFromOneScan) {
  const row_table& t = reports::aopbilanca316();
  pass_spec s;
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
      reports::resolve(t, totals->part(static_cast<size_t>(g * 13 + m)), false, 2, v);
      for (const row_def& r : t.rows)
        ASSERT_EQ(v.get(r.aop, 2), rule.row(t, r, s, false, m, g)) << "AOP " << r.aop;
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
  for (bool headers : {true, false}) {
    SCOPED_TRACE(headers ? "with last year's headers" : "without them");
    reports::last_year ly = reports::open_last_year(*f.ws, headers);
    ASSERT_TRUE(ly.promet);
    EXPECT_EQ(static_cast<bool>(ly.tem), headers);
    pass_spec s;
    s.od = day(2023, 1, 1), s.to = day(2023, 12, 31);
    s.postings = ly.promet, s.headers = ly.tem;
    reports::statement_values v;
    ASSERT_TRUE(reports::compute_column(*f.ws, t, s, 1, v).ok());
    EXPECT_EQ(v.get(9, 1), money(headers ? "40" : "0"));   // opening-balance vouchers
    EXPECT_EQ(v.get(10, 1), money(headers ? "0" : "40"));  // every other voucher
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
  for (const auto& c : cases) v.set(c.aop, 1, money(c.c1)), v.set(c.aop, 2, money(c.c2));
  reports::index_column(t, v);
  for (const auto& c : cases) EXPECT_EQ(v.get(c.aop, 3), money(c.index)) << c.aop;
}

}  // namespace
