// "konsolidacijski PR-RAS (Rerad)" of the statements window: the row table
// of the consolidated sheets against the counts of its form, and the run
// over a ledger of units in the four groups and outside them, written into
// a workbook made by the template maker and read back by LibreOffice:
// every written cell against the plain rule of its row and group, the
// cases an accountant checks, the cells that stay the template's, the
// header block, and where the workbook is saved.
#include "reports/chosen_workbook.h"
#include "reports/sdz1.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/confirm.h"
#include "platform/dbf/table.h"
#include "platform/xlsx.h"
#include "reports/fixture.h"
#include "reports/plain_rule.h"
#include "reports/templates.h"
#include "reports/workbook_fill.h"
#include "support/lo_reader.h"
#include "support/recording_viewer.h"

namespace {

using platform::decimal;
using reports::amount;
using reports::proracun_kraj;
using reports::row_def;
using reports::row_kind;
using reports::row_table;
using reports_test::day;
using reports_test::money;
using reports_test::stored;

// A row table compiled in, by name.
const row_table& table(const char* name) {
  const row_table* t = reports::find_row_table(name);
  if (!t) ADD_FAILURE() << "no row table " << name;
  return *t;
}

// The AOP numbers of 004 to 995 that are no rows: the totals of the form.
std::set<int> totals_of_the_form() {
  // Each entry is one AOP or an inclusive run of them. The runs also cover 640-642, which the
  // table holds as class-11 leaves, so this set is not the same as the rows of kind none.
  const char* runs =
      "012,018,024,032,035,039-040,043,045,047-048,051,056,059,062,065,068,071-072,080,087,095,"
      "102-103,108,116,120-121,124,127-128,132,134-135,145,147-149,154,156,160-161,166,174,184,"
      "186,194-195,200,208,213-214,217,221-222,225,228,231,234,236,239-240,245,248-249,252,255,"
      "261,264,268-274,281-283,287,294-295,300,309,314,319,322,327-328,331-332,334-336,340,"
      "347-348,353,362,367,372,375,380-381,384-385,387-388,390,392,394,396-397,401-410,415,418,"
      "422,424,431,436,444,448-449,452,455,458,461-462,466,468,471,474-475,480,484,486,493,498,"
      "506-507,510,513,516,519-521,526,529,533,535,542,547,555,559-560,563,566,569,572-573,577,"
      "579,582,585-586,591,595,597,604,609,617-618,621,624,627-628,631-638,640-648,676,787,873,"
      "958";
  std::set<int> out;
  std::string s(runs);
  size_t at = 0;
  while (at < s.size()) {
    // The last entry has no comma after it, so its end is the end of the text. Setting `at` to end
    // + 1 then steps past the size and stops the loop.
    size_t end = s.find(',', at);
    if (end == std::string::npos) end = s.size();
    const std::string part = s.substr(at, end - at);
    const size_t dash = part.find('-');
    const int lo = std::stoi(part.substr(0, dash));
    // A single number is a run of one. "039-040" gives lo 39 and hi 40, while "012" gives 12 for
    // both. std::stoi reads in base ten here, so the leading zeros do not turn a number into
    // octal.
    const int hi = dash == std::string::npos ? lo : std::stoi(part.substr(dash + 1));
    for (int a = lo; a <= hi; ++a) out.insert(a);
    at = end + 1;
  }
  return out;
}

// The consolidated workbooks are the fills of their tables' own buttons,
// in the window's order: the caption, the groups (the value columns of the
// map), the desktop name, the status texts before each group's column, the
// header block and the table of the rows below.
TEST(sdz1_forms, EachWorkbookIsTheFillOfItsTablesButton) {
  // The entries stand in the order in which tables_with_buttons() gives its tables, because the
  // loop pairs the two lists by position. A new button, or a changed order of one, needs the
  // matching change here.
  const struct {
    const char* table;
    const char* button;
    size_t groups;
    const char* desktop;
    std::vector<std::string_view> progress;
    bool header;
    const char* below;
  } forms[] = {
      // clang-format off
      {"aopprras995", "konsolidacijski PR-RAS (Rerad)", 4, "prras_sdz.xlsx",
       {"radim...51%", "radim...61%", "radim...71%", "radim...81%"}, true, ""},
      {"aopprras995pgz", "konsolidacijski PR-RAS, 7 grupa", 7, "prras_7_grupa.xlsx",
       {"radim...34%", "radim...51%", "radim...61%", "radim...71%", "radim...81%"}, false, ""},
      {"aopprras995gradri", "konsolidacijski PR-RAS, 3 grupe", 3, "prras_3_grupe.xlsx",
       {"radim...51%", "radim...61%", "radim...71%", "radim...81%"}, false, ""},
      {"aopprras899sdz", "konsolidacijski PR-RAS, 4 grupe (stari obrazac)", 4,
       "prras_4_grupe_stari.xlsx",
       {"radim...34%", "radim...51%", "radim...61%", "radim...71%", "radim...81%"}, false,
       "aopprras995sdz"},
      // clang-format on
  };
  const auto tables = reports::tables_with_buttons();
  // The loop runs over the tables but indexes `forms` too, so a difference in length has to stop
  // the test before the first access.
  ASSERT_EQ(tables.size(), std::size(forms));
  for (size_t i = 0; i < tables.size(); ++i) {
    const auto& want = forms[i];
    SCOPED_TRACE(want.table);
    const row_table& t = *tables[i];
    EXPECT_EQ(t.name, want.table);
    ASSERT_NE(t.fill, nullptr);
    EXPECT_EQ(t.fill->kind, reports::fill_kind::consolidated);
    EXPECT_EQ(t.fill->button, want.button);
    EXPECT_EQ(t.map->columns.size(), want.groups);
    EXPECT_EQ(t.fill->desktop_name, want.desktop);
    // The texts are copied into a vector of the same type as the expected list, so that a
    // difference in number, order or wording fails in one comparison.
    EXPECT_EQ(std::vector<std::string_view>(t.fill->progress.begin(), t.fill->progress.end()),
              want.progress);
    EXPECT_EQ(t.fill->header, want.header);
    EXPECT_EQ(t.fill->below, want.below);
  }
}

TEST(RowTables, ConsolidatedSheetHoldsTheRowsOfItsForm) {
  const row_table& t = table("aopprras995");
  const std::set<int> totals = totals_of_the_form();
  // A slip in the typed runs above would weaken the checks below without failing them, so the list
  // is first held to its own count. The set has folded any number that was typed twice.
  ASSERT_EQ(totals.size(), 206u);
  std::map<std::pair<int, int>, int> block_rows;  // the three blocks of the form
  std::set<int> absolute, leaves;
  for (const row_def& r : t.rows) {
    // Rows without a value must be totals of the form. Together with the counts after the loop
    // this accounts for the whole range: 206 totals less the three class-11 leaves are 203 rows of
    // none, and 203 + 789 leaves = 992.
    if (r.kind == row_kind::none) {
      EXPECT_TRUE(totals.count(r.aop)) << r.aop;
      continue;
    }
    SCOPED_TRACE(r.aop);
    ASSERT_EQ(r.kind, row_kind::leaf);
    leaves.insert(r.aop);
    ASSERT_EQ(r.prefix_count, 1);
    const std::string_view prefix = t.prefixes(r)[0];
    EXPECT_GE(prefix.size(), 2u);
    EXPECT_LE(prefix.size(), 5u);
    if (r.abs) absolute.insert(r.aop);
    // These three numbers are in the totals set but are leaves here, so they are settled before
    // the check that a leaf is no total. They share the prefix "11" and differ in what they take:
    // the balance, the debits and the credits.
    if (r.aop >= 640 && r.aop <= 642) {
      EXPECT_EQ(prefix, "11");
      EXPECT_EQ(r.take, r.aop == 640 ? amount::d_minus_p
                        : r.aop == 641 ? amount::debit
                                       : amount::credit);
      continue;
    }
    EXPECT_FALSE(totals.count(r.aop));
    // The sign follows the class of the account.
    const char k = prefix[0];
    // Classes 2, 6, 7 and 8 count credit less debit, the others debit less credit. So 6112 with
    // 2.50 on the debit side gives -2.50, and 34111 with 50.00 on the credit side gives -50. Class
    // 9 follows the second rule as well, and its rows come out positive through `abs`.
    const bool credit = k == '2' || k == '6' || k == '7' || k == '8';
    EXPECT_EQ(r.take, credit ? amount::p_minus_d : amount::d_minus_p);
    for (auto [lo, hi] : {std::pair{4, 280}, std::pair{284, 639}, std::pair{649, 995}})
      if (r.aop >= lo && r.aop <= hi) ++block_rows[{lo, hi}];
  }
  // The 789 leaves are the 786 rows of the three blocks, 201 + 242 + 343, and the class-11 rows
  // 640 to 642, which skip the block count.
  EXPECT_EQ(leaves.size(), 789u);
  // One row for each number from 4 to 995, whether it has a value or not: 995 - 4 + 1 = 992.
  EXPECT_EQ(t.rows.size(), 992u);
  EXPECT_EQ(block_rows, (std::map<std::pair<int, int>, int>{
                            {{4, 280}, 201}, {{284, 639}, 242}, {{649, 995}, 343}}));
  // These rows drop their sign. AOP 277 with prefix "96" sums 4.00 debit on 9664 and 10.00 credit
  // on 9661 to -6, and 6 is written.
  EXPECT_EQ(absolute, (std::set<int>{275, 276, 277, 278, 279, 280, 400, 639}));
  // expected() sets the same closing rule by hand for its plain computation. A change of the
  // table's rule has to be made there too, or the run tests compare two different sums.
  EXPECT_EQ(t.closing[1], reports::closing_rule::none);
  const struct {
    int aop;
    const char* prefix;
  } prefixes[] = {{4, "6111"},   {277, "96"},    {278, "9661"},  {400, "97"},
                  {639, "191"},  {649, "61315"}, {755, "36331"}, {788, "81212"},
                  {789, "81213"}, {874, "51212"}, {975, "23951"}, {995, "26564"}};
  for (const auto& p : prefixes) EXPECT_EQ(t.prefixes(*t.find(p.aop))[0], p.prefix) << p.aop;

  // 786 cells in each of D to G, at the row of its block, none twice; the
  // class-11 rows nowhere.
  ASSERT_NE(t.map, nullptr);
  EXPECT_EQ(t.map->sheet, 1);
  EXPECT_EQ(t.map->round, reports::rounding::units);
  const auto cells = t.cells();
  // Four columns of the 786 block rows. The class-11 leaves have values but no cells, which is why
  // this is less than four times the 789 leaves.
  ASSERT_EQ(cells.size(), 4u * 786);
  std::set<std::pair<std::string_view, int>> seen;
  std::map<std::string_view, std::set<int>> rows;
  for (const auto& c : cells) {
    // The distance between AOP and sheet row changes at the block borders. AOP 280 is in row 291
    // and 284 in row 296, 400 in 412 and 411 in 424, 639 in 652 and 649 in 663, 957 in 971 and 959
    // in 976.
    const int offset = c.aop <= 280 ? 11 : c.aop <= 400 ? 12 : c.aop <= 639 ? 13 : c.aop <= 957 ? 14 : 17;
    EXPECT_EQ(c.row, c.aop + offset) << c.aop;
    // Value columns count from 1, so column 1 is D and column 4 is G. Column C keeps the
    // template's AOP numbers.
    EXPECT_EQ(c.letter, std::string(1, static_cast<char>('C' + c.column)));
    // The pair of letter and row catches two AOPs sent to the same cell, where the later write
    // would silently replace the earlier one.
    EXPECT_TRUE(seen.emplace(c.letter, c.row).second) << c.letter << c.row;
    EXPECT_FALSE(c.aop >= 640 && c.aop <= 642);
    rows[c.letter].insert(c.row);
  }
  for (const char* letter : {"D", "E", "F", "G"}) {
    // The columns must fill exactly the same rows, so the bounds below, 4 + 11 = 15 and 995 + 17 =
    // 1012, hold for the four of them.
    EXPECT_EQ(rows[letter], rows["D"]) << letter;
    EXPECT_EQ(*rows[letter].begin(), 15);
    EXPECT_EQ(*rows[letter].rbegin(), 1012);
  }
}

// Stands in for the window during a run and keeps what it was told, in order. The tests replace it
// with a fresh one between cases, because the lists only grow.
struct recording_ui : reports::ras_ui {
  std::vector<std::string> statuses, refusals, starts;
  // What the file chooser answers. Left empty, it stands for a chooser that was closed without a
  // choice, and the run ends as cancelled.
  std::optional<std::string> template_path;
  void status(const std::string& t) override { statuses.push_back(t); }
  std::optional<std::string> choose_template(const std::string& start) override {
    starts.push_back(start);
    return template_path;
  }
  void refuse(const std::string& t) override { refusals.push_back(t); }
};

// Amounts come as text so that values such as 2.50 or 12.49 reach the decimal exactly, which the
// rounding cases rely on. An empty `soje` is a posting without a unit, and `deleted` marks one
// that must not count.
stored entry(platform::date d, const char* racun, const char* duguje, const char* potrazuje,
             const char* soje, const char* codedok = "T1", bool deleted = false) {
  stored x;
  x.datum = d;
  x.racun = racun;
  x.d = money(duguje);
  x.p = money(potrazuje);
  x.codedok = codedok;
  x.soje = soje;
  x.deleted = deleted;
  return x;
}

// A number as LibreOffice writes it into CSV.
std::string lo_text(const decimal& v) {
  // Rounds as the sheet is expected to show the value: 2.5 becomes 3, -2.5 becomes -3 and 0.49
  // becomes 0. A small negative value may round to the text "-0", which is folded into "0".
  std::string s = v.rounded(0).to_string(0);
  return s == "-0" ? "0" : s;
}

// The cells that stay the template's: the rows of the totals and between
// the blocks in D to G, and columns C and H.
const std::vector<std::string> template_cells = [] {
  std::vector<std::string> out;
  // Row 23 belongs to AOP 012 (12 + 11) and row 887 to AOP 873 (873 + 14), both totals inside a
  // block. The ranges below fill the gaps between blocks, such as 292 to 295 between AOP 280 and
  // AOP 284.
  std::vector<int> rows{23, 887};
  for (auto [lo, hi] : {std::pair{292, 295}, std::pair{413, 423}, std::pair{653, 662},
                        std::pair{972, 975}})
    for (int r = lo; r <= hi; ++r) rows.push_back(r);
  // Each of these cells gets a text before the fill. A stray write, even of a 0, replaces the text
  // and shows up, where in a blank cell it could be missed.
  for (int r : rows)
    for (const char* c : {"D", "E", "F", "G"}) out.push_back(c + std::to_string(r));
  for (const char* c : {"C14", "H15", "H424", "H1012", "C1013"}) out.push_back(c);
  return out;
}();

// Units of the four groups and outside them, and a year of postings.
class sdz1_run : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::env& e = platform::default_env();
    // J1 group 1; J2 group 2; no unit of group 3; J3 and J4 group 4; a
    // deleted unit of group 1; units of no group and of group 5.
    const struct {
      // A unit's group is its `kons` less one: 2 is group 1 and 5 is group 4. With four groups, 1,
      // 6, 7, 8 and 9 fall outside; with seven, 6 to 8 become groups 5 to 7 and only 1 and 9 stay
      // out.
      const char* soje;
      int kons;
      bool deleted;
    } units[] = {{"J1", 2, false}, {"J2", 3, false}, {"J3", 5, false}, {"J4", 5, false},
                 {"JD", 2, true},  {"J0", 1, false}, {"J6", 6, false}, {"J7", 7, false},
                 {"J8", 8, false}, {"J9", 9, false}};
    auto oje = f.ws->tables.get("oje");
    for (const auto& u : units) {
      auto r = oje->blank();
      ASSERT_TRUE(r.set_text("soje", u.soje).ok());
      ASSERT_TRUE(r.set_text("poje", std::string("jedinica ") + u.soje).ok());
      ASSERT_TRUE(r.set_number("kons", decimal(u.kons)).ok());
      // The record is appended first and removed afterwards, since the removal needs its number.
      // JD thus stands in the table as a deleted unit that carries a group, and its 800.00 on 6111
      // must not reach D15.
      auto recno = oje->append(r);
      ASSERT_TRUE(recno.ok());
      if (u.deleted) {
        ASSERT_TRUE(oje->remove(*recno).ok());
      }
    }
    f.voucher("T1", 1);
    f.voucher("klase 3-8", 6);
    f.voucher("zaključak", 6);
    const platform::date in = day(2022, 6, 15);
    // The same list feeds the ledger and expected(), which works out each cell from it by the
    // plain rule. A test that adds a posting must put it both here and into the ledger, or the two
    // sides differ.
    postings = {
        entry(in, "51212", "100.00", "0", "J1"),
        entry(in, "5121", "40.00", "0", "J2"),
        entry(in, "613151", "0", "100.00", "J1"),
        entry(in, "34111", "0", "50.00", "J1"),
        entry(in, "81212", "0", "30.00", "J2"),
        entry(in, "81213", "0", "20.00", "J2"),
        entry(in, "36331", "70.00", "0", "J1"),
        entry(in, "9661", "0", "10.00", "J1"),
        entry(in, "9664", "4.00", "0", "J1"),
        entry(in, "6111", "0", "2.50", "J1"),
        entry(in, "6112", "2.50", "0", "J1"),
        entry(in, "6113", "0", "1234.49", "J1"),
        entry(in, "3111", "200.00", "0", "J2", "klase 3-8"),
        entry(in, "3112", "30.00", "0", "J2", "zaključak"),
        entry(day(2021, 12, 31), "3113", "999.00", "0", "J1"),
        entry(day(2023, 1, 1), "3113", "998.00", "0", "J1"),
        entry(day(2022, 1, 1), "3114", "1.00", "0", "J1"),
        entry(day(2022, 12, 31), "3114", "2.00", "0", "J1"),
        entry(in, "6111", "0", "500.00", "J6"),
        entry(in, "6111", "0", "600.00", "J0"),
        entry(in, "6111", "0", "700.00", ""),
        entry(in, "6111", "0", "800.00", "JD"),
        entry(in, "6111", "0", "900.00", "J1", "T1", true),
        entry(in, "6111", "0", "5.00", "J3"),
        entry(in, "6111", "0", "6.00", "J4"),
        entry(in, "97", "0", "100.00", "J1"),
        entry(in, "191", "0", "25.00", "J3"),
        entry(in, "92211", "0", "60.00", "J1"),
        entry(in, "9673", "3.00", "0", "J2"),
        entry(in, "7111", "0", "11.00", "J4"),
        entry(in, "8113", "0", "12.00", "J1"),
        entry(in, "55312", "13.00", "0", "J2"),
        entry(in, "13213", "14.00", "0", "J3"),
        entry(in, "26564", "0", "15.00", "J1"),
        entry(in, "11121", "1000.00", "0", "J1"),
        entry(in, "711", "0", "9.00", "J1"),
        // The groups beyond the fourth.
        entry(in, "6415", "0", "12.50", "J7"),
        entry(in, "6419", "12.50", "0", "J8"),
        entry(in, "3835", "0.49", "0", "J6"),
        entry(in, "3842", "8.00", "0", "J1"),
        entry(in, "34237", "5.00", "0", "J1"),
        entry(in, "34274", "6.00", "0", "J2"),
        entry(in, "81631", "0", "7.00", "J8"),
        entry(in, "81641", "0", "9.00", "J7"),
        entry(in, "6111", "0", "400.00", "J9"),
    };
    int n = 0;
    // The running number gives each stored posting a key of its own, R1, R2 and so on. Tests that
    // add postings use other letters, G901 and S951 onwards, so that their keys do not meet these.
    for (const stored& x : postings)
      reports_test::book_stored(*f.ws->tables.promet().table(), x, "R" + std::to_string(++n));

