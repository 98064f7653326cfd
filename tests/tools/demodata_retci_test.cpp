// The demo data set fills the statements: over the year as the statements
// window runs them, every section of every statement has rows summed from
// postings that are not 0, in this year's column and in last year's where
// the statement has one, and the consolidated workbooks have several groups
// of units with postings of their own to add.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "demo_folder.h"
#include "demodata_lib.h"
#include "plan/proracun.h"
#include "plan/ioi.h"
#include "plan/planovi.h"
#include "plan/promet_proracuna.h"
#include "plan/redovi.h"
#include "plan/stavke.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "reports/last_year.h"
#include "reports/lika.h"
#include "reports/row_table.h"
#include "reports/sdz1.h"
#include "reports/statement.h"
#include "settings_record/files.h"
#include "support/temp_dir.h"

using platform::date;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

namespace {

struct section {
  int first, last;
  const char* name;
  bool prior;  // last year's column is computed for it
};

struct statement {
  const char* table;
  std::vector<section> sections;
};

// The sections of each statement as its form divides it.
const std::vector<statement>& statements() {
  static const std::vector<statement> s = {
      {"aopprras899",
       {{1, 131, "prihodi poslovanja", true},
        {132, 250, "rashodi poslovanja", true},
        {251, 303, "prihodi od prodaje nefinancijske imovine", true},
        {304, 383, "rashodi za nabavu nefinancijske imovine", true},
        {384, 490, "primici od financijske imovine i zaduživanja", true},
        {491, 606, "izdaci za financijsku imovinu i otplate zajmova", true},
        {607, 646, "obvezni analitički podaci o prihodima", true},
        {647, 737, "obvezni analitički podaci o rashodima", true},
        {738, 799, "obvezni analitički podaci o primicima", true},
        {800, 863, "obvezni analitički podaci o izdacima", true},
        {864, 899, "obvezni dodatni podaci", false}}},
      {"aopsprras126",
       {{1, 8, "prihodi poslovanja", true},
        {9, 19, "rashodi poslovanja", true},
        // Row 020 sums class 7 whole, its closing account 79111 too, which
        // last year's result voucher ("rezultat", counted in column 1)
        // brings back to 0; the section is one with the acquisitions.
        {20, 28, "nefinancijska imovina", true},
        {29, 41, "obvezni analitički podaci o prihodima", true},
        {42, 90, "obvezni analitički podaci o rashodima", true},
        {91, 126, "dani i primljeni zajmovi", false}}},
      {"aopbilanca316",
       {{1, 64, "nefinancijska imovina", true},
        {65, 169, "financijska imovina", true},
        {170, 231, "obveze", true},
        {232, 253, "vlastiti izvori", true},
        {254, 255, "izvanbilančni zapisi", true},
        {256, 287, "analitika potraživanja", true},
        {288, 316, "analitika obveza", true}}},
      {"aopbil310",
       {{1, 63, "nefinancijska imovina", true},
        {64, 163, "financijska imovina", true},
        {164, 223, "obveze", true},
        {224, 244, "vlastiti izvori", true},
        {245, 251, "izvanbilančni zapisi", true},
        {252, 282, "analitika potraživanja", true},
        {283, 310, "analitika obveza", true}}},
      // The non-profit forms over a budget user's chart: its classes 3 and
      // 4 read as revenue and expenditure, its money and its assets in
      // preparation (class 05) as the form's off-balance records. The
      // form's own surplus and deficit (5221, 5222) and off-balance class
      // (61) have no account a budget user posts to.
      {"aopprrasnpf169",
       {{1, 55, "prihodi", true},
        {56, 145, "rashodi", true},
        {154, 160, "novčana sredstva", true},
        {161, 171, "izvanbilančni zapisi", true}}},
      {"aopbilnpf201",
       {{1, 75, "nefinancijska imovina", true},
        {76, 145, "financijska imovina", true},
        {146, 200, "obveze i vlastiti izvori", true}}},
  };
  return s;
}

}  // namespace

class demodata_retci : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tmp_ = new temp_dir;
    dir_ = tmp_->file("demo");
    demodata::options o;
    ASSERT_NO_FATAL_FAILURE(demo_testing::make_demo(dir_, o));
    ws_ = new app::workspace(default_env(), dir_, platform::secret_key::from_bytes({}));
    ASSERT_NO_FATAL_FAILURE(demo_testing::open_demo(*ws_, dir_));
    ws_->period.datodp = *date::from_ymd(o.year, 1, 1);
    ws_->period.datdop = *date::from_ymd(o.year, 12, 31);
  }
  static void TearDownTestSuite() {
    if (ws_) ws_->tables.close_all();
    delete ws_;
    delete tmp_;
    ws_ = nullptr;
    tmp_ = nullptr;
  }
  static temp_dir* tmp_;
  static std::string dir_;
  static app::workspace* ws_;
};

