// S-PR-RAS: the row table against the counts of its rows, the values of a
// section from this year's and last year's postings, the three pages byte
// for byte and as Chromium loads them, and "ispisi" into sheet 10 as
// LibreOffice reads it back.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/dataset.h"
#include "fixture.h"
#include "platform/dbf/table.h"
#include "platform/process.h"
#include "platform/xlsx.h"
#include "reports/prras.h"
#include "reports/prras_page.h"
#include "reports/prras_workbook.h"
#include "support/chromium.h"
#include "support/file_bytes.h"
#include "support/lo_reader.h"
#include "support/recording_viewer.h"
#include "templates.h"

using reports::prras_section;
using reports::row_def;
using reports::row_kind;
using reports::row_table;
using reports_test::day;
using reports_test::money;
using reports_test::posting;
using testing_support::file_bytes;

namespace {

// Looks a section up by the AOP number it starts with; the tests use 1, 29 and 91. A miss is
// recorded with ADD_FAILURE, which does not stop the test, so the first section is returned to
// keep the reference valid.
const prras_section& section(int first) {
  for (const prras_section& s : reports::sprras_sections())
    if (s.first == first) return s;
  ADD_FAILURE() << "no section from " << first;
  return reports::sprras_sections()[0];
}

}  // namespace

// The table holds 109 leaf rows, 6 parents and 11 rows held at 0; the
// parents add their listed rows only; the loans are current-only.
TEST(SPrRasRows, TheTableHoldsTheRowsOfItsForm) {
  const row_table& t = reports::aopsprras126();
  // Index 0 goes with last year and index 1 with this year: ValuesOfBothYears shows both kinds of
  // closing voucher left out of the 2023 column, while the 2024 "zaključak" posting still counts.
  EXPECT_EQ(t.closing[0], reports::closing_rule::both);
  EXPECT_EQ(t.closing[1], reports::closing_rule::none);
  EXPECT_TRUE(t.index);
  // An ASSERT, because the lookups below dereference what find returns and need a complete table.
  ASSERT_EQ(t.rows.size(), 126u);
  std::map<row_kind, int> kinds;
  for (const row_def& r : t.rows) {
    ++kinds[r.kind];
    // For leaf rows the flag must match the range exactly: set from 091 on, clear below it.
    // Parents and zero rows are not checked here.
    if (r.kind == row_kind::leaf) { EXPECT_EQ(r.current_only, r.aop >= 91) << r.aop; }
  }
  // The three counts add up to the 126 rows: 109 + 6 + 11.
  EXPECT_EQ(kinds[row_kind::leaf], 109);
  EXPECT_EQ(kinds[row_kind::parent], 6);
  EXPECT_EQ(kinds[row_kind::zero], 11);
  // Eleven numbers for the eleven zero rows counted above, so this list is complete. A row that
  // becomes zero or stops being zero has to change both the count and this list.
  for (int aop : {16, 17, 18, 19, 27, 28, 29, 30, 43, 44, 90})
    EXPECT_EQ(t.find(aop)->kind, row_kind::zero) << aop;
  // Row 041 skips 043 and 044, which are zero rows. The order of the terms is compared as well as
  // their values.
  std::vector<int> terms;
  for (const reports::term& x : t.terms(*t.find(41))) terms.push_back(x.aop);
  EXPECT_EQ(terms, (std::vector<int>{42, 45, 46}));
  // Row 047 collects by its own prefix "32" instead of adding the rows below it, so one posting on
  // 3211 lands in 047 and 048 independently.
  EXPECT_EQ(t.prefixes(*t.find(47))[0], "32");
  ASSERT_EQ(t.labels.size(), 126u);
  // The labels are form text and do not drive the sums: 028 and 090 name a formula in their text,
  // yet both are held at 0 by the kinds checked above.
  const struct {
    int aop;
    const char* account;
    const char* text;
  } labels[] = {
      {1, "6", "PRIHODI POSLOVANJA (AOP 002 do 007)"},
      {20, "7", "PRIHODI OD PRODAJE NEFINANCIJSKE IMOVINE"},
      {28, "", "UKUPNI RASHODI (AOP 008-018+021 ili AOP 008+019+021)"},
      {41, "31", "Rashodi za zaposlene kod korisnika (AOP 042+045+046)"},
      {43, "dio 311", "Neto plaće kod korisnika"},
      {90, "", "Kontrolni zbroj (AOP 029 do 089)"},
      {91, "",
       "Stanje potraživanja za dane zajmove tuzemnim trgovačkim društvima i obrtnicima te "
       "drugim razinama vlasti (AOP 092 do 111)"},
      {112, "267", "Stanje obveza za primljene zajmove od drugih razina vlasti (AOP 113 do 126)"},
      {126, "26772",
       "Obveze za zajmove od izvanproračunskih korisnika županijskih, gradskih i općinskih "
       "proračuna - dugoročne"},
  };
  for (const auto& l : labels) {
    EXPECT_EQ(t.label(l.aop)->account, l.account) << l.aop;
    EXPECT_EQ(t.label(l.aop)->text, l.text) << l.aop;
  }
}