    // Both ends belong to the period. The two postings on 3114 lie exactly on them and must give 1
    // + 2 = 3, while those on 3113, a day outside at either end, give 0.
    f.ws->period.datodp = day(2022, 1, 1);
    f.ws->period.datdop = day(2022, 12, 31);
    // The ticks count for nothing.
    f.ws->iis.rows = {{"J1", "J1 jedinica", false}, {"***", "*** knjiženja bez upisane jedinice", false}};
    f.ws->iis1.rows = {{"***", "*** knjiženja bez upisane pozicije", false}};

    desktop = f.dir.file("Radna površina");
    ASSERT_TRUE(e.make_dirs(desktop).ok());
    // Whether the chosen template lies directly in this folder decides where the result goes: to
    // the desktop, or beside the chosen file.
    own = reports::own_templates(*f.ws);
    ASSERT_TRUE(e.make_dirs(own).ok());
    other = f.dir.file("moji obrasci");
    ASSERT_TRUE(e.make_dirs(other + "/stari").ok());
    // The folder is stored with blanks around it and a slash at its end. The chooser is expected
    // to open on the trimmed path, `other` + "/".
    f.ws->settings.kordirproracxls = "  " + other + "/ ";
    make_sdz_template(own + "/prras_sdz_obrazac.xlsx");
    // By default a run takes the template from the program's own folder, so it saves to the
    // desktop. Tests of the other way set this path anew.
    ui.template_path = own + "/prras_sdz_obrazac.xlsx";
  }

  // A consolidated template whose cells the fill must not touch hold a text.
  void make_sdz_template(const std::string& out, const char* layout = "aopprras995",
                         const std::vector<std::string>& untouched = template_cells) {
    // The layout text names the table whose rows the form is made for, so `layout` has to fit the
    // table later given to run_with(). The second sheet is there to show that the fill leaves it
    // alone.
    reports_test::make_template(
        out, {"--sheets", "2", "--layout",
              reports_test::source(std::string("tools/rowtables/") + layout + ".txt")});
    auto wb = platform::xlsx::workbook::open(out);
    ASSERT_TRUE(wb.ok());
    // The marks go in after the template is made and before the run, and are saved over the same
    // file. They belong to the first sheet, the one that is filled.
    for (const std::string& cell : untouched) ASSERT_TRUE(wb->set_text(1, cell, "ostaje").ok());
    ASSERT_TRUE(wb->save(platform::default_env(), out).ok());
  }

  reports::proracun_ishod run() { return run_with(table("aopprras995")); }

  reports::proracun_ishod run_with(const row_table& t) {
    // Each way out of the run leads to a recorder of the fixture: the window, the questions and
    // the opening of files. The desktop is a folder of the test's own, so nothing reaches the real
    // one.
    reports::proracun_tools tools;
    tools.ui = &ui;
    tools.confirm = &questions;
    tools.desktop = &opened;
    tools.programs = &programs;
    tools.desktop_dir = desktop;
    return reports::table_fill(*f.ws, tools, t);
  }

  // The plain rule's value of a written cell of `t`.
  decimal expected(const row_table& t, const reports::cell_ref& c) const {
    // Builds by hand the request that the fill has to amount to: the whole of 2022, no closing
    // rule, and the fixture's groups. A test that changes the period cannot use this for its
    // cells.
    reports::pass_request s;
    s.od = day(2022, 1, 1);
    s.to = day(2022, 12, 31);
    s.closing = reports::closing_rule::none;
    s.grupe = groups;
    reports_test::plain_rule rule(postings, no_ps);
    // Cells count their columns from 1 and `groups` is indexed from 0, so column 1 (D) takes
    // groups[0], the unit J1. A table of three or four columns simply does not reach the later
    // groups.
    return reports::written_value(t, rule.row(t, *t.find(c.aop), s, false, 0, c.column - 1));
  }

  void check_every_cell(const testing_support::sheet_cells& cells,
                        const row_table& t = table("aopprras995"),
                        const std::vector<std::string>& untouched = template_cells) const {
    // A wrong value ends this helper at the first cell, which keeps one shifted row from printing
    // thousands of failures. The assertion returns from the helper alone, so the calling test goes
    // on to its own cases.
    for (const reports::cell_ref& c : t.cells()) {
      const std::string address = std::string(c.letter) + std::to_string(c.row);
      auto it = cells.find(address);
      ASSERT_NE(it, cells.end()) << address;
      ASSERT_EQ(it->second, lo_text(expected(t, c))) << address << " (AOP " << c.aop << ")";
    }
    // The marked cells are looked at one after another without stopping at a wrong text, so one
    // run shows each place where the fill wrote too much.
    for (const std::string& cell : untouched) {
      auto it = cells.find(cell);
      ASSERT_NE(it, cells.end()) << cell;
      EXPECT_EQ(it->second, "ostaje") << cell;
    }
  }

  std::vector<std::string> captions() const {
    // The statuses of a full run: a first text, then for each column the four percentages followed
    // by the cell marks of that column, and an empty text at the end that clears the line. The
    // marks are not regular, as D starts with a full address and the others with the bare letter.
    std::vector<std::string> out{"radim..."};
    const std::vector<std::vector<std::string>> columns = {
        {"D15", "D74", "D120", "D237", "D296", "D353", "D731", "D953"},
        {"E", "E147", "E500", "E731", "E888"},
        {"F", "F120", "F424", "F703", "F861"},
        {"G", "G74", "G257", "G507", "G785"}};
    for (const auto& col : columns) {
      for (const char* c : {"radim...51%", "radim...61%", "radim...71%", "radim...81%"})
        out.push_back(c);
      out.insert(out.end(), col.begin(), col.end());
    }
    out.push_back("");
    return out;
  }

  reports_test::fixture f;
  std::vector<stored> postings;
  std::map<std::string, bool> no_ps;
  // The units of the groups, as the plain rule takes them.
  std::vector<std::vector<std::string>> groups = {{"J1"}, {"J2"}, {}, {"J3", "J4"},
                                                  {"J6"}, {"J7"}, {"J8"}};
  std::string desktop, own, other;
  recording_ui ui;
  // Without an answer set in `on_da_ne` a question counts as declined. The case of the failing
  // save sets one to get past the question.
  app::scripted_confirmer questions;
  testing_support::recording_viewer opened;
  platform::system_programs programs;
};

