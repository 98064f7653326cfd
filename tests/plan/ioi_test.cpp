// The execution report by activity: the rows of `ioi` its window works on,
// the row operations, the fill from a financial plan and "ioi.html".
#include "plan/ioi.h"

#include <gtest/gtest.h>

#include <map>

#include "app/selections.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "fixture.h"
#include "plan/redovi.h"
#include "platform/text.h"
#include "reports/fixture.h"
#include "reports/page_reader.h"
#include "support/chromium.h"

namespace {

using platform::decimal;
using reports_test::posting;
using reports_test::text_of;
using rows = std::vector<std::vector<std::string>>;

// Both helpers dereference the parsed value unchecked, so they are for literals known to be valid.
platform::date day(int y, int m, int d) { return *platform::date::from_ymd(y, m, d); }
decimal dec(const char* s) { return *decimal::parse(s); }

// A data set with the report's table open and three of the funding sources named. The path to last
// year's data points to a folder that does not exist, so a test has no earlier postings until it
// calls `lani`. The table has to be ensured before it is opened, and `t` stays null if opening
// fails.
struct ioi : plan_testing::knjiga {
  ioi() {
    ws->settings.korgodina = "2021";
    ws->settings.korfpl01 = "Opći <prihodi>";
    ws->settings.korfpl03 = "Vlastiti";
    ws->settings.korfpl12 = "Ostalo";
    ws->settings.korputlane = dir.file("nema");
    EXPECT_TRUE(app::ensure_ioi(*ws).ok());
    auto o = plan::otvori_ioi(*ws);
    EXPECT_TRUE(o.ok());
    if (o) t = *o;
  }
  // Makes a row through the report's own operations, then writes the remaining fields directly.
  // The stored name is "ime " and the account, which differs from any chart name used here, so a
  // test can tell which of the two was shown. Gives the record number, or 0 if no row was made.
  uint32_t red(const std::string& poz, const std::string& racun, const char* iz02 = "0",
               const char* iz03 = "0", std::initializer_list<int> ticks = {},
               const char* iznos = "0") {
    auto n = plan::novi_red_ioi(*ws, *t, racun);
    EXPECT_TRUE(n.ok());
    if (!n) return 0;
    EXPECT_TRUE(plan::upisi_poziciju_ioi(*t, *n, poz).ok());
    EXPECT_TRUE(t->update(*n, [&](platform::dbf::record& r) {
                   // Stops at the first tick that can't be set and hands its status to `update`,
                   // so a wrong source number fails the test instead of leaving a row without its
                   // tick.
                   for (int k : ticks)
                     if (auto s = r.set_flag(plan::kvacica(k), true); !s.ok()) return s;
                   // The four writes are done while the list is built, before the loop looks at
                   // the first status; the loop then reports the first failure among them.
                   for (auto s : {r.set_number("iz02", dec(iz02)), r.set_number("iz03", dec(iz03)),
                                  r.set_number("iznos", dec(iznos)),
                                  r.set_text("imerac", "ime " + racun)})
                     if (!s.ok()) return s;
                   return platform::status();
                 })
                    .ok());
    return *n;
  }
  void knjizi(const posting& p) {
    // The counter gives each posting its own key. It is shared with last year's postings, which
    // take the prefix "L" instead of "P".
    auto r = reports_test::posting_record(*ws->tables.promet().table(), p,
                                          "P" + std::to_string(++postings));
    ASSERT_TRUE(ws->tables.promet().insert(r).ok());
  }
  // Creates a second full data set in a subfolder and points the settings to it. Call it before
  // `knjizi_lani`, which opens its table in that folder.
  void lani() {
    lani_dir = dir.file("lani");
    ASSERT_TRUE(data::create_dataset(env(), lani_dir, lani_dir).ok());
    ws->settings.korputlane = lani_dir;
  }
  void knjizi_lani(const posting& p) {
    // Last year's table is opened by folder, since `ws->tables` serves the current data set.
    auto tl = data::open_table(env(), lani_dir, *data::find_table("promet"));
    ASSERT_TRUE(tl.ok());
    auto r = reports_test::posting_record(**tl, p, "L" + std::to_string(++postings));
    ASSERT_TRUE((*tl)->append(r).ok());
  }
  // Position → account → "iz02/iz03" of the window's rows.
  std::map<std::string, std::map<std::string, std::string>> stanje() {
    std::map<std::string, std::map<std::string, std::string>> out;
    auto rows = plan::redovi_ioi(*t);
    EXPECT_TRUE(rows.ok());
    for (uint32_t n : *rows) {
      auto r = t->read(n);
      // Rows sharing position and account overwrite each other here, and the last one read stays.
      // A test with such duplicates has to look at the rows themselves to see the others.
      out[r->text("pozicija")][r->text("racun")] = r->number("iz02").normalized().to_string() +
                                                   "/" + r->number("iz03").normalized().to_string();
    }
    return out;
  }
  // Writes the report under a fixed time and reads the page back as the cell texts of its first
  // table, head rows included. The settings must name the written file afterwards.
  rows pisi() {
    auto r = plan::pisi_ioi(*ws, *t, platform::date_time{day(2021, 3, 5), 9, 7, 2});
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().describe());
    EXPECT_EQ(ws->settings.korexcel, plan::ime_ioi);
    auto v = reports_test::read_page(stranica());
    EXPECT_EQ(v.title, "izvještaj o izvršenju");
    rows out;
    for (const auto& [w, cells] : v.tables[0]) {
      std::vector<std::string> row;
      for (const auto& c : cells) row.push_back(text_of(c));
      out.push_back(row);
    }
    return out;
  }
  std::string stranica() { return platform::join_path(dir.path(), plan::ime_ioi); }