temp_dir* demodata_retci::tmp_ = nullptr;
std::string demodata_retci::dir_;
app::workspace* demodata_retci::ws_ = nullptr;

TEST_F(demodata_retci, every_section_of_every_statement_has_rows_in_both_years) {
  ASSERT_NE(ws_, nullptr);
  for (const statement& s : statements()) {
    SCOPED_TRACE(s.table);
    const reports::row_table* t = reports::find_row_table(s.table);
    ASSERT_NE(t, nullptr);
    reports::statement_values v;
    const reports::column_target target{t, &v};
    reports::pass_request r;
    r.od = ws_->period.datodp;
    r.to = ws_->period.datdop;
    std::vector<std::string> told;
    auto both = reports::compute_both_years(*ws_, {&target, 1}, r,
                                            [&](const std::string& m) { told.push_back(m); });
    ASSERT_TRUE(both.ok()) << both.error().describe();
    EXPECT_TRUE(both->lani) << "last year's postings not read";
    EXPECT_TRUE(told.empty()) << told.front();
    for (const section& sec : s.sections) {
      SCOPED_TRACE(sec.name);
      int leaves = 0, now = 0, before = 0;
      for (const reports::row_def& row : t->rows) {
        if (row.aop < sec.first || row.aop > sec.last || row.kind != reports::row_kind::leaf)
          continue;
        ++leaves;
        const bool a = !v.get(row.aop, 1).is_zero(), b = !v.get(row.aop, 2).is_zero();
        now += b;
        before += a;
      }
      ASSERT_GT(leaves, 0);
      EXPECT_GT(now, 0) << "no row of this year";
      if (sec.prior) {
        EXPECT_GT(before, 0) << "no row of last year";
      }
    }
  }
}

TEST_F(demodata_retci, the_county_table_has_rows_of_every_class_in_the_year) {
  ASSERT_NE(ws_, nullptr);
  reports::pass_request r;
  r.od = ws_->period.datodp;
  r.to = ws_->period.datdop;
  auto v = reports::lika_compute(*ws_, r);
  ASSERT_TRUE(v.ok()) << v.error().describe();
  struct part {
    const reports::row_table* table;
    const reports::statement_values* values;
    int first, last;
    const char* name;
  };
  const part parts[] = {
      {&reports::likaprihodi41(), &v->prihodi, 7, 26, "prihodi poslovanja"},
      {&reports::likaprihodi41(), &v->prihodi, 27, 35, "prihodi od prodaje nefinancijske imovine"},
      {&reports::likaprihodi41(), &v->prihodi, 36, 40,
       "primici od financijske imovine i zaduživanja"},
      {&reports::likarashodi(), &v->rashodi, 8, 37, "rashodi poslovanja"},
      {&reports::likarashodi(), &v->rashodi, 38, 50, "rashodi za nabavu nefinancijske imovine"},
      {&reports::likarashodi(), &v->rashodi, 51, 61,
       "izdaci za financijsku imovinu i otplate zajmova"},
      {&reports::likarashodi(), &v->rashodi, 63, 65, "rezultat"},
  };
  // The year's column (R) of every class.
  for (const part& p : parts) {
    SCOPED_TRACE(p.name);
    bool year = false;
    for (const reports::row_def& row : p.table->rows)
      if (row.aop >= p.first && row.aop <= p.last && row.kind == reports::row_kind::leaf)
        year = year || !p.values->get(row.aop, 16).is_zero();
    EXPECT_TRUE(year) << "no row of the year";
  }
}