TEST_F(sdz1_run, FourGroupsReadBackByLibreOffice) {
  platform::env& e = platform::default_env();
  // The bytes are taken before the run, so the comparison afterwards shows that the template
  // itself was not written.
  const std::string tpl = *ui.template_path, tpl_bytes = *e.read_file(tpl);
  const std::string before_dir = e.current_dir();
  settings::record& k = f.ws->settings;
  // The blanks around the texts are part of the test. Both name parts are trimmed and joined by
  // one blank in B1 and the contact is trimmed in B5, while the town in B2 keeps its trailing
  // blank.
  k.korime1 = "  Osnovna škola Ivana Gundulića ";
  k.korime2 = " Ulica 1 ";
  k.kormjesto = "Zagreb ";
  k.kortel = "01 234 567";
  k.koroib = "12345678903";
  k.korkontakt = "  Ana Anić  ";
  k.kormail = "skola@example.hr";
  auto r = run();
  ASSERT_EQ(r.kraj, proracun_kraj::saved) << (opened.messages.empty() ? "" : opened.messages[0]);
  EXPECT_TRUE(opened.messages.empty());
  const std::string target = desktop + "/prras_sdz.xlsx";
  EXPECT_EQ(r.spremljeno, target);
  EXPECT_EQ(opened.opened, std::vector<std::string>{target});
  EXPECT_EQ(ui.statuses, captions());
  EXPECT_EQ(ui.starts, std::vector<std::string>{other + "/"});
  EXPECT_TRUE(ui.refusals.empty());
  // After a save on the desktop the remembered folder is the desktop, although the template came
  // from the program's folder.
  EXPECT_EQ(k.kordirproracxls, desktop);
  EXPECT_EQ(*e.read_file(tpl), tpl_bytes) << "the template is only read";
  EXPECT_EQ(e.current_dir(), before_dir);

  auto sheets = testing_support::read_back(target, f.dir.file("lo"));
  const auto& s1 = sheets["List 1"];
  // Compares with the plain rule first. The table of cases below then states its values outright,
  // so an error shared by the fill and the plain rule would still show.
  check_every_cell(s1);
  // An account counts in each row whose prefix it begins with. 51212 with 100.00 therefore gives
  // 100 both in D888 (AOP 874, 874 + 14) and in D540 (AOP 527, 527 + 13). The posting on 5121
  // reaches E540 but not E888, because it is shorter than the prefix 51212. In D15 only the 2.50
  // of J1 counts, and any of the 6111 postings that belong elsewhere would lift it far above 3.
  const struct {
    const char* what;
    const char* cell;
    const char* want;
  } cases[] = {
      {"51212 in AOP 874", "D888", "100"},
      {"51212 in AOP 527", "D540", "100"},
      {"5121 in AOP 527", "E540", "40"},
      {"5121 in no detail row", "E888", "0"},
      {"an account beginning 61315 in AOP 649", "D663", "100"},
      {"an account beginning 61315 in AOP 019", "D30", "100"},
      {"a credit of 50.00 on 34111 in AOP 686", "D700", "-50"},
      {"81212 in AOP 788", "E802", "30"},
      {"81213 in AOP 789", "E803", "20"},
      {"both in AOP 416", "E429", "50"},
      {"36331 in AOP 755", "D769", "70"},
      {"9661 and 9664 in AOP 277, made positive", "D288", "6"},
      {"9661 in AOP 278, made positive", "D289", "10"},
      {"9673 in AOP 280, positive", "E291", "3"},
      {"97 in AOP 400, positive", "D412", "100"},
      {"191 in AOP 639, positive", "G652", "25"},
      {"92211 in AOP 275, positive", "D286", "60"},
      {"2.5 gives 3 (and the units of no group, none and deleted nowhere)", "D15", "3"},
      {"-2.5 gives -3", "D16", "-3"},
      {"1234.49 gives 1234", "D17", "1234"},
      {"\"klase 3-8\" counts", "E161", "200"},
      {"\"zaključak\" counts", "E162", "30"},
      {"a day outside the period nowhere", "D163", "0"},
      {"both ends of the period count", "D164", "3"},
      {"the two units of group 4", "G15", "11"},
      {"a group without units", "F15", "0"},
      {"7111 in AOP 284", "G296", "11"},
      {"8113 in AOP 411", "D424", "12"},
      {"55312 in AOP 957", "E971", "13"},
      {"13213 in AOP 959", "G976", "14"},
      {"26564 in AOP 995", "D1012", "15"},
      {"711 is shorter than 7111", "D296", "0"},
      {"the AOP numbers of the template stay", "C15", "4"},
      {"B1", "B1", "Osnovna škola Ivana Gundulića Ulica 1"},
      {"B2 as stored", "B2", "Zagreb "},
      {"B3", "B3", "telefon: 01 234 567"},
      {"B4", "B4", "OIB: 12345678903"},
      {"B5 trimmed", "B5", "voditelj računovodstva: Ana Anić"},
      {"B6", "B6", "e-mail: skola@example.hr"},
      {"B8", "B8", "Konsolidacijski PR-RAS za razdoblje 01/01/2022 - 31/12/2022"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Looks the cell up without creating it, so a cell missing from the sheet fails here instead
    // of reading as an empty text.
    auto it = s1.find(c.cell);
    ASSERT_NE(it, s1.end());
    EXPECT_EQ(it->second, c.want);
  }
  // Group 3 has no units, yet its column is filled with zeros. The rows chosen lie at the borders
  // of the blocks, where a wrong offset would show first.
  for (const char* cell : {"F15", "F291", "F296", "F412", "F424", "F652", "F663", "F971", "F976",
                           "F1012"})
    EXPECT_EQ(s1.at(cell), "0") << cell;
  // The header block leaves row 7 out, between the e-mail in B6 and the title in B8.
  EXPECT_EQ(s1.count("B7"), 0u);
  EXPECT_EQ(sheets["List 2"]["B10"], "45") << "the other sheet as the template had it";
}

// With every header setting empty (the OIB at its default of eleven
// blanks) the header cells hold their captions alone.
TEST_F(sdz1_run, HeaderOfEmptySettings) {
  settings::record& k = f.ws->settings;
  // The six texts are emptied together. The B1 expected below is a single blank, the separator
  // that stays between two empty name parts, and B2 has no caption, so it reads back as no cell at
  // all.
  k.korime1 = k.korime2 = k.kormjesto = k.kortel = k.korkontakt = k.kormail = "";
  k.koroib = std::string(11, ' ');
  // A day and a month below ten show that the title pads them to two digits, and day 5 with month
  // 3 shows that the day comes first: 05/03/2022.
  f.ws->period.datodp = day(2022, 3, 5);
  f.ws->period.datdop = day(2022, 11, 30);
  ASSERT_EQ(run().kraj, proracun_kraj::saved);
  auto s1 = testing_support::read_back(desktop + "/prras_sdz.xlsx", f.dir.file("lo"))["List 1"];
  EXPECT_EQ(s1["B1"], " ");
  EXPECT_EQ(s1.count("B2"), 0u);
  EXPECT_EQ(s1["B3"], "telefon: ");
  // The OIB goes in as stored. Its eleven blanks follow the caption and are not trimmed, unlike
  // the contact in B5.
  EXPECT_EQ(s1["B4"], "OIB: " + std::string(11, ' '));
  EXPECT_EQ(s1["B5"], "voditelj računovodstva: ");
  EXPECT_EQ(s1["B6"], "e-mail: ");
  EXPECT_EQ(s1["B8"], "Konsolidacijski PR-RAS za razdoblje 05/03/2022 - 30/11/2022");
  // 3114's postings of 1 January and 31 December are outside this period.
  EXPECT_EQ(s1["D164"], "0");
}

// Where the filled workbook goes, and where the next chooser opens.
TEST_F(sdz1_run, SavedOnTheDesktopOrBesideTheChosenFile) {
  platform::env& e = platform::default_env();
  // The second path names the same folder in other words, so a plain comparison of texts would
  // wrongly save beside the template. The last one begins with the program's folder but lies
  // deeper, so a comparison by the start of the path would wrongly choose the desktop.
  const struct {
    const char* what;
    std::string chosen;
    bool on_desktop;
  } cases[] = {
      {"the program's own folder", own + "/prras_sdz_obrazac.xlsx", true},
      {"the program's own folder spelled another way", own + "/../obrasci/./prras_sdz_obrazac.xlsx",
       true},
      {"another folder", other + "/konsolidirani.xlsx", false},
      {"a folder under the program's own", own + "/stari/konsolidirani.xlsx", false},
  };
  ASSERT_TRUE(e.make_dirs(own + "/stari").ok());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file left by the previous case would raise the question about replacing it, and the
    // unanswered question would end the run as declined. The desktop is therefore emptied each
    // time.
    ASSERT_TRUE(e.remove_tree(desktop).ok());
    ASSERT_TRUE(e.make_dirs(desktop).ok());
    // The two desktop cases reach the template that SetUp made in the program's folder; the others
    // need one made at their own path.
    if (!c.on_desktop) make_sdz_template(c.chosen);
    const std::string bytes = *e.read_file(c.chosen);
    ui = recording_ui{};
    opened = testing_support::recording_viewer{};
    ui.template_path = c.chosen;
    f.ws->settings.kordirproracxls = other;
    auto r = run();
    ASSERT_EQ(r.kraj, proracun_kraj::saved);
    const std::string target = c.on_desktop
                                   ? desktop + "/prras_sdz.xlsx"
                                   : reports::filled_beside(c.chosen, f.ws->period.datdop);
    EXPECT_EQ(r.spremljeno, target);
    EXPECT_EQ(opened.opened, std::vector<std::string>{target});
    EXPECT_EQ(ui.statuses.back(), "");
    EXPECT_EQ(*e.read_file(c.chosen), bytes) << "the chosen blank form is only read";
    EXPECT_EQ(platform::parent_dir(target),
              c.on_desktop ? desktop : platform::parent_dir(c.chosen));
    // Checks both directions: the desktop file is there when it should be, and a result saved
    // beside the chosen file leaves no second copy on the desktop.
    EXPECT_EQ(e.exists(desktop + "/prras_sdz.xlsx"), c.on_desktop);
    auto s1 = testing_support::read_back(target, f.dir.file("lo"))["List 1"];
    EXPECT_EQ(s1["D888"], "100");
    EXPECT_EQ(s1["G785"], "0");
    // The next chooser opens on the desktop, or in the chosen file's folder.
    const std::string next = c.on_desktop ? desktop : platform::parent_dir(c.chosen) + "/";
    // The two forms differ on purpose: the desktop is remembered without a slash at its end, the
    // chosen file's folder with one.
    EXPECT_EQ(f.ws->settings.kordirproracxls, next);
    // A second run with a closed chooser shows where it would open. It is cancelled before
    // anything is filled, so the files of this case stay as checked.
    ui.template_path.reset();
    EXPECT_EQ(run().kraj, proracun_kraj::cancelled);
    EXPECT_EQ(ui.starts.back(), next);
  }
}