  std::shared_ptr<platform::dbf::table> t;
  std::string lani_dir;
  int postings = 0;
};

TEST(redovi_ioi, three_character_accounts_by_position_then_account) {
  ioi f;
  const uint32_t b = f.red("B", "321");
  const uint32_t a2 = f.red("A", "322");
  const uint32_t a1 = f.red("A", "311");
  // Accounts of four and of two characters are stored in the same table but are not rows of the
  // window, so neither record number appears below.
  f.red("A", "3111");
  f.red("A", "31");
  const uint32_t bez = f.red("", "411");
  auto r = plan::redovi_ioi(*f.t);
  ASSERT_TRUE(r.ok());
  // An empty position sorts before the named ones, which puts `bez` first although it was made
  // last.
  EXPECT_EQ(*r, (std::vector<uint32_t>{bez, a1, a2, b}));
  // A position given moves the row among its position's rows.
  ASSERT_TRUE(plan::upisi_poziciju_ioi(*f.t, bez, "B").ok());
  // Account 300 places the row before 321 within B, so the new order shows both changes at work.
  ASSERT_TRUE(plan::upisi_racun_ioi(*f.t, bez, "300").ok());
  r = plan::redovi_ioi(*f.t);
  EXPECT_EQ(*r, (std::vector<uint32_t>{a1, a2, bez, b}));
  // This data set has no chart accounts, so the question uses the name stored in the row.
  auto q = plan::pitanje_brisanja_ioi(*f.ws, *f.t, a1);
  EXPECT_EQ(*q, "Zaista želite poništiti ime 311 ?");
}