TEST_F(demodata_retci, the_consolidated_workbooks_add_several_groups_each_with_its_own_rows) {
  ASSERT_NE(ws_, nullptr);
  auto groups = reports::consolidation_groups(*ws_, 7);
  ASSERT_TRUE(groups.ok()) << groups.error().describe();
  size_t named = 0;
  while (named < groups->size() && !(*groups)[named].empty()) ++named;
  // The four-group workbooks have a column for every group.
  ASSERT_GE(named, 4u);
  for (size_t g = named; g < groups->size(); ++g) EXPECT_TRUE((*groups)[g].empty()) << g + 1;
  const reports::row_table* t = reports::find_row_table("aopprras995");
  ASSERT_NE(t, nullptr);
  reports::statement_values v;
  auto st =
      reports::consolidated_values(*ws_, *t, *groups, ws_->period.datodp, ws_->period.datdop, v);
  ASSERT_TRUE(st.ok()) << st.describe();
  // Each group has revenue and expenditure of its own, and the groups'
  // columns add up to the whole school's.
  reports::statement_values whole;
  std::vector<std::vector<std::string>> one;
  for (const auto& g : *groups) {
    if (one.empty()) one.emplace_back();
    one.front().insert(one.front().end(), g.begin(), g.end());
  }
  st = reports::consolidated_values(*ws_, *t, one, ws_->period.datodp, ws_->period.datdop, whole);
  ASSERT_TRUE(st.ok()) << st.describe();
  for (size_t g = 0; g < named; ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    bool revenue = false, expense = false;
    for (const reports::row_def& row : t->rows) {
      if (row.kind != reports::row_kind::leaf) continue;
      const char cls = t->prefixes(row).front().front();
      const bool some = !v.get(row.aop, static_cast<int>(g) + 1).is_zero();
      revenue = revenue || (cls == '6' && some);
      expense = expense || (cls == '3' && some);
    }
    EXPECT_TRUE(revenue);
    EXPECT_TRUE(expense);
  }
  int rows = 0;
  for (const reports::row_def& row : t->rows) {
    if (row.kind != reports::row_kind::leaf || row.abs) continue;
    decimal sum;
    for (size_t g = 0; g < named; ++g) sum += v.get(row.aop, static_cast<int>(g) + 1);
    EXPECT_EQ(sum.to_string(), whole.get(row.aop, 1).to_string()) << "AOP " << row.aop;
    rows += !sum.is_zero();
  }
  EXPECT_GT(rows, 20);
}