// A legacy .xls outside the program's folder is filled into an .xlsx of
// its own name beside it.
TEST_F(sdz1_run, AnXlsIsFilledIntoTheXlsxBesideIt) {
  platform::env& e = platform::default_env();
  const std::string made = other + "/konsolidirani.xlsx";
  make_sdz_template(made);
  // The .xls is made from the template by conversion in a folder of its own and then moved up
  // beside where the template was. The .xlsx it came from is removed, so that the chosen .xls is
  // the only form in the folder.
  testing_support::convert(made, f.dir.file("lo"), "xls", other + "/xls");
  const std::string xls = other + "/konsolidirani.xls";
  ASSERT_TRUE(e.rename(other + "/xls/konsolidirani.xls", xls).ok());
  ASSERT_TRUE(e.remove(made).ok());
  ui.template_path = xls;
  const std::string xls_bytes = *e.read_file(xls);
  auto r = run();
  ASSERT_EQ(r.kraj, proracun_kraj::saved) << (opened.messages.empty() ? "" : opened.messages[0]);
  const std::string filled = reports::filled_beside(xls, f.ws->period.datdop);
  // The expected path comes from filled_beside() itself, so its folder is checked on its own here.
  // Otherwise a wrong folder would be wrong on both sides and pass.
  EXPECT_EQ(platform::parent_dir(filled), other);
  EXPECT_EQ(r.spremljeno, filled);
  EXPECT_EQ(*e.read_file(xls), xls_bytes);
  auto s1 = testing_support::read_back(filled, f.dir.file("lo"))["List 1"];
  EXPECT_EQ(s1["D888"], "100");
}