namespace {

// This year's postings (2024) and last year's folder (2023).
struct both_years : reports_test::fixture {
  // Each posting gives day, account, debit, credit and voucher. The row comments name the AOP rows
  // a posting reaches; accounts match by prefix, so 134111 and 13411 both count in 092.
  both_years() {
    const posting now[] = {
        {day(2024, 2, 1), "7211", "0", "1000.00", "V1"},         // 020
        {day(2024, 2, 2), "3211", "500.00", "0", "V1"},          // 048, 047, 010, 008
        {day(2024, 2, 3), "3237", "40.00", "0", "V1"},           // 059, 058, 047, 010, 008
        {day(2024, 2, 4), "6331", "0", "300.00", "V1"},          // 002: index 150
        {day(2024, 2, 5), "6411", "0", "300.00", "V1"},          // 003: index 0
        {day(2024, 2, 6), "6511", "0", "100.00", "V1"},          // 004: index -50
        {day(2024, 12, 31), "6711", "0", "50.00", "zaključak"},  // 006, 040: counts now
        {day(2024, 3, 1), "134111", "1000.00", "0", "V2"},       // 092, 091
        {day(2024, 3, 2), "26711", "0", "1000.00", "V2"},        // 113, 112
        {day(2024, 3, 3), "13411", "0", "12.34", "V2"},          // 092 less 12.34
        {day(2024, 8, 1), "3211", "7.00", "0", "V3"},            // after 30 June
    };
    for (const posting& p : now) book(p);
    // Last year lives in a dataset folder of its own, beside the one that book writes to.
    lani = dir.file("knj23");
    platform::env& e = platform::default_env();
    EXPECT_TRUE(data::create_dataset(e, lani, dir.file("lani-program")).ok());
    // The amounts are picked for the index column: 200 against this year's 300 gives 150 in row
    // 002, and a debit of 200 on an income account gives -200 in row 004. The June and July days
    // sit on either side of a half-year boundary.
    const posting then[] = {
        {day(2023, 3, 1), "6332", "0", "200.00", "L1"},          // 002
        {day(2023, 3, 2), "6511", "200.00", "0", "L1"},          // 004 -200
        {day(2023, 12, 31), "6711", "0", "80.00", "zaključak"},  // left out
        {day(2023, 12, 31), "6712", "0", "90.00", "klase 3-8"},  // left out
        {day(2023, 6, 30), "3211", "0", "25.00", "L1"},          // in both periods
        {day(2023, 7, 1), "3212", "30.00", "0", "L1"},           // after 30 June
        {day(2023, 5, 1), "13411", "70.00", "0", "L1"},          // no prior loans
    };
    // These records go straight into the promet.dbf of the lani folder. The running number gives
    // them the distinct ids L1 to L7.
    auto promet = platform::dbf::table::open(e, lani + "/promet.dbf");
    EXPECT_TRUE(promet.ok());
    int n = 0;
    for (const posting& p : then) {
      auto r = reports_test::posting_record(**promet, p, "L" + std::to_string(++n));
      EXPECT_TRUE((*promet)->append(r).ok());
    }
    // Set without a trailing slash; a section that reads last year rewrites it with one, which the
    // tests below check.
    ws->settings.korputlane = lani;
    // The whole of 2024 by default. A test that wants a shorter period changes datdop before it
    // calls run.
    ws->period.datodp = day(2024, 1, 1);
    ws->period.datdop = day(2024, 12, 31);
  }

