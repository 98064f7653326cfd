// The county monthly table over a working year: both sheets of a workbook
// made by the template maker (every grid cell holding 7 before the fill),
// filled, saved over itself and read back by LibreOffice; each case of
// postings in a month of its own, so that every cell of both grids is
// checked, the cumulative columns and the rounding with them; the period,
// the year and what the run refuses.
#include "reports/chosen_workbook.h"
#include "reports/lika.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "reports/fixture.h"
#include "reports/templates.h"
#include "reports/workbook_fill.h"
#include "support/lo_reader.h"
#include "support/recording_viewer.h"

namespace {

using reports::proracun_kraj;
using reports_test::day;
using reports_test::posting;

// Stands in for the user: it keeps each status, refusal and start folder in the order the run
// gives them, and answers the workbook question with template_path. An empty template_path answers
// as a user who cancels. Nothing is cleared between runs, so a test that runs more than once must
// clear the lists itself.
struct recording_ui : reports::ras_ui {
  std::vector<std::string> statuses, refusals, starts;
  std::optional<std::string> template_path;
  void status(const std::string& t) override { statuses.push_back(t); }
  std::optional<std::string> choose_template(const std::string& start) override {
    starts.push_back(start);
    return template_path;
  }
  void refuse(const std::string& t) override { refusals.push_back(t); }
};

// The sixteen grid columns in sheet order, so column n, counted from 1, has the letter at index n
// - 1. A cumulative column follows every third month: C, D and E are January to March, F the first
// quarter, J the half year, N nine months and R the year.
const char* const letters = "CDEFGHIJKLMNOPQR";

// Each test gets its own object, and so a new ledger, folder and template from SetUp. A test
// changes the settings, the period or the chosen workbook as it needs, calls run(), then looks at
// the recorded calls and at the saved workbook.
class lika_run : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::env& e = platform::default_env();
    // The folder has a blank and a letter outside ASCII in its name, and the workbook's name a
    // blank, so each path the run builds, saves and hands on must keep both.
    obrasci = f.dir.file("obrasci županije");
    ASSERT_TRUE(e.make_dirs(obrasci).ok());
    tablica = obrasci + "/Lika senj.xlsx";
    make_lika_template(tablica);
    ui.template_path = tablica;

    settings::record& k = f.ws->settings;
    // The working year is set apart from the period below. Only postings that lie in both are
    // counted.
    k.korgodina = "2024";
    // The blanks around these texts are meant: the header must show them trimmed, while the empty
    // telephone must leave its cell with nothing in it.
    k.korime1 = "  Osnovna škola Šime Starčevića ";
    k.korime2 = " Trg 1, Gospić";
    k.korkontakt = " Ana Horvat ";
    k.kortel = "";
    k.kordisa = "Ivo Ivić";
    // Blanks on both sides of the folder: the run must trim them before it offers the folder as
    // the starting place, and it writes the trimmed path back to this setting.
    k.kordirproracxls = "  " + obrasci + "/  ";
    // The statement period begins in December 2023, a month before the working year, so the
    // December 2023 postings lie inside the period and only the year keeps them out. The working
    // period's end, datdo, differs from the statement period's, datdop, so the date in the footer
    // shows which of the two was used.
    f.ws->period.datodp = day(2023, 12, 1);
    f.ws->period.datdop = day(2024, 12, 31);
    f.ws->period.datdo = day(2024, 11, 15);
    // The last value of a row is its tick. The row "***" stands for postings that carry no unit.
    // It is ticked here and not ticked among the positions below, so of the two December postings
    // on 63611 the 7.00 without a unit counts and the 1000.00 without a position does not.
    f.ws->iis.rows = {{"J1", "J1 Matična škola", true},
                      {"J2", "J2 Područna škola", false},
                      {"***", "*** knjiženja bez upisane jedinice", true}};
    f.ws->iis1.rows = {{"P1", "P1 Redovna djelatnost", true},
                       {"P2", "P2 Investicije", false},
                       {"***", "*** knjiženja bez upisane pozicije", false}};