// What the run refuses or cannot do opens nothing, leaves the template
// and the desktop as they were and does not read as done.
TEST_F(sdz1_run, RefusedDeclinedAndFailedRuns) {
  platform::env& e = platform::default_env();
  const std::string tpl = *ui.template_path, elsewhere = other + "/konsolidirani.xlsx";
  make_sdz_template(elsewhere);
  const std::string desktop_file = desktop + "/prras_sdz.xlsx";
  const std::string question = "Datoteka prras_sdz.xlsx već postoji. Zamijeniti?";
  // A run that is declined or fails at the save has already filled every column, so it shows the
  // full list of statuses. Only the last differs: a text saying it was not saved takes the place
  // of the empty one.
  const std::vector<std::string> all_written = [&] {
    auto c = captions();
    c.back() = "nije spremljeno";
    return c;
  }();
  // What a case sets up and all it may leave behind. `refusals` are texts given to the window and
  // `messages` those given to the viewer; a message of "*" stands for one message of whatever
  // wording.
  struct row {
    const char* what;
    std::function<void()> set_up;
    proracun_kraj kraj;
    std::vector<std::string> statuses, refusals, messages, asked;
  };
  // The cases end at different points. An open file and a missing period start show no status at
  // all, a closed chooser shows a single "-", and a declined or failing save comes after all the
  // columns.
  const std::vector<row> rows = {
      {"the desktop file is open in the office suite",
       [&] { ASSERT_TRUE(e.write_file_atomic(desktop + "/.~lock.prras_sdz.xlsx#", "x").ok()); },
       proracun_kraj::refused,
       {},
       {"Ne mogu popuniti obrazac jer je otvoren."},
       {},
       {}},
      {"the chosen file is open in the office suite",
       [&] {
         // The lock file has the name LibreOffice gives it, ".~lock." + file name + "#", and
         // stands beside the chosen workbook. The template is moved to the other folder first, so
         // the lock that matters is not the desktop one.
         ui.template_path = elsewhere;
         ASSERT_TRUE(e.write_file_atomic(other + "/.~lock.konsolidirani.xlsx#", "x").ok());
       },
       proracun_kraj::refused,
       {},
       {"Ne mogu popuniti obrazac jer je otvoren."},
       {},
       {}},
      {"the replacement on the desktop declined",
       [&] { ASSERT_TRUE(e.write_file_atomic(desktop_file, "staro").ok()); },
       proracun_kraj::declined,
       all_written,
       {},
       {},
       {question}},
      {"a save that fails",
       [&] {
         // A folder under the target's name makes the save fail: it counts as existing, so the
         // question is asked, and after a yes it cannot be replaced by a file.
         ASSERT_TRUE(e.make_dirs(desktop_file).ok());
         questions.on_da_ne = [](const std::string&) { return true; };
       },
       proracun_kraj::failed,
       all_written,
       {},
       {"*"},
       {question}},
      {"no template chosen", [&] { ui.template_path.reset(); }, proracun_kraj::cancelled, {"-"}, {},
       {}, {}},
      {"no period start",
       [&] { f.ws->period.datodp = {}; },
       proracun_kraj::failed,
       {},
       {},
       {"Razdoblje nije upisano: upišite datume od: i do:."},
       {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(e.remove_tree(desktop).ok());
    ASSERT_TRUE(e.make_dirs(desktop).ok());
    (void)e.remove(other + "/.~lock.konsolidirani.xlsx#");
    ui = recording_ui{};
    ui.template_path = tpl;
    // The yes set by the failing save would otherwise answer the questions of later cases. The
    // period start is restored below for the same reason, as one case clears it.
    questions = app::scripted_confirmer{};
    opened = testing_support::recording_viewer{};
    f.ws->period.datodp = day(2022, 1, 1);
    f.ws->settings.kordirproracxls = other;
    // Read before set_up(), which changes the choice and the desktop but neither of the two
    // templates.
    const std::string tpl_bytes = *e.read_file(tpl), elsewhere_bytes = *e.read_file(elsewhere);
    r.set_up();
    // Listed after set_up(), so the lock file, the old file or the folder a case puts on the
    // desktop counts as present before the run.
    const auto before = e.list(desktop);
    ASSERT_TRUE(before.ok());

    auto out = run();
    EXPECT_EQ(out.kraj, r.kraj);
    EXPECT_EQ(ui.statuses, r.statuses);
    EXPECT_EQ(ui.refusals, r.refusals);
    // The lengths must agree before the loop below uses one index for both lists.
    ASSERT_EQ(opened.messages.size(), r.messages.size());
    for (size_t i = 0; i < r.messages.size(); ++i)
      if (r.messages[i] != "*") {
        EXPECT_EQ(opened.messages[i], r.messages[i]);
      }
    EXPECT_EQ(questions.asked, r.asked);
    EXPECT_TRUE(opened.opened.empty()) << "nothing is opened";
    // The setting was put to `other` for this case. Only a finished save may turn it to the
    // desktop, so a refused or failed run must not move the next chooser.
    EXPECT_NE(f.ws->settings.kordirproracxls, desktop);
    auto after = e.list(desktop);
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after->size(), before->size()) << "nothing new on the desktop";
    // Only the declined case has a plain file here, and it must still hold its old text. In the
    // failing case the name belongs to a folder, which cannot be read as a file.
    if (e.exists(desktop_file) && !e.is_dir(desktop_file)) {
      EXPECT_EQ(*e.read_file(desktop_file), "staro");
    }
    EXPECT_EQ(*e.read_file(tpl), tpl_bytes);
    EXPECT_EQ(*e.read_file(elsewhere), elsewhere_bytes);
  }
}

// The same rows in the seven-group layout: rows 16 to 1011, the 210 rows
// between that no AOP reaches, seven columns of the same rows.
TEST(RowTables, SevenGroupSheetHoldsTheRowsOfTheConsolidatedTable) {
  const row_table& four = table("aopprras995");
  const row_table& t = table("aopprras995pgz");
  // The rows are compared by position below, so both tables must have the same length and, at each
  // index, the same AOP.
  ASSERT_EQ(t.rows.size(), four.rows.size());
  for (size_t i = 0; i < t.rows.size(); ++i) {
    const row_def &a = t.rows[i], &b = four.rows[i];
    ASSERT_EQ(a.aop, b.aop);
    EXPECT_EQ(a.kind, b.kind) << a.aop;
    EXPECT_EQ(a.take, b.take) << a.aop;
    EXPECT_EQ(a.abs, b.abs) << a.aop;
    // Only leaves are sure to have a first prefix; rows of kind none have nothing to compare
    // there.
    if (a.kind == row_kind::leaf) {
      EXPECT_EQ(t.prefixes(a)[0], four.prefixes(b)[0]) << a.aop;
    }
  }
  EXPECT_EQ(t.closing[1], four.closing[1]);
  ASSERT_NE(t.map, nullptr);
  EXPECT_EQ(t.map->round, reports::rounding::units);
  const auto cells = t.cells();
  ASSERT_EQ(cells.size(), 7u * 786);
  std::map<std::string_view, std::set<int>> rows;
  for (const auto& c : cells) {
    // The same blocks as in the four-group sheet at other distances: AOP 4 is in row 16, 280 in
    // 292, 284 in 297 and 995 in 1011. The last step is one row here, from 15 to 16.
    const int offset = c.aop <= 280 ? 12 : c.aop <= 400 ? 13 : c.aop <= 639 ? 14 : c.aop <= 957 ? 15 : 16;
    EXPECT_EQ(c.row, c.aop + offset) << c.aop;
    EXPECT_EQ(c.letter, std::string(1, static_cast<char>('C' + c.column)));
    EXPECT_TRUE(rows[c.letter].insert(c.row).second) << c.letter << c.row;
  }
  // The rows of 16 to 1011 that are never written.
  const char* unwritten =
      "24,30,36,44,47,51-52,55,57,59-60,63,68,71,74,77,80,83-84,92,99,107,114-115,120,128,"
      "132-133,136,139-140,144,146-147,157,159-161,166,168,172-173,178,186,196,198,206-207,212,"
      "220,225-226,229,233-234,237,240,243,246,248,251-252,257,260-261,264,267,273,276,280-286,"
      "293-296,300,307-308,313,322,327,332,335,340-341,344-345,347-349,353,360-361,366,375,380,"
      "385,388,393-394,397-398,400-401,403,405,407,409-410,414-424,429,432,436,438,445,450,458,"
      "462-463,466,469,472,475-476,480,482,485,488-489,494,498,500,507,512,520-521,524,527,530,"
      "533-535,540,543,547,549,556,561,569,573-574,577,580,583,586-587,591,593,596,599-600,605,"
      "609,611,618,623,631-632,635,638,641-642,645-652,654-663,691,802,888,973-974";
  std::set<int> never;
  std::string list(unwritten);
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    const std::string part = list.substr(at, end - at);
    const size_t dash = part.find('-');
    const int lo = std::stoi(part.substr(0, dash));
    const int hi = dash == std::string::npos ? lo : std::stoi(part.substr(dash + 1));
    for (int r = lo; r <= hi; ++r) never.insert(r);
    at = end + 1;
  }
  ASSERT_EQ(never.size(), 210u);
  std::set<int> written_or_not = never;
  // A row that is both written and listed as unwritten fails the insertion. With the size checked
  // next, 786 + 210 = 996 = 1011 - 16 + 1, no row of the range is left unexplained either.
  for (int r : rows["D"]) EXPECT_TRUE(written_or_not.insert(r).second) << r;
  EXPECT_EQ(written_or_not.size(), 1011u - 16 + 1);
  EXPECT_EQ(*rows["D"].begin(), 16);
  EXPECT_EQ(*rows["D"].rbegin(), 1011);
  for (const char* letter : {"E", "F", "G", "H", "I", "J"}) EXPECT_EQ(rows[letter], rows["D"]);
}