  // Computes one section for the workspace's current period and settings, so both must be set
  // before the call. A failure is recorded and empty values are returned, which lets the test go
  // on to its other checks.
  reports::section_values run(int first) {
    auto v = reports::compute_section(*ws, section(first));
    EXPECT_TRUE(v.ok()) << v.error().describe();
    return v ? std::move(*v) : reports::section_values{};
  }

  std::string lani;
};

}  // namespace

TEST(SPrRasSections, ValuesOfBothYears) {
  // Sections a, b and c are computed for the full year before datdop moves to 30 June for h. The
  // order matters, since all of them share the one workspace.
  both_years f;
  const reports::section_values a = f.run(1);
  EXPECT_TRUE(a.warning.empty()) << a.warning;
  // Computing a section also changes the settings: the folder comes back with a slash at its end.
  EXPECT_EQ(f.ws->settings.korputlane, f.lani + "/");
  const reports::section_values b = f.run(29);
  const reports::section_values c = f.run(91);
  f.ws->period.datdop = day(2024, 6, 30);
  const reports::section_values h = f.run(29);
  // Column 1 is last year, 2 is this year, 3 is the index. Traced: 010 is 500 + 40 + 7 = 547; 001
  // is 300 + 300 + 100 + 50 = 750 and leaves out the 1000 of row 020; the index of 004 is 100 /
  // -200 * 100 = -50; 092 is 1000 - 12.34 = 987.66. Last year's period is this year's moved back a
  // year, so with h 30 June 2023 counts and 1 July does not.
  const struct {
    const char* why;
    const reports::section_values* v;
    int aop, column;
    const char* value;
  } cases[] = {
      {"a credit on 7211", &a, 20, 2, "1000"},
      {"debits on 3211 and 3237 (less 3211 a year before)", &a, 10, 2, "547"},
      {"through 010", &a, 8, 2, "547"},
      {"3211 in 048", &b, 48, 2, "507"},
      {"class 32 by its own prefix", &b, 47, 2, "547"},
      {"3237 in 058", &b, 58, 2, "40"},
      {"3237 in 059", &b, 59, 2, "40"},
      {"index 150", &a, 2, 3, "150"},
      {"index of a prior 0", &a, 3, 3, "0"},
      {"index -50", &a, 4, 3, "-50"},
      {"prior -200", &a, 4, 1, "-200"},
      {"001 from 002 to 007", &a, 1, 2, "750"},
      {"027 held at 0", &a, 27, 2, "0"},
      {"028 held at 0", &a, 28, 2, "0"},
      {"a closing voucher counts now", &a, 6, 2, "50"},
      {"a closing voucher counts now", &b, 40, 2, "50"},
      {"\"zaključak\" and \"klase 3-8\" left out last year", &a, 6, 1, "0"},
      {"last year's credit on 3211", &b, 48, 1, "-25"},
      {"and its month after June", &b, 49, 1, "30"},
      {"041 adds 042, 045, 046 only", &b, 41, 2, "0"},
      {"a loan given, debit balance positive", &c, 92, 2, "987.66"},
      {"its total", &c, 91, 2, "987.66"},
      {"a loan received, credit balance positive", &c, 113, 2, "1000"},
      {"its total", &c, 112, 2, "1000"},
      {"no prior column for loans", &c, 92, 1, "0"},
      {"no index for loans", &c, 92, 3, "0"},
      {"to 30 June: August left out", &h, 48, 2, "500"},
      {"to 30 June a year before: 30 June in", &h, 48, 1, "-25"},
      {"to 30 June a year before: 1 July out", &h, 49, 1, "0"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.why);
    EXPECT_EQ(k.v->values.get(k.aop, k.column), money(k.value))
        << k.aop << "_" << k.column << ": " << k.v->values.get(k.aop, k.column).to_string(2);
  }
  // The loans' section never looks for last year: the folder stays as set.
  f.ws->settings.korputlane = " " + f.lani + " ";
  // The spaces around the path are the witness: a section that reads last year would replace this
  // text with the trimmed path and a slash.
  f.run(91);
  EXPECT_EQ(f.ws->settings.korputlane, " " + f.lani + " ");
}

namespace {

std::string case_file(const char* name) {
  return std::string(RUZUVIVA_SOURCE_DIR) + "/tests/reports/cases/" + name;
}

}  // namespace