// "briši" asks about the row the user sees: the chart's name of its account,
// as the grid's "naziv" shows it, even after the account was changed or when
// "novi red" stored no name; the stored name only when the chart lacks it.
TEST(pitanje_brisanja_ioi, names_the_row_as_the_grid_shows_it) {
  ioi f;
  f.konto("311", "Plaće (Bruto)");
  f.konto("322", "Rashodi za materijal <i> energiju");
  const uint32_t stari = f.red("A", "311");
  const uint32_t promijenjen = f.red("A", "311");
  // Changing the account leaves the stored name "ime 311" behind, so a question built from the row
  // alone would name the wrong account.
  ASSERT_TRUE(plan::upisi_racun_ioi(*f.t, promijenjen, "322").ok());
  auto novi = plan::novi_red_ioi(*f.ws, *f.t, "322");
  ASSERT_TRUE(novi.ok());
  // 399 is not in the chart above, which leaves the stored name as the one source for the
  // question.
  const uint32_t izvan = f.red("A", "399");
  struct slucaj {
    const char* what;
    uint32_t recno;
    const char* pitanje;
  };
  for (const slucaj& c : std::vector<slucaj>{
           {"the chart's name over the stored one", stari,
            "Zaista želite poništiti Plaće (Bruto) ?"},
           {"the account changed after the row was made", promijenjen,
            "Zaista želite poništiti Rashodi za materijal <i> energiju ?"},
           {"a new row holding its account alone", *novi,
            "Zaista želite poništiti Rashodi za materijal <i> energiju ?"},
           {"an account the chart lacks: the stored name", izvan,
            "Zaista želite poništiti ime 399 ?"},
       }) {
    auto q = plan::pitanje_brisanja_ioi(*f.ws, *f.t, c.recno);
    ASSERT_TRUE(q.ok()) << c.what;
    EXPECT_EQ(*q, c.pitanje) << c.what;
  }
}

TEST(brisi_ioi_bez_iznosa, spares_a_tick_of_source_12_and_any_amount) {
  ioi f;
  const uint32_t prazan = f.red("A", "311");
  // Each of the next three rows has exactly one reason to be spared: a tick of the last source, an
  // amount in `iznos`, or a plan in `iz03`.
  const uint32_t izvor12 = f.red("A", "312", "0", "0", {12});
  const uint32_t iznos = f.red("A", "313", "0", "0", {}, "5");
  const uint32_t plan = f.red("A", "314", "0", "7");
  auto rows = plan::redovi_ioi(*f.t);
  auto n = plan::brisi_ioi_bez_iznosa(*f.t, *rows);
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(*n, 1u);
  // A deleted record keeps its number and can still be read, so the mark is checked on the record
  // itself.
  EXPECT_TRUE(f.t->read(prazan)->deleted());
  for (uint32_t x : {izvor12, iznos, plan}) EXPECT_FALSE(f.t->read(x)->deleted());
  // The rows are gathered again, because the earlier list still holds the deleted one. The second
  // total is that of `iz03`, where the one amount left is 7.
  auto z = plan::zbrojevi_ioi(*f.t, *plan::redovi_ioi(*f.t));
  EXPECT_EQ((*z)[1], decimal(7));
}