    // Builds a posting of 2024. The defaults are a plain voucher, a ticked unit and a ticked
    // position, so a posting that gives none of them counts, and a longer line shows just what
    // sets it apart.
    auto in = [](int m, int d, const char* racun, const char* duguje, const char* potrazuje,
                 const char* codedok = "T1", const char* soje = "J1", const char* poz = "P1") {
      return posting{day(2024, m, d), racun, duguje, potrazuje, codedok, soje, "", poz};
    };
    // Each amount of 1000.00 is one that must be left out, by its voucher, unit, position, year or
    // empty date. If one were counted, its cell would be wrong by a thousand. The small amounts
    // test the rounding: 0.40 in each of three months prints 0 three times, but 1 in the quarter,
    // because the quarter rounds the exact 1.20 and does not add the printed months.
    const std::vector<posting> ledger = {
        // Revenues.
        in(1, 10, "65111", "0", "0.40"),
        in(2, 10, "65111", "0", "0.40"),
        in(3, 10, "65111", "0", "0.40"),
        in(3, 15, "63611", "0", "100.00"),
        in(3, 15, "63611", "0", "1000.00", "klase 3-8"),
        in(3, 15, "63611", "0", "1000.00", " zaključak "),
        in(3, 15, "63611", "0", "1000.00", "T1", "J2"),
        in(3, 15, "63611", "0", "1000.00", "T1", "J1", "P2"),
        in(4, 2, "63411", "0", "10.00"),
        in(5, 2, "81111", "0", "20.00"),
        in(6, 2, "81211", "0", "30.00"),
        in(7, 2, "84811", "0", "40.00"),
        in(8, 2, "72411", "0", "50.00"),
        in(9, 2, "66111", "0", "2.50"),
        in(9, 2, "67111", "2.50", "0"),
        in(12, 2, "63611", "0", "7.00", "T1", ""),
        in(12, 2, "63611", "0", "1000.00", "T1", "J1", ""),
        {day(2023, 12, 15), "63611", "0", "1000.00", "T1", "J1", "", "P1"},
        // Expenditures and the result accounts.
        in(1, 20, "92231", "0", "100.00"),
        in(2, 20, "92231", "40.00", "0"),
        in(3, 20, "3531", "10.00", "0"),
        in(4, 20, "92211", "350.00", "0"),
        in(4, 20, "92212", "0", "50.00"),
        in(4, 20, "92221", "0", "200.00"),
        in(5, 20, "3511", "20.00", "0"),
        in(6, 20, "3311", "30.00", "0"),
        in(7, 20, "3691", "40.00", "0"),
        in(8, 20, "4311", "50.00", "0"),
        in(8, 20, "4411", "60.00", "0"),
        in(9, 20, "4341", "70.00", "0"),
        in(10, 20, "3011", "0.40", "0"),
        in(10, 20, "4011", "0.40", "0"),
        in(10, 20, "5011", "0.40", "0"),
        in(11, 20, "3111", "2.50", "0"),
        in(11, 20, "3211", "0", "2.50"),
        in(11, 20, "3111", "1000.00", "0", "klase 3-8"),
        in(12, 20, "3221", "5.00", "0", "rezultat"),
        {day(2023, 12, 20), "3111", "1000.00", "0", "T1", "J1", "", "P1"},
        {platform::date(), "3111", "1000.00", "0", "T1", "J1", "", "P1"},
    };
    // The postings go in through the fixture one by one, in the order of the list, before a test
    // changes the period or the year.
    for (const posting& p : ledger) f.book(p);
  }

  // Writes a template at the given path with both grids laid out from the row table sources. With
  // sheets at 2 the workbook lacks the third sheet, which the expenditure table needs, and the run
  // must fail.
  void make_lika_template(const std::string& out, int sheets = 3) {
    reports_test::make_template(
        out, {"--sheets", std::to_string(sheets), "--layout",
              reports_test::source("tools/rowtables/likaprihodi41.txt"), "--layout",
              reports_test::source("tools/rowtables/likarashodi.txt")});
  }

  // Does one whole run with the recording objects in place of the user and the desktop. They
  // belong to the fixture and outlive the call, so a test can read what they recorded afterwards.
  reports::proracun_ishod run() {
    reports::proracun_tools tools;
    tools.ui = &ui;
    tools.desktop = &opened;
    tools.programs = &programs;
    return reports::tablica_lika(*f.ws, tools);
  }

  // Every grid cell of the sheet written: the listed ones as given, every
  // other one 0.
  void check_grid(const testing_support::sheet_cells& s, int first, int last,
                  const std::map<std::string, std::string>& nonzero) {
    // The template holds 7 in each grid cell, so a cell the run skipped reads back as 7 and fails
    // here, even where 0 is expected. The 0 must really be written: a cell that is absent fails as
    // well.
    for (int c = 0; c < 16; ++c)
      for (int r = first; r <= last; ++r) {
        const std::string a = std::string(1, letters[c]) + std::to_string(r);
        auto it = s.find(a);
        // An absent cell ends this helper, since there is nothing to compare, but not the test
        // that called it. The caller goes on with its next check.
        ASSERT_NE(it, s.end()) << a;
        auto want = nonzero.find(a);
        EXPECT_EQ(it->second, want == nonzero.end() ? "0" : want->second) << a;
      }
  }

  // The fixture holds the ledger and the directory in which the template, the filled workbook and
  // the converted files are made.
  reports_test::fixture f;
  std::string obrasci, tablica;
  // What the run did is read from ui and opened: the questions and statuses in the first, the
  // files opened and the messages shown in the second.
  recording_ui ui;
  testing_support::recording_viewer opened;
  platform::system_programs programs;
};