// The three pages of the fixture for a fixed clock, byte for byte, and as
// Chromium loads them.
TEST(SPrRasPages, ByteForByteAndInChromium) {
  both_years f;
  // The clock is passed in as a value, so the bytes do not depend on when the test runs.
  const platform::date_time at{day(2024, 3, 5), {9, 7, 2}};
  // The row counts are one more than the AOP rows of each section: 28 + 1, 62 + 1 and 36 + 1. The
  // third text has a letter outside ASCII, so it is found only if the browser decodes the page
  // correctly.
  const struct {
    int first;
    const char* file;
    const char* text;
    size_t rows;
  } pages[] = {{1, "obrazac028.html", "PRIHODI OD PRODAJE NEFINANCIJSKE IMOVINE", 29},
               {29, "obrazac090.html", "<td>dio 311</td>", 63},
               {91, "obrazac126.html", "stanje na kraju izvještajnog razdoblja</b>", 37}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.file);
    const prras_section& s = section(p.first);
    EXPECT_EQ(s.file, p.file);
    const reports::section_values v = f.run(p.first);
    // Only the rows from s.first to s.last of the full table go into the page.
    const std::string bytes = reports::prras_page_bytes(
        s, reports::section_of(reports::aopsprras126(), s.first, s.last), v.values, at);
    EXPECT_EQ(bytes, file_bytes(case_file(p.file)));
    const std::string path = f.dir.file(p.file);
    ASSERT_TRUE(platform::default_env().write_file_atomic(path, bytes).ok());
    const auto page = testing_support::chromium_dom(path);
    ASSERT_TRUE(page.loaded);
    EXPECT_NE(page.dom.find(p.text), std::string::npos);
    EXPECT_NE(page.dom.find("<title>" + std::string(s.title) + "</title>"), std::string::npos);
    size_t rows = 0;
    // Counts the opening row tags in the DOM as Chromium built it, not in the bytes written.
    // Searching on from at_ + 1 steps past the match just found.
    for (size_t at_ = page.dom.find("<tr"); at_ != std::string::npos;
         at_ = page.dom.find("<tr", at_ + 1))
      ++rows;
    EXPECT_EQ(rows, p.rows);
  }
}

namespace {

// Stands in for the user at the folder chooser: an empty folder means the chooser was closed. The
// count in asked shows whether a run got as far as asking.
struct choosing_viewer : testing_support::recording_viewer {
  std::optional<std::string> folder;
  int asked = 0;
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    ++asked;
    return folder;
  }
};

// The cells of sheet 10 that "ispisi" must leave as the template has them.
std::vector<std::string> untouched_cells() {
  std::vector<std::string> cells;
  for (int row : {12, 19, 29, 30, 32, 38, 39, 53, 102, 106, 127})
    for (const char* c : {"D", "E"}) cells.push_back(c + std::to_string(row));
  // Rows 107 to 141 hold the loans, which have no last-year value: their current value goes into D
  // and E stays as it was. E127 is already in the list from the loop above; setting or checking it
  // twice does no harm.
  for (int row = 107; row <= 141; ++row) cells.push_back("E" + std::to_string(row));
  return cells;
}

// Cells the template holds that "ispisi" must overwrite with 0.
std::vector<std::string> zeroed_cells() {
  std::vector<std::string> cells;
  // These are the sheet rows of six of the zero rows, AOP 016, 017, 029, 030, 043 and 044. The
  // other five zero rows are among the untouched cells.
  for (int row : {27, 28, 41, 42, 55, 56})
    for (const char* c : {"D", "E"}) cells.push_back(c + std::to_string(row));
  return cells;
}

// Adds to both_years a template with marked cells, an output folder and recorders for what the run
// shows. Tests change single parts, such as the chosen folder, before calling ispisi.
struct ispisi_run : both_years {
  ispisi_run() {
    platform::env& e = platform::default_env();
    EXPECT_TRUE(e.make_dirs(program_dir() + "/obrasci").ok());
    tpl = program_dir() + "/obrasci/Prorac.xlsx";
    reports_test::make_template(tpl, {"--sheets", "10", "--layout",
                                      reports_test::source("tools/rowtables/aopsprras126.txt")});
    auto wb = platform::xlsx::workbook::open(tpl);
    EXPECT_TRUE(wb.ok());
    // The marks make the outcome visible after the run: 99 must survive, 77 must turn into 0. With
    // blank cells, one that was skipped could not be told from one that was handled.
    for (const std::string& c : untouched_cells())
      EXPECT_TRUE(wb->set_number(10, c, platform::decimal(99)).ok()) << c;
    for (const std::string& c : zeroed_cells())
      EXPECT_TRUE(wb->set_number(10, c, platform::decimal(77)).ok()) << c;
    EXPECT_TRUE(wb->save(e, tpl).ok());
    izlaz = dir.file("izlaz");
    EXPECT_TRUE(e.make_dirs(izlaz).ok());
    // The chooser answers with this folder unless a test sets another.
    viewer.folder = izlaz;
  }