// "konsolidacijski PR-RAS, 7 grupa": the units of kons 2 to 8 in columns D
// to J, read back by LibreOffice, saved on the desktop as
// prras_7_grupa.xlsx when the template comes from the program's folder.
TEST_F(sdz1_run, SevenGroupsReadBackByLibreOffice) {
  platform::env& e = platform::default_env();
  std::vector<std::string> untouched;
  // Just outside the written rows and in the gaps: 15 and 1012 frame the sheet, 293 to 296 lie
  // between AOP 280 and 284, and 654 and 655 are where AOP 640 and 641 would fall with the offset
  // of their block.
  for (int r : {15, 1012, 293, 294, 295, 296, 414, 424, 654, 655, 660, 663, 973, 974})
    for (const char* c : {"D", "E", "F", "G", "H", "I", "J"}) untouched.push_back(c + std::to_string(r));
  // K is the column after the last group. B1 and B8 are header cells in the first consolidated
  // workbook, and this table's fill has no header, so they keep their text.
  for (const char* c : {"K16", "K1011", "B1", "B8"}) untouched.push_back(c);
  const std::string tpl = own + "/prras_7_obrazac.xlsx";
  make_sdz_template(tpl, "aopprras995pgz", untouched);
  const std::string tpl_bytes = *e.read_file(tpl);
  ui.template_path = tpl;
  auto r = run_with(table("aopprras995pgz"));
  ASSERT_EQ(r.kraj, proracun_kraj::saved) << (opened.messages.empty() ? "" : opened.messages[0]);
  const std::string target = desktop + "/prras_7_grupa.xlsx";
  EXPECT_EQ(r.spremljeno, target);
  EXPECT_EQ(opened.opened, std::vector<std::string>{target});
  EXPECT_EQ(*e.read_file(tpl), tpl_bytes);
  EXPECT_EQ(f.ws->settings.kordirproracxls, desktop);
  // Each of the seven columns gives the same eight texts: five percentages, its letter,
  // "radim...1%" and a single blank. That blank is not the empty text that ends the run.
  std::vector<std::string> want{"radim..."};
  for (const char* letter : {"D", "E", "F", "G", "H", "I", "J"})
    for (const char* c : {"radim...34%", "radim...51%", "radim...61%", "radim...71%",
                          "radim...81%", letter, "radim...1%", " "})
      want.push_back(c);
  want.push_back("");
  EXPECT_EQ(ui.statuses, want);

  auto s1 = testing_support::read_back(target, f.dir.file("lo"))["List 1"];
  check_every_cell(s1, table("aopprras995pgz"), untouched);
  // Columns H to J hold what the four-group sheet leaves out. J6 (kons 6) gives 500 in H16, J7
  // 12.50 in I88 (76 + 12) and J8 -12.50 in J91 (79 + 12). J9 has kons 9, beyond the seventh
  // group, so its 400.00 on 6111 must leave J16 at 0.
  const struct {
    const char* what;
    const char* cell;
    const char* want;
  } cases[] = {
      {"AOP 004 in row 16, 2.5 gives 3", "D16", "3"},
      {"-2.5 gives -3", "D17", "-3"},
      {"12.50 gives 13 (AOP 076 in row 88)", "I88", "13"},
      {"-12.50 gives -13 (AOP 079 in row 91)", "J91", "-13"},
      {"0.49 gives 0 (AOP 260 in row 272)", "H272", "0"},
      {"AOP 263 in row 275", "D275", "8"},
      {"AOP 705 in row 720", "D720", "5"},
      {"AOP 708 in row 723", "E723", "6"},
      {"AOP 805 in row 820", "J820", "7"},
      {"AOP 808 in row 823", "I823", "9"},
      {"AOP 995 in row 1011", "D1011", "15"},
      {"the two units of group 4", "G16", "11"},
      {"a group without units", "F16", "0"},
      {"kons 9 in no column", "J16", "0"},
      {"kons 6 in column H", "H16", "500"},
      {"51212 in AOP 874 (row 889)", "D889", "100"},
      {"9661 in AOP 278, positive", "D290", "10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto it = s1.find(c.cell);
    ASSERT_NE(it, s1.end());
    EXPECT_EQ(it->second, c.want);
  }
}

// The same rows in the three-group layout: 784 cells a column in rows 19
// to 1015, AOP 076 and 079 and the class-11 rows not written.
TEST(RowTables, ThreeGroupSheetHoldsTheRowsOfTheConsolidatedTable) {
  const row_table& t = table("aopprras995gradri");
  ASSERT_EQ(t.rows.size(), table("aopprras995").rows.size());
  ASSERT_NE(t.map, nullptr);
  const auto cells = t.cells();
  // Two cells a column fewer than in the other layouts, 786 - 2, for AOP 76 and 79. The rows
  // themselves are still in the table, which has as many as aopprras995.
  ASSERT_EQ(cells.size(), 3u * 784);
  std::map<std::string_view, std::set<int>> rows;
  for (const auto& c : cells) {
    const int offset = c.aop <= 280 ? 15 : c.aop <= 400 ? 16 : c.aop <= 639 ? 17 : c.aop <= 957 ? 18 : 20;
    EXPECT_EQ(c.row, c.aop + offset) << c.aop;
    EXPECT_EQ(c.letter, std::string(1, static_cast<char>('C' + c.column)));
    EXPECT_TRUE(rows[c.letter].insert(c.row).second) << c.letter << c.row;
    for (int never : {76, 79, 640, 641, 642}) EXPECT_NE(c.aop, never);
  }
  EXPECT_EQ(*rows["D"].begin(), 19);
  EXPECT_EQ(*rows["D"].rbegin(), 1015);
  // Rows 91 and 94 are where AOP 76 and 79 would go (76 + 15, 79 + 15). The others are the first
  // and last row of each gap, for instance 296 and 299 between AOP 280 in 295 and AOP 284 in 300.
  for (int r : {91, 94, 296, 299, 417, 427, 657, 666, 976, 978}) EXPECT_FALSE(rows["D"].count(r)) << r;
  for (const char* letter : {"E", "F"}) EXPECT_EQ(rows[letter], rows["D"]);
}

// "konsolidacijski PR-RAS, 3 grupe": the units of kons 2 to 4 in columns D
// to F, a unit of an empty code bringing the postings without a unit into
// group 1, read back by LibreOffice, saved on the desktop as
// prras_3_grupe.xlsx when the template comes from the program's folder.
TEST_F(sdz1_run, ThreeGroupsReadBackByLibreOffice) {
  platform::env& e = platform::default_env();
  auto oje = f.ws->tables.get("oje");
  // The unit's code is left blank and its `kons` of 2 puts it into group 1, which draws in the
  // postings that carry no unit.
  auto unit = oje->blank();
  ASSERT_TRUE(unit.set_text("poje", "knjiženja bez jedinice").ok());
  ASSERT_TRUE(unit.set_number("kons", decimal(2)).ok());
  ASSERT_TRUE(oje->append(unit).ok());
  // Gives the plain rule the same extra unit. D19 then holds 2.50 of J1 and 700.00 without a unit,
  // 702.50, written as 703.
  groups[0].push_back("");
  const platform::date in = day(2022, 6, 15);
  int n = 900;
  // The three postings of J2 test the rounding on both sides of the half and below zero. Those on
  // 6415 and 6419 belong to AOP 76 and 79, which this layout does not write, so the marked rows 91
  // and 94 would show it if they were.
  for (const stored& x : {entry(in, "6121", "0", "12.50", "J2"), entry(in, "6122", "12.50", "0", "J2"),
                          entry(in, "6123", "0", "12.49", "J2"), entry(in, "6415", "0", "3.00", "J1"),
                          entry(in, "6419", "0", "4.00", "")}) {
    postings.push_back(x);
    reports_test::book_stored(*f.ws->tables.promet().table(), x, "G" + std::to_string(++n));
  }
  std::vector<std::string> untouched;
  for (int r : {18, 91, 94, 296, 299, 417, 427, 657, 666, 976, 978, 1016})
    for (const char* c : {"D", "E", "F"}) untouched.push_back(c + std::to_string(r));
  for (const char* c : {"G19", "G1015", "B1"}) untouched.push_back(c);
  const std::string tpl = own + "/prras_3_obrazac.xlsx";
  make_sdz_template(tpl, "aopprras995gradri", untouched);
  ui.template_path = tpl;
  auto r = run_with(table("aopprras995gradri"));
  ASSERT_EQ(r.kraj, proracun_kraj::saved) << (opened.messages.empty() ? "" : opened.messages[0]);
  const std::string target = desktop + "/prras_3_grupe.xlsx";
  EXPECT_EQ(r.spremljeno, target);
  EXPECT_EQ(opened.opened, std::vector<std::string>{target});
  EXPECT_TRUE(e.exists(tpl));
  std::vector<std::string> want{"radim..."};
  // Eight texts a column: four percentages, the bare letter and three cell marks. Unlike the
  // four-group workbook, the marks are the same for each column, D included.
  for (const char* letter : {"D", "E", "F"}) {
    for (const char* c : {"radim...51%", "radim...61%", "radim...71%", "radim...81%"})
      want.push_back(c);
    for (const char* at : {"", "353", "731", "953"}) want.push_back(std::string(letter) + at);
  }
  want.push_back("");
  EXPECT_EQ(ui.statuses, want);

  auto s1 = testing_support::read_back(target, f.dir.file("lo"))["List 1"];
  check_every_cell(s1, table("aopprras995gradri"), untouched);
  // J3 and J4 have kons 5, group 4, which has no column here, so their 5.00 and 6.00 on 6111 must
  // not slip into F, the empty third group.
  const struct {
    const char* what;
    const char* cell;
    const char* want;
  } cases[] = {
      {"AOP 004 in row 19, the postings without a unit in group 1", "D19", "703"},
      {"12.50 gives 13", "E28", "13"},
      {"-12.50 gives -13", "E29", "-13"},
      {"12.49 gives 12", "E30", "12"},
      {"AOP 995 in row 1015", "D1015", "15"},
      {"AOP 280 in row 295", "E295", "3"},
      {"51212 in AOP 874 (row 892)", "D892", "100"},
      {"9661 in AOP 277 and 278", "D293", "10"},
      {"the units of kons 5 in no column", "F19", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto it = s1.find(c.cell);
    ASSERT_NE(it, s1.end());
    EXPECT_EQ(it->second, c.want);
  }
}

// The older four-group layout: AOP 004 to 423 by the numbering of the
// PR-RAS statement (the Part's 285 numbers, AOP 077 to 081 at AOP + 10 and
// 395 at row 407), then the rows of the four-group workbook from row 438
// on by aopprras995; the rows it sums its own way.
TEST(RowTables, OlderFourGroupSheetHoldsItsRows) {
  const row_table& upper = table("aopprras899sdz");
  const row_table& lower = table("aopprras995sdz");
  const row_table& prras = *reports::find_row_table("aopprras899");
  // Reads a list of numbers and inclusive runs into a set, here for the AOPs that have cells and
  // for the rows left at 0. "004-011" gives the eight numbers 4 to 11.
  auto numbers = [](const char* text) {
    std::set<int> out;
    std::string list(text);
    for (size_t at = 0; at < list.size();) {
      size_t end = list.find(',', at);
      if (end == std::string::npos) end = list.size();
      const std::string part = list.substr(at, end - at);
      const size_t dash = part.find('-');
      const int lo = std::stoi(part.substr(0, dash));
      const int hi = dash == std::string::npos ? lo : std::stoi(part.substr(dash + 1));
      for (int a = lo; a <= hi; ++a) out.insert(a);
      at = end + 1;
    }
    return out;
  };
  std::set<int> want = numbers(
      "004-011,013-017,019-023,025-031,033-034,036-038,041-042,044,046,049-050,052-055,057-060,"
      "062-063,065-066,069-075,083-089,092-095,097-102,104-106,109-110,112-113,116-118,121-129,"
      "131,135-138,140,142-144,147-150,152-158,160-168,170,172-177,180-183,185-191,193-196,"
      "199-200,202-204,207-208,210-211,213-216,219-220,222-223,226-227,229-230,232-235,237-239,"
      "247-248,254-256,258-263,266-269,271-277,279-282,284-287,289-290,292-295,298-299,302,"
      "306-308,310-315,317,320-323,325-331,333-336,338-341,343-344,346-349,351,354-355,357,360,"
      "363,365,367,369,371,374-376,387-390,392-393,396-397,399,401-406,408-411,413-419,422-423");
  // Checks the typed list against its count before the six further numbers join it, so the
  // expected set has 291 AOPs for each column.
  ASSERT_EQ(want.size(), 285u);
  for (int a : {77, 78, 79, 80, 81, 395}) want.insert(a);
  // `rows` is filled by both tables in turn, so a row that the upper and the lower table both
  // claim fails in the second loop. `aops` belongs to the upper table alone, because the two
  // number their rows differently.
  std::map<std::string_view, std::set<int>> aops, rows;
  for (const auto& c : upper.cells()) {
    // AOP 4 is in row 14, 395 in row 407 and 423, the last, in row 435. The lower table starts at
    // AOP 425 in row 438, which leaves 436 and 437 free between them.
    const int offset = c.aop <= 250 ? 10 : c.aop <= 383 ? 11 : 12;
    EXPECT_EQ(c.row, c.aop + offset) << c.aop;
    EXPECT_EQ(c.letter, std::string(1, static_cast<char>('C' + c.column)));
    aops[c.letter].insert(c.aop);
    EXPECT_TRUE(rows[c.letter].insert(c.row).second) << c.letter << c.row;
  }
  EXPECT_EQ(aops["D"], want);
  EXPECT_EQ(rows["D"].count(407), 1u) << "AOP 395";
  std::set<int> lower_aops;
  for (const auto& c : lower.cells()) {
    const int offset = c.aop <= 639 ? 13 : c.aop <= 957 ? 14 : 17;
    EXPECT_EQ(c.row, c.aop + offset) << c.aop;
    // One column is enough to gather the AOPs; the rows of the other columns are still checked
    // against `rows`.
    if (c.column == 1) lower_aops.insert(c.aop);
    EXPECT_TRUE(rows[c.letter].insert(c.row).second) << c.letter << c.row;
  }
  EXPECT_EQ(lower_aops.size(), 492u);
  EXPECT_EQ(*lower_aops.begin(), 425);
  for (const char* letter : {"E", "F", "G"}) EXPECT_EQ(aops[letter], aops["D"]);

  // The rows summed by accounts of their own, and those left at 0.
  const struct {
    int aop;
    const char* prefix;
    amount take;
  } own[] = {{596, "92213", amount::d_minus_p}, {597, "92223", amount::d_minus_p},
             {606, "191", amount::d_minus_p},   {607, "11", amount::d_minus_p},
             {608, "11", amount::debit},        {609, "11", amount::credit},
             {699, "36813", amount::d_minus_p}, {705, "36819", amount::d_minus_p},
             {706, "36823", amount::d_minus_p}, {712, "36829", amount::d_minus_p}};
  for (const auto& o : own) {
    const row_def* r = upper.find(o.aop);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->kind, row_kind::leaf) << o.aop;
    EXPECT_EQ(upper.prefixes(*r)[0], o.prefix) << o.aop;
    EXPECT_EQ(r->take, o.take) << o.aop;
  }
  const std::set<int> zeroed = numbers("249-250,731-736,865-884,886-899");
  int leaves = 0;
  for (const row_def& r : upper.rows) {
    // A zeroed row must be of kind zero and not of none. It is left out of the count of leaves and
    // of the comparison with the statement's table.
    if (zeroed.count(r.aop)) {
      EXPECT_EQ(r.kind, row_kind::zero) << r.aop;
      continue;
    }
    if (r.kind == row_kind::leaf) ++leaves;
    // The exempt runs are wider than the rows listed in `own`; the accounts of the numbers between
    // are checked by neither comparison, only counted among the leaves.
    const bool own_row = (r.aop >= 596 && r.aop <= 609) || (r.aop >= 699 && r.aop <= 712);
    if (own_row || r.kind != row_kind::leaf) continue;
    const row_def* p = prras.find(r.aop);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->kind, row_kind::leaf) << r.aop;
    // Outside its own rows the table must agree with the statement's in both account and side, so
    // a change in aopprras899 that is not carried over shows here.
    EXPECT_EQ(r.take, p->take) << r.aop;
    EXPECT_EQ(upper.prefixes(r)[0], prras.prefixes(*p)[0]) << r.aop;
  }
  EXPECT_EQ(leaves, 646);
}