// The year's financial plans: the adopted one and its amendment, the
// default, each with revenue and expense rows by funding source; the
// amendment covers what the year spent and earned on each of its rows; the
// execution report sets each position's plans against the year.
TEST_F(demodata_retci, the_amended_plan_covers_the_year_and_the_execution_report_shows_it) {
  ASSERT_NE(ws_, nullptr);
  auto plans = plan::zivi_planovi(*ws_);
  ASSERT_TRUE(plans.ok()) << plans.error().describe();
  ASSERT_EQ(plans->size(), 2u);
  auto zadani = plan::zadani_plan(*ws_);
  ASSERT_TRUE(zadani.ok() && zadani->has_value());
  EXPECT_EQ((*zadani)->recno, plans->back());
  auto prvi = plan::procitaj(*ws_, plans->front());
  ASSERT_TRUE(prvi.ok()) << prvi.error().describe();
  EXPECT_FALSE(prvi->activan);

  auto promet = ws_->tables.require("promet");
  ASSERT_TRUE(promet.ok());
  auto ove = plan::promet_po_racunima::izracunaj(**promet);
  ASSERT_TRUE(ove.ok()) << ove.error().describe();

  // Row by row: account, the twelve amounts.
  using rows = std::map<std::string, std::array<decimal, 12>>;
  auto read = [&](const plan::plan_zapis& z, plan::vrsta v) {
    rows out;
    auto o = plan::fajli(*ws_, z.codefpl, z.pozicija, z.razina);
    EXPECT_TRUE(o.ok()) << o.error().describe();
    if (!o.ok()) return out;
    EXPECT_TRUE(o->napomene.empty());
    platform::dbf::table& t = *o->datoteka(v);
    auto live = plan::zivi_redovi(t);
    EXPECT_TRUE(live.ok());
    for (uint32_t n : *live) {
      auto r = t.read(n);
      EXPECT_TRUE(r.ok());
      auto& a = out[platform::trimmed(r->text("racun"))];
      for (int k = 1; k <= 12; ++k) a[static_cast<size_t>(k - 1)] += plan::iznos(*r, k);
    }
    return out;
  };
  for (plan::vrsta v : {plan::vrsta::prihodi, plan::vrsta::rashodi}) {
    SCOPED_TRACE(v == plan::vrsta::prihodi ? "prihodi" : "rashodi");
    const rows adopted = read(*prvi, v), amended = read(**zadani, v);
    ASSERT_EQ(adopted.size(), amended.size());
    std::set<int> sources;
    int planned = 0;
    for (const auto& [racun, a] : amended) {
      SCOPED_TRACE(racun);
      decimal total, before;
      for (size_t k = 0; k < 12; ++k) {
        total += a[k];
        before += adopted.at(racun)[k];
        EXPECT_GE(a[k].sign(), 0);
        if (!a[k].is_zero()) sources.insert(static_cast<int>(k) + 1);
      }
      const decimal year = v == plan::vrsta::prihodi ? -ove->pod(racun) : ove->pod(racun);
      EXPECT_GE(total, year);
      EXPECT_GE(total, before);
      planned += !total.is_zero();
    }
    EXPECT_GT(planned, 10);
    EXPECT_GE(sources.size(), 4u);
  }

  // The year's budget takes its expense columns from the two plans, each
  // column the plan's twelve amounts added by the grid's rows (three
  // characters) in whole units: "izvorni plan" the adopted one, "tekući
  // plan" the amendment.
  {
    auto by_row = [](const rows& plan_rows) {
      std::map<std::string, decimal> out;
      for (const auto& [racun, a] : plan_rows)
        for (const decimal& x : a) out[racun.substr(0, 3)] += x;
      std::map<std::string, decimal> whole;
      for (const auto& [racun, x] : out)
        if (!x.is_zero()) whole[racun] = x.rounded(0);
      return whole;
    };
    const auto want02 = by_row(read(*prvi, plan::vrsta::rashodi));
    const auto want03 = by_row(read(**zadani, plan::vrsta::rashodi));
    auto b = plan::procitaj_proracun(*ws_, 1);
    ASSERT_TRUE(b.ok()) << b.error().describe();
    auto o = plan::fajli_proracuna(*ws_, *b);
    ASSERT_TRUE(o.ok()) << o.error().describe();
    std::map<std::string, decimal> got02, got03;
    platform::dbf::table& t = *o->rashodi;
    for (uint32_t n = 1; n <= t.count(); ++n) {
      auto r = t.read(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted()) continue;
      const std::string racun = platform::trimmed(r->text("racun"));
      if (!r->number("iz02").is_zero()) got02[racun] += r->number("iz02");
      if (!r->number("iz03").is_zero()) got03[racun] += r->number("iz03");
    }
    EXPECT_GT(want03.size(), 10u);
    EXPECT_EQ(got02, want02);
    EXPECT_EQ(got03, want03);
  }

  // The report's table: each position's rows and their sources.
  auto ioi = plan::otvori_ioi(*ws_);
  ASSERT_TRUE(ioi.ok()) << ioi.error().describe();
  auto redovi = plan::redovi_ioi(**ioi);
  ASSERT_TRUE(redovi.ok());
  std::map<std::string, decimal> iz03;
  for (uint32_t n : *redovi) {
    auto r = (*ioi)->read(n);
    ASSERT_TRUE(r.ok());
    const std::string poz = platform::trimmed(r->text("pozicija"));
    if (poz.empty()) continue;
    bool ticked = false;
    for (int k = 1; k <= 12; ++k)
      ticked = ticked || r->flag(std::string(k < 10 ? "l0" : "l") + std::to_string(k));
    EXPECT_TRUE(ticked) << poz << " " << r->text("racun");
    EXPECT_GE(r->number("iz03"), r->number("iz02"));
    iz03[poz] += r->number("iz03");
  }
  EXPECT_GE(iz03.size(), 8u);
  // The current plan of a position covers what it spent.
  for (const auto& [poz, plan] : iz03) {
    const decimal spent = ove->pod("3", &poz) + ove->pod("4", &poz) + ove->pod("5", &poz);
    EXPECT_GE(plan, spent) << "position " << poz;
  }
  auto page = plan::pisi_ioi(*ws_, **ioi);
  ASSERT_TRUE(page.ok()) << page.error().describe();
  EXPECT_TRUE(page->napomene.empty()) << page->napomene.front();
  auto html = default_env().read_file(platform::join_path(ws_->program_dir(), page->ime));
  ASSERT_TRUE(html.ok());
  // The page is in the reports' code page.
  for (const char* name : {"Plaće i doprinosi zaposlenih", "Tekuće i investicijsko održavanje"}) {
    auto bytes = platform::codepage::cp1250().from_utf8(name);
    ASSERT_TRUE(bytes.ok());
    EXPECT_NE(html->find(*bytes), std::string::npos) << name;
  }
}