// The cells of the revenue sheet that are not 0, case by case.
const std::vector<std::pair<const char*, std::map<std::string, std::string>>> prihodi_cases = {
    {"a 636 posting of 15 March in E7 to E9 and row 41 (closing vouchers, another year, units "
     "and positions not ticked count nowhere); 0.40 in three months in row 14",
     {{"E7", "100"}, {"E8", "100"}, {"E9", "100"}, {"E41", "100"}}},
    {"January to March, the three 0.40 as 1 (1.20)",
     {{"F7", "101"}, {"F8", "100"}, {"F9", "100"}, {"F14", "1"}, {"F15", "1"}, {"F41", "101"}}},
    {"634 in rows 7 and 8", {{"G7", "10"}, {"G8", "10"}, {"G41", "10"}}},
    {"811 in rows 36 and 37", {{"H36", "20"}, {"H37", "20"}, {"H41", "20"}}},
    {"812 in rows 36 and 38", {{"I36", "30"}, {"I38", "30"}, {"I41", "30"}}},
    {"January to June",
     {{"J7", "111"},
      {"J8", "110"},
      {"J9", "100"},
      {"J14", "1"},
      {"J15", "1"},
      {"J36", "50"},
      {"J37", "20"},
      {"J38", "30"},
      {"J41", "161"}}},
    {"848 in rows 36 and 39, not 40", {{"K36", "40"}, {"K39", "40"}, {"K41", "40"}}},
    {"724 in rows 27, 31 and 35", {{"L27", "50"}, {"L31", "50"}, {"L35", "50"}, {"L41", "50"}}},
    {"2.50 written 3, a debit of 2.50 on a revenue account -3",
     {{"M18", "3"}, {"M19", "3"}, {"M21", "-3"}, {"M22", "-3"}}},
    {"January to September",
     {{"N7", "111"},
      {"N8", "110"},
      {"N9", "100"},
      {"N14", "1"},
      {"N15", "1"},
      {"N18", "3"},
      {"N19", "3"},
      {"N21", "-3"},
      {"N22", "-3"},
      {"N27", "50"},
      {"N31", "50"},
      {"N35", "50"},
      {"N36", "90"},
      {"N37", "20"},
      {"N38", "30"},
      {"N39", "40"},
      {"N41", "251"}}},
    {"a posting without a unit while \"***\" is ticked; without a position while it is not",
     {{"Q7", "7"}, {"Q8", "7"}, {"Q9", "7"}, {"Q41", "7"}}},
    {"the whole year",
     {{"R7", "118"},
      {"R8", "117"},
      {"R9", "107"},
      {"R14", "1"},
      {"R15", "1"},
      {"R18", "3"},
      {"R19", "3"},
      {"R21", "-3"},
      {"R22", "-3"},
      {"R27", "50"},
      {"R31", "50"},
      {"R35", "50"},
      {"R36", "90"},
      {"R37", "20"},
      {"R38", "30"},
      {"R39", "40"},
      {"R41", "258"}}},
};