TEST(popuni_ioi, a_plan_of_position_a_reaches_only_rows_of_a) {
  ioi f;
  f.konto("311", "Plaće <bruto>");
  f.red("", "311", "9");
  f.red("A", "321", "1", "4");
  f.red("A", "321", "2");  // the second row of the account keeps its plan
  const uint32_t p = f.plan("Plan A");
  f.set(p, "pozicija", "A");
  // The lines go into the plan's own file, found by its code and position; the fill below reads
  // this same open table.
  auto o = plan::fajli(*f.ws, f.zapis(p).codefpl, "A", 3);
  ASSERT_TRUE(o.ok());
  auto& pr = *o->rashodi;
  // Lines are grouped by the first three characters of the account, over the sources: 3111 with
  // 100.40 and 3112 with 50 make 150.40 for 311, stored as 150. 3211 gives 30 to 321. Account 32
  // is too short to belong to a group, and the zero of 3299 makes no row 329.
  for (auto [racun, k, iznos] : std::initializer_list<std::tuple<const char*, int, const char*>>{
           {"3111", 1, "100.40"}, {"3112", 2, "50"}, {"3211", 1, "30"}, {"32", 1, "1000"},
           {"3299", 1, "0"}}) {
    auto n = plan::novi_red(pr);
    ASSERT_TRUE(n.ok());
    ASSERT_TRUE(plan::upisi_racun(pr, *n, racun).ok());
    ASSERT_TRUE(plan::upisi_iznos(pr, *n, k, dec(iznos)).ok());
  }
  auto planovi = plan::planovi_za_ioi(*f.ws);
  ASSERT_TRUE(planovi.ok());
  ASSERT_EQ(planovi->size(), 1u);
  EXPECT_EQ((*planovi)[0].tekst, "15.01.2019 poz:A Plan A");
  EXPECT_EQ((*planovi)[0].pozicija, "A");
  auto n = plan::popuni_ioi(*f.ws, *f.t, pr, "A", "iz03");
  ASSERT_TRUE(n.ok()) << n.error().describe();
  // Two groups are written: 321 into a row that exists and 311 into a new one, since the 311
  // already there has no position and must keep its 9/0.
  EXPECT_EQ(*n, 2u);
  // `stanje` shows one row per account, here the second 321 with 2/0. The 30 in the first row is
  // therefore checked separately below.
  EXPECT_EQ(f.stanje(), (std::map<std::string, std::map<std::string, std::string>>{
                            {"", {{"311", "9/0"}}}, {"A", {{"311", "0/150"}, {"321", "2/0"}}}}));
  // The first row of 321 of A took the group's total; the new row 311 of A
  // carries the chart's name.
  auto rows = *plan::redovi_ioi(*f.t);
  std::vector<std::string> a321;
  for (uint32_t x : rows) {
    auto r = f.t->read(x);
    if (r->text("pozicija") == "A" && r->text("racun") == "321")
      a321.push_back(r->number("iz03").normalized().to_string());
    if (r->text("pozicija") == "A" && r->text("racun") == "311") {
      EXPECT_EQ(platform::trimmed(r->text("imerac")), "Plaće <bruto>");
    }
  }
  // Sorted so that the expected list does not depend on which of the two rows is read first.
  std::sort(a321.begin(), a321.end());
  EXPECT_EQ(a321, (std::vector<std::string>{"0", "30"}));
}

TEST(popuni_ioi, a_plan_of_two_character_accounts_changes_nothing) {
  ioi f;
  f.red("", "311", "9");
  const uint32_t p = f.plan("Plan");
  auto o = plan::fajli(*f.ws, f.zapis(p).codefpl, "", 3);
  ASSERT_TRUE(o.ok());
  auto n = plan::novi_red(*o->rashodi);
  ASSERT_TRUE(plan::upisi_racun(*o->rashodi, *n, "31").ok());
  ASSERT_TRUE(plan::upisi_iznos(*o->rashodi, *n, 1, dec("5")).ok());
  // The target is the field that already holds 9, so a fill that cleared old amounts before
  // finding nothing to write would show up in the check below.
  auto r = plan::popuni_ioi(*f.ws, *f.t, *o->rashodi, "", "iz02");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, 0u);
  EXPECT_EQ(f.stanje(), (std::map<std::string, std::map<std::string, std::string>>{
                            {"", {{"311", "9/0"}}}}));
}