  // The tools point at members of this fixture, so whatever a run shows can be checked after it
  // returns. The captions are copied into strings and pile up over several runs of the same
  // fixture.
  reports::sve_ishod ispisi() {
    reports::sve_tools tools;
    tools.desktop = &viewer;
    tools.confirm = &questions;
    tools.programs = &programs;
    tools.progress = [this](std::string_view t) { captions.emplace_back(t); };
    return reports::sprras_ispisi(*ws, tools);
  }

  std::string tpl, izlaz;
  choosing_viewer viewer;
  app::scripted_confirmer questions;
  platform::system_programs programs;
  std::vector<std::string> captions;
};

}  // namespace

// "ispisi" over both years, read back by LibreOffice.
TEST(SPrRasIspisi, EverySectionIntoSheetTenReadBackByLibreOffice) {
  ispisi_run f;
  platform::env& e = platform::default_env();
  // Read after the constructor has put its marks in, so the later comparison covers the template
  // exactly as the run found it.
  const std::string template_bytes = *e.read_file(f.tpl);
  f.ws->settings.korputlane = " " + f.lani + " ";
  const reports::sve_ishod r = f.ispisi();
  // Everything below needs the saved file, so the test stops here otherwise and prints the first
  // message the user would have seen.
  ASSERT_EQ(r.kraj, reports::sve_kraj::saved)
      << (f.viewer.messages.empty() ? "" : f.viewer.messages[0]);
  EXPECT_TRUE(f.viewer.messages.empty());
  EXPECT_TRUE(f.viewer.opened.empty());
  EXPECT_EQ(*e.read_file(f.tpl), template_bytes) << "the template is only read";
  EXPECT_EQ(f.captions, (std::vector<std::string>{"radim...0%", "radim...10%", "radim...20%",
                                                  "radim...33%", "radim...50%", "radim...62%",
                                                  "radim...78%", "radim...90%", "gotovo...100%"}));
  // Saved as "Prorac" with the stamp of the clock.
  const std::string name = platform::file_name(r.spremljeno);
  // The run uses the real clock, so only the shape of the name is checked: 6 letters, 8 digits, an
  // underscore at index 14, 6 digits and the extension. The length is asserted first, which keeps
  // name[14] in range.
  ASSERT_EQ(name.size(), std::string("Prorac20240305_090702.xlsx").size()) << name;
  EXPECT_TRUE(name.starts_with("Prorac2"));
  EXPECT_EQ(name[14], '_');
  EXPECT_TRUE(name.ends_with(".xlsx"));
  // The settings kept the folder as the sections left it.
  EXPECT_EQ(f.ws->settings.korputlane, f.lani + "/");

  auto sheets = testing_support::read_back(r.spremljeno, f.dir.file("lo"));
  auto& s10 = sheets["List 10"];
  // D is last year and E is this year, except for loans, where D is the current value. The
  // distance from AOP to sheet row is not constant: 002 is in row 13 (+11), 048 in row 60 (+12)
  // and 092 in row 107 (+15).
  const struct {
    const char* what;
    const char* cell;
    const char* value;
  } cases[] = {
      {"AOP 002 last year", "D13", "200"},
      {"AOP 002 now", "E13", "300"},
      {"AOP 020 last year", "D31", "0"},
      {"AOP 020 now", "E31", "1000"},
      {"AOP 089", "D101", "0"},
      {"AOP 092, 12.34 unrounded", "D107", "987.66"},
      {"AOP 097", "D112", "0"},
      {"AOP 113", "D128", "1000"},
      {"AOP 126", "D141", "0"},
      {"AOP 048 now", "E60", "507"},
      {"AOP 048 last year", "D60", "-25"},
  };
  for (const auto& c : cases) EXPECT_EQ(s10[c.cell], c.value) << c.what << " " << c.cell;
  for (const std::string& c : untouched_cells()) EXPECT_EQ(s10[c], "99") << c;
  for (const std::string& c : zeroed_cells()) EXPECT_EQ(s10[c], "0") << c;
  // Every cell of the map holds its row's value.
  const reports::section_values a = f.run(1), b = f.run(29), c = f.run(91);
  for (const reports::cell_ref& x : reports::aopsprras126().cells()) {
    // The limits 28 and 90 are the last rows of the first two sections.
    const reports::section_values& v = x.aop <= 28 ? a : x.aop <= 90 ? b : c;
    // Brings the value to the form LibreOffice gives back, without trailing zeros: "1000.00"
    // becomes "1000." and then "1000", while "987.66" stays. The decimal point stops the loop, so
    // zeros of the whole part are kept.
    std::string want = v.values.get(x.aop, x.column).to_string(2);
    while (want.back() == '0') want.pop_back();
    if (want.back() == '.') want.pop_back();
    // A small negative value can print as "-0.00", which the steps above turn into "-0".
    if (want == "-0") want = "0";
    EXPECT_EQ(s10[std::string(x.letter) + std::to_string(x.row)], want) << x.aop;
  }
}