// The same for the expenditure sheet.
const std::vector<std::pair<const char*, std::map<std::string, std::string>>> rashodi_cases = {
    {"row 63 of -100, 40 and 0: 100, 40, 0 and 140", {{"C63", "100"}, {"D63", "40"}}},
    {"3531 in rows 8 and 23", {{"E8", "10"}, {"E23", "10"}, {"E62", "10"}}},
    {"January to March", {{"F8", "10"}, {"F23", "10"}, {"F62", "10"}, {"F63", "140"}}},
    {"9221 netting a debit of 300 and 9222 a credit of 200",
     {{"G63", "100"}, {"G64", "300"}, {"G65", "200"}}},
    {"3511 in rows 8, 23 and 24", {{"H8", "20"}, {"H23", "20"}, {"H24", "20"}, {"H62", "20"}}},
    {"3311 only in row 8", {{"I8", "30"}, {"I62", "30"}}},
    {"January to June",
     {{"J8", "60"},
      {"J23", "30"},
      {"J24", "20"},
      {"J62", "60"},
      {"J63", "240"},
      {"J64", "300"},
      {"J65", "200"}}},
    {"3691 in rows 8 and 25", {{"K8", "40"}, {"K25", "40"}, {"K62", "40"}}},
    {"4311 and 4411 in rows 38, 47 and 48",
     {{"L38", "110"}, {"L47", "110"}, {"L48", "110"}, {"L62", "110"}}},
    {"4341 in rows 38 and 47", {{"M38", "70"}, {"M47", "70"}, {"M62", "70"}}},
    {"January to September",
     {{"N8", "100"},
      {"N23", "30"},
      {"N24", "20"},
      {"N25", "40"},
      {"N38", "180"},
      {"N47", "180"},
      {"N48", "110"},
      {"N62", "280"},
      {"N63", "240"},
      {"N64", "300"},
      {"N65", "200"}}},
    {"rows 8, 38 and 51 of 0.40 written 0, row 62 (1.20) 1", {{"O62", "1"}}},
    {"2.50 written 3, a credit of 2.50 -3 (the closing voucher left out)",
     {{"P9", "3"}, {"P10", "3"}, {"P13", "-3"}, {"P14", "-3"}}},
    {"the voucher \"rezultat\" counts", {{"Q8", "5"}, {"Q13", "5"}, {"Q15", "5"}, {"Q62", "5"}}},
    {"the whole year",
     {{"R8", "105"},
      {"R9", "3"},
      {"R10", "3"},
      {"R13", "3"},
      {"R14", "-3"},
      {"R15", "5"},
      {"R23", "30"},
      {"R24", "20"},
      {"R25", "40"},
      {"R38", "180"},
      {"R47", "180"},
      {"R48", "110"},
      {"R62", "286"},
      {"R63", "240"},
      {"R64", "300"},
      {"R65", "200"}}},
};

// Joins the cells of all cases into the one map check_grid wants. insert keeps the value already
// there, so a cell named in two cases would silently keep the first. The cases of a sheet each
// have columns of their own, so this does not arise.
std::map<std::string, std::string> merged(
    const std::vector<std::pair<const char*, std::map<std::string, std::string>>>& cases) {
  std::map<std::string, std::string> out;
  for (const auto& c : cases) out.insert(c.second.begin(), c.second.end());
  return out;
}