// Follows position A through every column. Its plans are 100 + 50 = 150 and 200 + 0 = 200, its
// execution is 150 + 10 = 160 against 100 last year, so the indices are 160 / 100 × 100 = 160 and
// 160 / 200 × 100 = 80. B and C cover missing plans and divisors of zero.
TEST(pisi_ioi, positions_plans_executions_and_indices) {
  // Without last year's folder the report must still succeed, with 0,00 in that column and an
  // empty first index.
  for (bool s_lani : {true, false}) {
    SCOPED_TRACE(s_lani ? "with last year's postings" : "without them");
    ioi f;
    f.konto("311", "x");
    f.red("A", "311", "100", "200", {1, 12});
    f.red("A", "321", "50", "0", {3});
    f.red("B", "3111", "70", "80", {1});  // a long account: no plan
    f.red("C", "311", "10", "0");
    // The row without a position gets no line in the report, and its 999 must not turn up in
    // another position's plan.
    f.red("", "311", "999");
    f.knjizi({day(2021, 3, 1), "3111", "150", "0", "UR1", "", "", "A"});
    // Of the year-end postings, the one described as "rezultat" counts as execution, while "klase
    // 3-8" and "zaključak" are left out. With them A would come to 160 - 150 + 500 = 510.
    f.knjizi({day(2021, 12, 31), "4111", "10", "0", "rezultat", "", "", "A"});
    f.knjizi({day(2021, 12, 31), "3111", "0", "150", "klase 3-8", "", "", "A"});
    f.knjizi({day(2021, 12, 31), "3111", "500", "0", "zaključak", "", "", "A"});
    f.knjizi({day(2021, 3, 1), "3111", "40", "0", "UR1", "", "", "B"});
    // Position AA begins with A but is another position: its 5 must not raise A's total to 165,
    // and having no row in the table it gets no line.
    f.knjizi({day(2021, 3, 1), "3111", "5", "0", "UR1", "", "", "AA"});
    f.knjizi({day(2021, 3, 1), "3111", "8", "0", "UR1", "", "", "C"});
    if (s_lani) {
      f.lani();
      f.knjizi_lani({day(2020, 3, 1), "3111", "100", "0", "UR1", "", "", "A"});
      // Last year's closing entry is left out too; counted, it would bring A's 100 down to 0 and
      // leave the first index empty.
      f.knjizi_lani({day(2020, 12, 31), "3111", "0", "100", "zaključak", "", "", "A"});
      f.knjizi_lani({day(2020, 3, 1), "3111", "20", "0", "UR1", "", "", "C"});
    }
    const rows t = f.pisi();
    // Two head rows and one line each for A, B and C.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], (std::vector<std::string>{"BROJČANA OZNAKA I NAZIV", "IZVOR FINANCIRANJA",
                                              "IZVRŠENJE 2020.", "IZVORNI PLAN 2021.",
                                              "TEKUĆI PLAN 2021.", "IZVRŠENJE 2021.", "INDEKS 1",
                                              "INDEKS 2"}));
    EXPECT_EQ(t[1], (std::vector<std::string>{"1", "", "2", "3", "4", "5", "6=5/2*100",
                                              "7=5/4*100"}));
    // The ticks of A's rows are taken together, 1 and 12 from the first and 3 from the second, and
    // their names are listed in source order. The separator after the first name is a no-break
    // space, the next one an ordinary space.
    EXPECT_EQ(t[2], (std::vector<std::string>{"A", "", "Opći <prihodi>\u00a0Vlastiti Ostalo",
                                              s_lani ? "100,00" : "0,00", "150,00", "200,00",
                                              "160,00", s_lani ? "160,000" : "", "80,000"}));
    // B has just a four-character account, so neither its amounts nor its tick reach the report;
    // the line shows execution alone.
    EXPECT_EQ(t[3], (std::vector<std::string>{"B", "", "", "0,00", "0,00", "0,00", "40,00", "",
                                              ""}));
    // The current plan of C is zero, so the second index stays empty instead of dividing by it,
    // while the first is 8 / 20 × 100 = 40.
    EXPECT_EQ(t[4], (std::vector<std::string>{"C", "", "", s_lani ? "20,00" : "0,00", "10,00",
                                              "0,00", "8,00", s_lani ? "40,000" : "", ""}));
  }
}

TEST(pisi_ioi, an_empty_table_gives_the_heads_alone_and_names_read_as_text) {
  ioi f;
  // The page is written even without rows, and its two lines are the column titles and the column
  // numbers.
  EXPECT_EQ(f.pisi().size(), 2u);
  f.red("A", "311", "1", "1", {1});
  f.pisi();
  // The page is loaded in a browser because its parsed document shows how the name was understood:
  // escaped brackets there mean text, while an unescaped name would have become an element.
  auto c = testing_support::chromium_dom(f.stranica());
  ASSERT_TRUE(c.loaded);
  EXPECT_NE(c.dom.find("Opći &lt;prihodi&gt;"), std::string::npos);
  EXPECT_NE(c.dom.find("IZVJEŠTAJ O IZVRŠENJU FINANCIJSKOG PLANA ZA 2021. GODINU"),
            std::string::npos);
}

}  // namespace