// Two runs give two files; the template stays as it was.
TEST(SPrRasIspisi, TwoRunsGiveTwoFiles) {
  ispisi_run f;
  platform::env& e = platform::default_env();
  const std::string template_bytes = *e.read_file(f.tpl);
  const reports::sve_ishod one = f.ispisi();
  ASSERT_EQ(one.kraj, reports::sve_kraj::saved);
  // The stamp has whole seconds: the second run comes in the next one.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // Same fixture and same output folder, so only the stamp can keep the two names apart.
  const reports::sve_ishod two = f.ispisi();
  ASSERT_EQ(two.kraj, reports::sve_kraj::saved);
  const std::string two_path = two.spremljeno;
  EXPECT_NE(two_path, one.spremljeno);
  // Checked after the second run, to show that it did not replace the first file.
  EXPECT_TRUE(e.exists(one.spremljeno));
  EXPECT_TRUE(e.exists(two_path));
  EXPECT_EQ(*e.read_file(f.tpl), template_bytes);
}

// No template: reported before anything is computed; a closed chooser
// saves nothing; a save that fails is told instead of "gotovo...100%".
TEST(SPrRasIspisi, RunsThatSaveNothing) {
  platform::env& e = platform::default_env();
  {
    // Each block builds its own fixture, so messages, captions and settings start fresh.
    ispisi_run f;
    ASSERT_TRUE(e.remove(f.tpl).ok());
    // The padded path is a witness again: computing section 1 or 29 would have rewritten it.
    f.ws->settings.korputlane = " " + f.lani + " ";
    EXPECT_EQ(f.ispisi().kraj, reports::sve_kraj::failed);
    ASSERT_EQ(f.viewer.messages.size(), 1u);
    EXPECT_TRUE(f.viewer.messages[0].starts_with("Nema datoteke "));
    // The missing template ends the run before the user is asked for a folder.
    EXPECT_EQ(f.viewer.asked, 0);
    EXPECT_TRUE(f.captions.empty());
    EXPECT_EQ(f.ws->settings.korputlane, " " + f.lani + " ") << "nothing computed";
  }
  {
    ispisi_run f;
    f.viewer.folder.reset();
    EXPECT_EQ(f.ispisi().kraj, reports::sve_kraj::cancelled);
    EXPECT_TRUE(e.list(f.izlaz)->empty());
    // back() needs at least one caption, so this check relies on the run reporting progress before
    // it asks for the folder.
    EXPECT_NE(f.captions.back(), "gotovo...100%");
  }
  {
    ispisi_run f;
    // This folder is never created, so the chooser gives an answer but the save into it fails.
    f.viewer.folder = f.dir.file("nema/mape");
    EXPECT_EQ(f.ispisi().kraj, reports::sve_kraj::failed);
    // Exactly one message: the failure is told once.
    EXPECT_EQ(f.viewer.messages.size(), 1u);
    EXPECT_NE(f.captions.back(), "gotovo...100%");
  }
}