// One run over the full period, checked from the outside in: the recorded calls, then the saved
// workbook as LibreOffice reads it, then the cell types through a text export.
TEST_F(lika_run, BothSheetsReadBackByLibreOffice) {
  platform::env& e = platform::default_env();
  // The run must leave the process in the directory it started from, which is compared after it.
  const std::string before_dir = e.current_dir();
  auto r = run();
  // Without a saved workbook there is nothing to read back, so the test stops here.
  ASSERT_EQ(r.kraj, proracun_kraj::saved);
  // The first message is read only when the check fails, and then there is at least one.
  EXPECT_TRUE(opened.messages.empty()) << opened.messages[0];
  // The expected path is derived from the template's path and the end of the statement period. The
  // run must report this path and open exactly this one file.
  const std::string filled = reports::filled_beside(tablica, f.ws->period.datdop);
  EXPECT_EQ(r.spremljeno, filled);
  EXPECT_EQ(opened.opened, std::vector<std::string>{filled});
  // A run that succeeds ends with an empty status, where a failed one ends with "nije spremljeno".
  EXPECT_EQ(ui.statuses, (std::vector<std::string>{"radim...", ""}));
  EXPECT_EQ(ui.starts, std::vector<std::string>{obrasci + "/"});
  EXPECT_EQ(f.ws->settings.kordirproracxls, obrasci + "/");
  EXPECT_EQ(f.ws->procedura, "lika.end.");
  EXPECT_EQ(e.current_dir(), before_dir);

  auto sheets = testing_support::read_back(filled, f.dir.file("lo"));
  const auto& s1 = sheets["List 1"];
  const auto& s3 = sheets["List 3"];
  // The cases come first, so that a failure names the posting that went wrong. An absent cell is
  // compared as "-", which no case expects.
  for (const auto& c : prihodi_cases) {
    SCOPED_TRACE(c.first);
    for (const auto& [cell, want] : c.second)
      EXPECT_EQ(s1.count(cell) ? s1.at(cell) : "-", want) << cell;
  }
  for (const auto& c : rashodi_cases) {
    SCOPED_TRACE(c.first);
    for (const auto& [cell, want] : c.second)
      EXPECT_EQ(s3.count(cell) ? s3.at(cell) : "-", want) << cell;
  }
  // The whole grids follow, which also proves that no posting reached a cell the cases do not
  // name. A derived row need not equal the sum of the printed rows: rows 8, 38 and 51 of the year
  // print 105, 180 and 0, but row 62 prints 286, from 105.40 + 180.40 + 0.40 = 286.20.
  check_grid(s1, 7, 41, merged(prihodi_cases));
  check_grid(s3, 8, 67, merged(rashodi_cases));

  const struct {
    const char* what;
    const testing_support::sheet_cells* sheet;
    const char* cell;
    const char* want;  // nullptr: the cell holds nothing
  } header[] = {
      {"name, trimmed", &s1, "B2", "Osnovna škola Šime Starčevića"},
      {"address, trimmed", &s1, "B3", "Trg 1, Gospić"},
      {"a month's caption", &s1, "C6", "2024"},
      {"a month's caption", &s1, "Q6", "2024"},
      {"first quarter", &s1, "F6", "1-3/2024"},
      {"half year", &s1, "J6", "1-6/ 2024"},
      {"nine months", &s1, "N6", "1-9/ 2024"},
      {"the year", &s1, "R6", "1-12/ 2024"},
      {"the working period's end, not the statement period's", &s1, "B43", "15/11/2024"},
      {"contact, trimmed", &s1, "B44", "Ana Horvat"},
      {"an empty telephone", &s1, "B45", nullptr},
      {"head of the body", &s1, "B46", "Ivo Ivić"},
      {"name on sheet 3", &s3, "B3", "Osnovna škola Šime Starčevića"},
      {"address on sheet 3", &s3, "B4", "Trg 1, Gospić"},
      {"sheet 3 has no footer", &s3, "B43", nullptr},
      {"a month's caption on sheet 3", &s3, "E7", "2024"},
      {"first quarter on sheet 3", &s3, "F7", "1-3/2024"},
      {"the year on sheet 3", &s3, "R7", "1-12/ 2024"},
      {"row 6 of sheet 3 untouched", &s3, "F6", nullptr},
  };
  for (const auto& c : header) {
    SCOPED_TRACE(c.what);
    auto it = c.sheet->find(c.cell);
    if (!c.want) {
      // The cell's text is read only if the check fails, when the iterator does point at a cell.
      EXPECT_EQ(it, c.sheet->end()) << it->second;
      continue;
    }
    ASSERT_NE(it, c.sheet->end());
    EXPECT_EQ(it->second, c.want);
  }
  EXPECT_EQ(sheets["List 2"]["B10"], "45") << "sheet 2 as the workbook had it";

  // The captions are text cells: the export that quotes every text cell
  // quotes them, and not the numbers beside them.
  const std::string out = f.dir.file("lo-tekst");
  testing_support::convert(
      filled, f.dir.file("lo"),
      "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false,1", out);
  std::string stem = platform::file_name(filled);
  stem.resize(stem.size() - 5);  // ".xlsx"
  auto csv = e.read_file(out + "/" + stem + "-List 1.csv");
  ASSERT_TRUE(csv.ok());
  // Gives a row of the exported sheet, counted from 1 as in the workbook, with its quotes kept,
  // since the quotes are what tells a text from a number. It counts line ends, so it relies on no
  // cell above the row holding a line break.
  auto raw_line = [&](size_t row) {
    size_t at = 0;
    for (size_t i = 1; i < row; ++i) at = csv->find('\n', at) + 1;
    return csv->substr(at, csv->find('\n', at) - at);
  };
  const std::string row6 = raw_line(6), row7 = raw_line(7);
  EXPECT_NE(row6.find("\"2024\",\"2024\",\"2024\",\"1-3/2024\""), std::string::npos) << row6;
  EXPECT_NE(row6.find("\"1-12/ 2024\""), std::string::npos) << row6;
  EXPECT_EQ(row7.find("\"0\""), std::string::npos) << row7;
  // C7 to F7: nothing in January and February after rounding, 100 in March, and 101 for the
  // quarter, from 100.00 + 1.20.
  EXPECT_NE(row7.find(",0,0,100,101,"), std::string::npos) << row7;
}