// "konsolidacijski PR-RAS, 4 grupe (stari obrazac)": the units of kons 2
// to 5 in columns D to G, read back by LibreOffice, saved on the desktop as
// prras_4_grupe_stari.xlsx; the sums of the PR-RAS numbering as the older
// workbook takes them.
TEST_F(sdz1_run, OlderFourGroupsReadBackByLibreOffice) {
  platform::env& e = platform::default_env();
  const platform::date in = day(2022, 6, 15);
  int n = 950;
  // Each posting serves a row that the shared year leaves open: 31214 under its shorter prefix
  // 3121, 36813 for AOP 699, a credit of 300.00 against the 1000.00 debit on 11121, and 92213 for
  // a balance below zero.
  for (const stored& x : {entry(in, "31214", "21.00", "0", "J2"), entry(in, "36813", "22.00", "0", "J3"),
                          entry(in, "11121", "0", "300.00", "J1"), entry(in, "92213", "0", "23.00", "J4")}) {
    postings.push_back(x);
    reports_test::book_stored(*f.ws->tables.promet().table(), x, "S" + std::to_string(++n));
  }
  // The values by the PR-RAS numbering, before rounding.
  {
    // Hides the fixture's `groups` inside this block. These come from the stored units, as in a
    // real fill, while the fixture's list is typed by hand for the plain rule.
    auto groups = reports::consolidation_groups(*f.ws, 4);
    ASSERT_TRUE(groups.ok());
    reports::statement_values v, low;
    // Calls the computation directly because the upper table has cells only up to AOP 423. Rows
    // such as 607, 699 or 800 have values but are not in the workbook, so reading it back could
    // not check them.
    ASSERT_TRUE(reports::consolidated_values(*f.ws, table("aopprras899sdz"), *groups,
                                             day(2022, 1, 1), day(2022, 12, 31), v, 0,
                                             &table("aopprras995sdz"), &low)
                    .ok());
    // The balance of class 11 must equal its debits less its credits in each group, also where
    // there are no postings. For group 1 that is 1000 - 300 = 700.
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(v.get(607, g), v.get(608, g) - v.get(609, g)) << g;
    EXPECT_EQ(v.get(607, 1), money("700"));  // 1000 debit, 300 credit on 11121
    EXPECT_EQ(v.get(800, 1), money("100"));  // 51212
    EXPECT_EQ(v.get(498, 1), money("100"));  // and 5121
    EXPECT_EQ(v.get(498, 2), money("40"));   // 5121 alone
    EXPECT_EQ(v.get(800, 2), money("0"));
    EXPECT_EQ(v.get(654, 2), money("21"));   // 31214
    EXPECT_EQ(v.get(140, 2), money("21"));   // and 3121
    EXPECT_EQ(v.get(699, 4), money("22"));   // 36813, a row of its own here
    EXPECT_EQ(v.get(596, 4), money("-23"));  // 92213 keeps its sign
    // This table does not make the value positive: 60.00 credit on 92211 stays -60 here, while
    // aopprras995 gives 60 for the same account in AOP 275.
    EXPECT_EQ(v.get(247, 1), money("-60"));  // 92211 keeps its sign
    EXPECT_EQ(low.get(874, 1), money("100"));
  }
  std::vector<std::string> untouched;
  // Rows 259 and 260 are where the zeroed AOP 249 and 250 would go (249 + 10, 250 + 10): a row of
  // kind zero has a value but no cell here, so the template keeps its own. 436 and 437 lie between
  // the two tables.
  for (int r : {13, 22, 124, 125, 250, 251, 259, 260, 329, 392, 393, 394, 436, 437, 1013})
    for (const char* c : {"D", "E", "F", "G"}) untouched.push_back(c + std::to_string(r));
  for (const char* c : {"H14", "B1"}) untouched.push_back(c);
  const std::string tpl = own + "/prras_stari_obrazac.xlsx";
  make_sdz_template(tpl, "aopprras899sdz", untouched);
  ui.template_path = tpl;
  auto r = run_with(table("aopprras899sdz"));
  ASSERT_EQ(r.kraj, proracun_kraj::saved) << (opened.messages.empty() ? "" : opened.messages[0]);
  const std::string target = desktop + "/prras_4_grupe_stari.xlsx";
  EXPECT_EQ(r.spremljeno, target);
  EXPECT_EQ(opened.opened, std::vector<std::string>{target});
  EXPECT_TRUE(e.exists(tpl));
  std::vector<std::string> want{"radim..."};
  // Six texts a column: five percentages and the letter. The rows of the second table are filled
  // in the same run and add no statuses of their own.
  for (const char* letter : {"D", "E", "F", "G"})
    for (const char* c : {"radim...34%", "radim...51%", "radim...61%", "radim...71%",
                          "radim...81%", letter})
      want.push_back(c);
  want.push_back("");
  EXPECT_EQ(ui.statuses, want);

  auto s1 = testing_support::read_back(target, f.dir.file("lo"))["List 1"];
  check_every_cell(s1, table("aopprras899sdz"), untouched);
  // The second table writes into the same sheet and is checked with its own AOP numbering. Both
  // have to match, as the same AOP means another account in each: 51212 is AOP 800 above and AOP
  // 874 below.
  check_every_cell(s1, table("aopprras995sdz"), untouched);
  const struct {
    const char* what;
    const char* cell;
    const char* want;
  } cases[] = {
      {"AOP 004 in row 14, 2.5 gives 3", "D14", "3"},
      {"-2.5 gives -3", "D15", "-3"},
      {"92211 in AOP 247, its sign kept", "D257", "-60"},
      {"31214 in AOP 140 (3121)", "E150", "21"},
      {"the rows from 438 on by aopprras995: 51212 in its AOP 874", "D888", "100"},
      {"its AOP 527 (5121)", "E540", "40"},
      {"a group without units", "F14", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto it = s1.find(c.cell);
    ASSERT_NE(it, s1.end());
    EXPECT_EQ(it->second, c.want);
  }
}

}  // namespace