// The period and the working year: January to June leaves July to December
// at 0 and the later cumulative columns at the half year's; an empty or
// wrong working year counts nothing, while the header is written.
TEST_F(lika_run, PeriodAndWorkingYear) {
  using cells = std::map<std::string, std::string>;
  const struct {
    const char* what;
    platform::date od, to;
    const char* korgodina;
    cells s1, s3;         // cells of C to J that are not 0; N and R are J
    const char* caption;  // F6 and F7
  } cases[] = {
      {"January to June",
       day(2024, 1, 1),
       day(2024, 6, 30),
       "2024",
       {{"E7", "100"}, {"E8", "100"}, {"E9", "100"}, {"E41", "100"}, {"F7", "101"}, {"F8", "100"},
        {"F9", "100"}, {"F14", "1"},  {"F15", "1"},  {"F41", "101"}, {"G7", "10"},  {"G8", "10"},
        {"G41", "10"}, {"H36", "20"}, {"H37", "20"}, {"H41", "20"},  {"I36", "30"}, {"I38", "30"},
        {"I41", "30"}, {"J7", "111"}, {"J8", "110"}, {"J9", "100"},  {"J14", "1"},  {"J15", "1"},
        {"J36", "50"}, {"J37", "20"}, {"J38", "30"}, {"J41", "161"}},
       {{"C63", "100"}, {"D63", "40"},  {"E8", "10"},   {"E23", "10"},  {"E62", "10"},
        {"F8", "10"},   {"F23", "10"},  {"F62", "10"},  {"F63", "140"}, {"G63", "100"},
        {"G64", "300"}, {"G65", "200"}, {"H8", "20"},   {"H23", "20"},  {"H24", "20"},
        {"H62", "20"},  {"I8", "30"},   {"I62", "30"},  {"J8", "60"},   {"J23", "30"},
        {"J24", "20"},  {"J62", "60"},  {"J63", "240"}, {"J64", "300"}, {"J65", "200"}},
       "1-3/2024"},
      {"an empty working year", day(2023, 1, 1), day(2024, 12, 31), "", {}, {}, "1-3/"},
      {"a working year of no posting",
       day(2023, 1, 1),
       day(2024, 12, 31),
       "2025",
       {},
       {},
       "1-3/2025"},
  };
  // The cases share one ledger and differ only in period and working year. In the last two the
  // period covers every dated posting, so it is the year alone that keeps them out. With an empty
  // year the undated posting must stay out too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new template puts 7 back in the grid, so a number left by the case before cannot pass for
    // one written by this run.
    make_lika_template(tablica);
    f.ws->period.datodp = c.od;
    f.ws->period.datdop = c.to;
    f.ws->settings.korgodina = c.korgodina;
    ASSERT_EQ(run().kraj, proracun_kraj::saved);
    auto sheets = testing_support::read_back(
        reports::filled_beside(tablica, f.ws->period.datdop), f.dir.file("lo"));
    cells s1 = c.s1, s3 = c.s3;
    // Nothing after June is counted, so the two later cumulative columns repeat J: J7 of 111 gives
    // N7 and R7 of 111. The months from July on are not in the map, and check_grid therefore wants
    // 0 there. The additions are gathered apart and inserted after the walk, so the map does not
    // change while it is read.
    for (cells* m : {&s1, &s3}) {
      cells later;
      for (const auto& [cell, v] : *m)
        if (cell[0] == 'J') later["N" + cell.substr(1)] = later["R" + cell.substr(1)] = v;
      m->insert(later.begin(), later.end());
    }
    check_grid(sheets["List 1"], 7, 41, s1);
    check_grid(sheets["List 3"], 8, 67, s3);
    EXPECT_EQ(sheets["List 1"]["F6"], c.caption);
    EXPECT_EQ(sheets["List 3"]["F7"], c.caption);
    EXPECT_EQ(sheets["List 1"]["B2"], "Osnovna škola Šime Starčevića");
  }
}

// What the run refuses or is not given leaves the chosen workbook as it was
// and opens nothing.
TEST_F(lika_run, RefusedAndCancelledRuns) {
  platform::env& e = platform::default_env();
  const std::string dva = obrasci + "/dva lista.xlsx";
  make_lika_template(dva, 2);
  struct row {
    const char* what;
    std::function<void()> set_up;
    std::string workbook;
    proracun_kraj kraj;
    std::vector<std::string> statuses, refusals, messages;
  };
  // The rows run in this order on one fixture and build on each other: the second leaves a lock
  // file beside the workbook, and the third must remove it before its own run.
  const std::vector<row> rows = {
      {"a workbook of two sheets",
       [&] { ui.template_path = dva; },
       dva,
       proracun_kraj::failed,
       {"radim...", "nije spremljeno"},
       {},
       {"lika.start. Obrazac nema 3. list (ima ih 2); ništa nije upisano."}},
      {"the workbook open in the office suite",
       [&] {
         ui.template_path = tablica;
         // LibreOffice keeps a file of this name beside a document it has open. The run must take
         // its presence as a sign that the workbook is in use, whatever it holds.
         ASSERT_TRUE(e.write_file_atomic(obrasci + "/.~lock.Lika senj.xlsx#", "x").ok());
       },
       tablica,
       proracun_kraj::refused,
       {},
       {"Ne mogu popuniti obrazac jer je otvoren."},
       {}},
      {"no workbook chosen",
       [&] {
         (void)e.remove(obrasci + "/.~lock.Lika senj.xlsx#");
         // With no path to return, the dialog answers as if it had been cancelled.
         ui.template_path.reset();
       },
       tablica,
       proracun_kraj::cancelled,
       {"-"},
       {},
       {}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    c.set_up();
    // Read after the row's preparation and before the run, so the comparison below covers the run
    // alone, byte for byte.
    const std::string before = *e.read_file(c.workbook);
    // The recorders keep what earlier rows left, so they are emptied before each run. The start
    // folders are not, which is why the last one is looked at below.
    ui.statuses.clear();
    ui.refusals.clear();
    opened = testing_support::recording_viewer{};
    // Set for each row anew, because a run can write this setting back.
    f.ws->settings.kordirproracxls = obrasci + "/drugdje/";
    EXPECT_EQ(run().kraj, c.kraj);
    EXPECT_EQ(ui.statuses, c.statuses);
    EXPECT_EQ(ui.refusals, c.refusals);
    EXPECT_EQ(opened.messages, c.messages);
    EXPECT_TRUE(opened.opened.empty());
    EXPECT_EQ(*e.read_file(c.workbook), before) << "the workbook untouched";
    // A start folder is recorded only when the workbook is asked for, so the refusal for an open
    // workbook comes after the choice and not before it.
    EXPECT_EQ(ui.starts.back(), "") << "a folder that is not there: the current folder";
  }
}

// The two row tables as the county's sheets have them.
TEST(lika_tables, RowsByKind) {
  // The counts cover each table in full: 34 summed rows and 1 derived make the 35 rows from 7 to
  // 41, and 57 summed, 1 derived and 2 zero rows make the 60 from 8 to 67. The absolute rows are
  // therefore among the summed ones and not a kind of their own.
  const struct {
    const reports::row_table* t;
    int first, last, sheet;
    size_t summed;
    std::vector<int> derived, zero, absolute;
    std::vector<int> terms;  // of the derived row
    reports::amount take;
  } cases[] = {
      {&reports::likaprihodi41(),
       7,
       41,
       1,
       34,
       {41},
       {},
       {},
       {7, 27, 36},
       reports::amount::p_minus_d},
      {&reports::likarashodi(),
       8,
       67,
       3,
       57,
       {62},
       {66, 67},
       {63, 64, 65},
       {51, 38, 8},
       reports::amount::d_minus_p},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.t->name));
    EXPECT_EQ(c.t->first_aop, c.first);
    EXPECT_EQ(c.t->last_aop, c.last);
    ASSERT_EQ(c.t->rows.size(), static_cast<size_t>(c.last - c.first + 1));
    ASSERT_NE(c.t->map, nullptr);
    EXPECT_EQ(c.t->map->sheet, c.sheet);
    EXPECT_EQ(c.t->cells().size(), 16 * c.t->rows.size()) << "every cell of the grid";
    size_t summed = 0;
    std::vector<int> derived, zero, absolute;
    for (const reports::row_def& r : c.t->rows) {
      if (r.kind == reports::row_kind::leaf) {
        ++summed;
        // Revenues are credit less debit and expenditures debit less credit, so a posting on the
        // unusual side comes out negative, as the 2.50 printed as -3 does.
        EXPECT_EQ(r.take, c.take) << r.aop;
        // The rows themselves accept any voucher, so the closing vouchers are not kept out by the
        // row table.
        EXPECT_EQ(r.vouchers, reports::voucher_test::any) << r.aop;
      }
      if (r.kind == reports::row_kind::parent) derived.push_back(r.aop);
      if (r.kind == reports::row_kind::zero) zero.push_back(r.aop);
      // The sign is dropped month by month, and the cumulative columns add the results: row 63 has
      // -100 in January and 40 in February, prints 100 and 40, and gives 140 for the quarter, not
      // 60. Within a month debit and credit are netted first, as 350 less 50 gives 300 in row 64.
      if (r.abs) absolute.push_back(r.aop);
    }
    EXPECT_EQ(summed, c.summed);
    EXPECT_EQ(derived, c.derived);
    EXPECT_EQ(zero, c.zero);
    EXPECT_EQ(absolute, c.absolute);
    std::vector<int> terms;
    // The terms are compared in the order the table gives them, so reordering them there fails
    // here even though the sum stays the same.
    for (const reports::term& x : c.t->terms(*c.t->find(c.derived[0]))) {
      EXPECT_EQ(x.sign, 1);
      terms.push_back(x.aop);
    }
    EXPECT_EQ(terms, c.terms);
    // Columns count from 1, while both the map's array and the letters start at 0.
    for (int col = 1; col <= 16; ++col) {
      EXPECT_EQ(c.t->map->columns[static_cast<size_t>(col - 1)].letter,
                std::string_view(letters + col - 1, 1));
    }
  }
  // The columns of the months and of the quarters.
  std::string months, quarters;
  // The months step over the cumulative columns: April is the fifth column, G, because F holds the
  // first quarter. Together the two strings use each of the sixteen letters once.
  for (int m = 1; m <= 12; ++m) months += letters[reports::lika_month_column(m) - 1];
  for (int q = 1; q <= 4; ++q) quarters += letters[reports::lika_quarter_column(q) - 1];
  EXPECT_EQ(months, "CDEGHIKLMOPQ");
  EXPECT_EQ(quarters, "FJNR");
}

// Blanks around the year and a point after it are accepted. A text without a year gives 0, and
// with an empty setting the run still writes its header but counts no posting.
TEST(lika_tables, WorkingYear) {
  const struct {
    const char* korgodina;
    int year;
  } cases[] = {{"2024", 2024}, {" 2024 ", 2024}, {"", 0}, {"godina", 0}, {"2024.", 2024}};
  for (const auto& c : cases) EXPECT_EQ(reports::lika_year(c.korgodina), c.year) << c.korgodina;
}

}  // namespace
