// "Proračun" of the statements window over a ledger of two years: the
// balance sheet and PR-RAS written into a statement workbook made by the
// template maker, saved on a desktop folder of the test and read back by
// LibreOffice; every written cell against the plain rule of its row, the
// cases an accountant checks, the ticks, and what the run refuses.
#include "reports/ras.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/confirm.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/xlsx.h"
#include "reports/bilanca316.h"
#include "reports/fixture.h"
#include "reports/neprofitne.h"
#include "reports/plain_rule.h"
#include "reports/chosen_workbook.h"
#include "reports/raniji.h"
#include "reports/templates.h"
#include "reports/workbook_fill.h"
#include "support/lo_reader.h"
#include "support/recording_viewer.h"
#include "support/run.h"

namespace {

using platform::decimal;
using reports::proracun_kraj;
using reports_test::day;
using reports_test::money;
using reports_test::stored;

// A number as LibreOffice writes it into CSV: no trailing zeros.
std::string lo_text(const decimal& v) {
  // Two decimals are forced first so that the zero-stripping loop has a point to stop at. "450.30"
  // becomes "450.3" and "300.00" becomes "300.", while a bare "300" would shrink to "3".
  std::string s = v.rounded(2).to_string(2);
  while (s.back() == '0') s.pop_back();
  // A whole amount is left with a bare point after the loop, so "300." becomes "300" and "0."
  // becomes "0".
  if (s.back() == '.') s.pop_back();
  // A negative amount that rounds to zero can leave a sign behind; it is compared as a plain "0".
  return s == "-0" ? "0" : s;
}

// Stands in for the window: it keeps the texts the run reports, in order, and answers the file
// chooser with a path set beforehand. The tests compare these lists whole, so an extra or missing
// status fails them.
struct recording_ui : reports::ras_ui {
  std::vector<std::string> statuses, refusals, starts;
  // The chooser's answer; an empty optional plays the user who closes the chooser without picking
  // a workbook.
  std::optional<std::string> template_path;
  void status(const std::string& t) override { statuses.push_back(t); }
  std::optional<std::string> choose_template(const std::string& start) override {
    // The folder proposed is kept even when nothing is chosen, so a test can tell whether the
    // chooser was shown at all.
    starts.push_back(start);
    return template_path;
  }
  void refuse(const std::string& t) override { refusals.push_back(t); }
};

// Builds one posting in memory from literals. The same object is booked into the ledger table and
// handed to the plain rule, which is what makes the two results comparable. An empty voucher code,
// unit or position stands for a posting without one, and an empty date for an undated posting.
stored entry(platform::date d, const char* racun, const char* duguje, const char* potrazuje,
             const char* codedok, const char* soje, const char* pozicija, bool deleted = false) {
  stored x;
  x.datum = d;
  x.racun = racun;
  x.d = money(duguje);
  x.p = money(potrazuje);
  x.codedok = codedok;
  x.soje = soje;
  x.pozicija = pozicija;
  x.deleted = deleted;
  return x;
}

// The period ends on 29 February; a year earlier it ends on the 28th.
class proracun_run : public ::testing::Test {
 protected:
  // Builds two ledgers, this year's in the open workspace and last year's as a dataset in a folder
  // of its own, then the period, the ticks and the template. The in-memory lists must match what
  // is booked, since the expected cells are worked out from the lists and the written ones from
  // the tables.
  void SetUp() override {
    platform::env& e = platform::default_env();
    f.voucher("PS", 6, true);
    f.voucher("T1", 1);
    f.voucher("klase 3-8", 6);
    f.voucher("zaključak", 6);
    f.voucher("rezultat", 6);
    // Hands the plain rule the opening-balance voucher code of this year; last year has its own
    // map, so that a code from one year is not taken for the other's.
    ps = {{"PS", true}};
    // Most postings here sit just inside or outside a rule. For account 61111 the postings are
    // 400.00, 30.10 without a unit, 20.20 without a position, 900.00 in unticked J2 and 800.00 in
    // unticked P2; the first three count and give 450.30. Account 9661 has 123.45 on the last day
    // of the period and 1000.00 on the day after it.
    current = {
        entry(day(2024, 1, 1), "11121", "1000.00", "0", "PS", "J1", "P1"),
        entry(day(2024, 1, 10), "11121", "200.00", "50.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 10), "11121", "7.25", "0", "", "", ""),
        entry(day(2024, 2, 29), "9661", "0", "123.45", "T1", "J1", "P1"),
        entry(day(2024, 3, 1), "9661", "0", "1000.00", "T1", "J1", "P1"),
        entry(day(2024, 2, 1), "9661", "40.00", "0", "klase 3-8", "J1", "P1"),
        entry(day(2024, 2, 1), "9661", "500.00", "0", "zaključak", "J1", "P1"),
        entry(day(2024, 2, 1), "92211", "0", "60.00", "rezultat", "J1", "P1"),
        entry(day(2024, 1, 15), "26244", "0", "300.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 15), "2624", "0", "50.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 20), "61111", "0", "400.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 20), "61111", "0", "900.00", "T1", "J2", "P1"),
        entry(day(2024, 1, 20), "61111", "0", "800.00", "T1", "J1", "P2"),
        entry(day(2024, 1, 20), "61111", "0", "30.10", "T1", "", "P1"),
        entry(day(2024, 1, 20), "61111", "0", "20.20", "T1", "J1", ""),
        entry(day(2024, 1, 20), "32111", "150.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 20), "63311", "0", "77.77", "T1", "J1", "P1"),
        entry(day(2024, 1, 21), "1911", "0", "80.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 21), "97", "100.00", "350.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 22), "6111", "0", "999.00", "T1", "J1", "P1", true),
        entry(day(2024, 1, 22), "0221", "100.40", "0", "T1", "J1", "P1"),
    };
    // The counter runs on into last year's postings, so the record names "R1", "R2" and so on do
    // not repeat between the two ledgers.
    int n = 0;
    for (const stored& x : current)
      reports_test::book_stored(*f.ws->tables.promet().table(), x, "R" + std::to_string(++n));

    // The folder name holds a space, so paths with spaces go through the run as well.
    lani = f.dir.file("lanjska baza");
    ASSERT_TRUE(data::create_dataset(e, lani, f.dir.file("lanjski program")).ok());
    // Last year's opening-balance voucher is in last year's headers only.
    auto tem = platform::dbf::table::open(e, lani + "/tem.dbf");
    ASSERT_TRUE(tem.ok());
    // "PL" carries the opening flag and "L1" does not. "PS" is absent from these headers, so for
    // last year it is not an opening voucher.
    for (auto [code, opening] : {std::pair{"PL", true}, std::pair{"L1", false}}) {
      auto h = (*tem)->blank();
      ASSERT_TRUE(h.set_text("codedok", code).ok());
      ASSERT_TRUE(h.set_flag("ps", opening).ok());
      ASSERT_TRUE((*tem)->append(h).ok());
    }
    ps_lani = {{"PL", true}};
    // The period of last year ends on 28 February 2023: the 80.00 of that day counts and the 1.00
    // of 1 March does not. Unit JX is missing from the list of units altogether, so its 5.00 stays
    // out too.
    prior = {
        entry(day(2023, 1, 1), "11121", "300.00", "0", "PL", "J1", "P1"),
        entry(day(2023, 2, 28), "61111", "0", "80.00", "L1", "J1", "P1"),
        entry(day(2023, 3, 1), "61111", "0", "1.00", "L1", "J1", "P1"),
        entry(day(2023, 2, 10), "61111", "0", "5.00", "L1", "JX", "P1"),
        entry(day(2023, 2, 10), "9673", "0", "33.00", "klase 3-8", "J1", "P1"),
        entry(day(2023, 2, 10), "0221", "12.00", "0", "L1", "J1", "P1"),
    };
    auto promet = platform::dbf::table::open(e, lani + "/promet.dbf");
    ASSERT_TRUE(promet.ok());
    for (const stored& x : prior) reports_test::book_stored(**promet, x, "R" + std::to_string(++n));

    settings::record& k = f.ws->settings;
    // The spaces around the path are deliberate: the run has to strip them, and the tests expect
    // the setting afterwards as the bare path with a closing slash.
    k.korputlane = "  " + lani + "  ";
    k.kornelani = false;
    k.kornebil = false;
    f.ws->period.datodp = day(2024, 1, 1);
    f.ws->period.datdop = day(2024, 2, 29);
    // The last field of a row is its tick. J1 and the "***" row are ticked and J2 is not, so
    // postings with an empty unit count while those of J2 do not.
    f.ws->iis.rows = {{"J1", "J1 Matična škola", true},
                      {"J2", "J2 Područna škola", false},
                      {"***", "*** knjiženja bez upisane jedinice", true}};
    // Set up like the units: P1 and the "***" row are ticked, P2 is not. A posting has to pass
    // both lists to be counted.
    f.ws->iis1.rows = {{"P1", "P1 Redovna djelatnost", true},
                       {"P2", "P2 Investicije", false},
                       {"***", "*** knjiženja bez upisane pozicije", true}};

    // A folder of the test plays the desktop, so a run leaves the real one alone; its name holds a
    // space and a letter outside ASCII.
    desktop = f.dir.file("Radna površina");
    ASSERT_TRUE(e.make_dirs(desktop).ok());
    obrasci = f.dir.file("obrasci");
    ASSERT_TRUE(e.make_dirs(obrasci).ok());
    // Again padded with spaces, here with the slash already in place; the chooser is expected to
    // start in the trimmed folder with a single slash.
    k.kordirproracxls = " " + obrasci + "/ ";
    tpl = obrasci + "/Prorac.xlsx";
    reports_test::make_budget_template(tpl);
    // A cell of a row the run never writes, holding the template's text.
    auto wb = platform::xlsx::workbook::open(tpl);
    ASSERT_TRUE(wb.ok());
    // The text shows whether a fill strays: E983 lies between rows the run writes, and its text
    // must come back unchanged.
    ASSERT_TRUE(wb->set_text(4, "E983", "ostaje").ok());
    ASSERT_TRUE(wb->save(e, tpl).ok());
    ui.template_path = tpl;
  }

  reports::proracun_ishod run() {
    reports::proracun_tools tools;
    tools.ui = &ui;
    tools.confirm = &questions;
    tools.desktop = &opened;
    tools.programs = &programs;
    tools.desktop_dir = desktop;
    return reports::proracun(*f.ws, tools);
  }

  // The file name carries the end of the period as year, month and day; a test that changes the
  // period end changes the name the run saves under.
  std::string target() const { return desktop + "/FINA_obrazac20240229.xlsx"; }

  // The request of a column's pass as the plain rule reads it.
  reports::pass_request request(const reports::row_table& t, int column) const {
    // Column 1 is last year and column 2 this year. The dates are written out instead of being
    // derived, so that an error in the run's own step back from 29 February to 28 February cannot
    // hide in the expected value.
    reports::pass_request s;
    s.od = column == 1 ? day(2023, 1, 1) : day(2024, 1, 1);
    s.to = column == 1 ? day(2023, 2, 28) : day(2024, 2, 29);
    // Columns count from 1 and the closing rules from 0. The two statements differ here: PR-RAS
    // leaves out "klase 3-8" vouchers and the balance sheet counts them.
    s.closing = t.closing[column - 1];
    s.jedinice = reports::choice::of(f.ws->iis);
    s.pozicije = reports::choice::of(f.ws->iis1);
    return s;
  }

  // What the plain rule gives for a written cell.
  decimal expected(const reports::row_table& t, const reports::cell_ref& c) const {
    // Column 1 is worked out from last year's postings with last year's opening voucher, the other
    // column from this year's. The rule reads the lists as they stand at the time of the call, so
    // a test that takes last year's ledger away must empty the list too.
    const bool was = c.column == 1;
    reports_test::plain_rule rule(was ? prior : current, was ? ps_lani : ps);
    // The row is looked up by its AOP number and must exist in the table. The rule's sum then goes
    // through written_value, the step that turns it into what the statement's cell holds.
    return reports::written_value(t, rule.row(t, *t.find(c.aop), request(t, c.column), was, 0, -1));
  }

  // Every written cell of `t` in `cells` (the sheet as read back) against
  // the rule; the columns in `template_columns` must hold the template's 7.
  void check_sheet(const reports::row_table& t, const testing_support::sheet_cells& cells,
                   std::set<int> template_columns = {}) const {
    // Counted so that a table without cells cannot pass as a checked sheet.
    int checked = 0;
    for (const reports::cell_ref& c : t.cells()) {
      const std::string address = std::string(c.letter) + std::to_string(c.row);
      auto it = cells.find(address);
      // A cell missing from the sheet reads as an empty text, which matches neither an amount nor
      // the template's 7, so a skipped cell fails the comparison.
      const std::string got = it == cells.end() ? "" : it->second;
      // A column named in the set must still hold the 7 the template maker put there, whatever the
      // ledger says.
      const std::string want = template_columns.count(c.column) ? "7" : lo_text(expected(t, c));
      // Stops at the first wrong cell of this table and names the address and the AOP; the calling
      // test goes on, as a fatal assertion leaves just the function it stands in.
      ASSERT_EQ(got, want) << t.name << " " << address << " (AOP " << c.aop << ")";
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }

  reports_test::fixture f;
  std::vector<stored> current, prior;
  std::map<std::string, bool> ps, ps_lani;
  std::string lani, desktop, obrasci, tpl;
  recording_ui ui;
  app::scripted_confirmer questions;
  testing_support::recording_viewer opened;
  platform::system_programs programs;
};

TEST_F(proracun_run, BothStatementsReadBackByLibreOffice) {
  platform::env& e = platform::default_env();
  // Taken before the run and compared afterwards: the run must leave the working directory of the
  // process as it found it.
  const std::string before_dir = e.current_dir();
  const std::string template_bytes = *e.read_file(tpl);
  auto r = run();
  ASSERT_EQ(r.kraj, proracun_kraj::saved) << opened.messages.size();
  // The message is put into the output just when the check fails, that is when there is at least
  // one, so the index is in range.
  EXPECT_TRUE(opened.messages.empty()) << opened.messages[0];
  EXPECT_EQ(r.spremljeno, target());
  ASSERT_EQ(opened.opened, std::vector<std::string>{target()});
  // The whole sequence is pinned, order included. The empty text at the end clears the caption
  // after a finished run.
  EXPECT_EQ(ui.statuses, (std::vector<std::string>{"radim...", "radim...34%", "radim...91%",
                                                   "radim...34%", "radim...89%", "gotovo...100%",
                                                   "spremam na desktop...", "otvaram...", ""}));
  EXPECT_EQ(ui.starts, std::vector<std::string>{obrasci + "/"});
  // The desktop folder is still empty, so there is nothing to replace and no question is asked.
  EXPECT_TRUE(questions.asked.empty());
  // After a saved run the setting points to the folder of the saved workbook, no longer to that of
  // the template.
  EXPECT_EQ(f.ws->settings.kordirproracxls, desktop);
  EXPECT_EQ(f.ws->settings.korputlane, lani + "/");
  EXPECT_EQ(e.current_dir(), before_dir);
  EXPECT_EQ(*e.read_file(tpl), template_bytes) << "the template is only read";

  // LibreOffice opens the saved file and recalculates it, so the totals of the template are
  // checked along with the written cells.
  auto sheets = testing_support::read_back(target(), f.dir.file("lo"));
  const auto& s4 = sheets["List 4"];
  const auto& s5 = sheets["List 5"];
  check_sheet(reports::aopprras992(), s4);
  check_sheet(reports::aopbilanca316(), s5);

  // The amounts are spelled out here, independent of the plain rule. For 9661, PR-RAS takes 123.45
  // alone, while the balance sheet also counts the 40.00 debit of "klase 3-8": 123.45 - 40.00 =
  // 83.45. Both leave out the 500.00 of "zaključak". Account 97 has 100.00 debit and 350.00
  // credit, which gives -250 and is written as 250.
  const struct {
    const char* what;
    int sheet;
    const char* cell;
    const char* want;  // nullptr: the cell holds nothing
  } cases[] = {
      {"9661 in row 294", 4, "E294", "123.45"},
      {"9661 in row 295", 4, "E295", "123.45"},
      {"the balance sheet counts \"klase 3-8\" (AOP 249)", 5, "E260", "83.45"},
      {"26244 once in row 985", 4, "E985", "300"},
      {"2624 in neither 985 nor 986", 4, "E986", "0"},
      {"the ticked units and positions, \"***\" of both", 4, "E9", "450.3"},
      {"last year up to 28 February, its unit JX not ticked", 4, "D9", "80"},
      {"6331 and the detail row 63311", 4, "E60", "77.77"},
      {"the detail row 63311", 4, "E661", "77.77"},
      {"row 411 (97) made positive", 4, "E411", "250"},
      {"row 647 (19) made positive", 4, "E647", "80"},
      {"the result voucher counts (292)", 4, "E292", "60"},
      {"649 to 651 written 0, for the hand (class 11 is no sum of theirs)", 4, "E649", "0"},
      {"649 to 651 written 0", 4, "E650", "0"},
      {"649 to 651 written 0", 4, "E651", "0"},
      {"649 to 651 written 0, last year too", 4, "D649", "0"},
      {"649 to 651 written 0, last year too", 4, "D650", "0"},
      {"653 to 657 zero", 4, "E653", "0"},
      {"653 to 657 zero", 4, "D657", "0"},
      {"E17 a total of the template, recalculated", 4, "E17", "0"},
      {"E983 untouched", 4, "E983", "ostaje"},
      {"the class-11 rows' own cells untouched", 4, "E641", nullptr},
      {"the balance sheet's 0221, last year", 5, "D26", "12"},
      {"the balance sheet's 0221", 5, "E26", "100.4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& sheet = c.sheet == 4 ? s4 : s5;
    auto it = sheet.find(c.cell);
    // A null expectation means the cell must be absent from the sheet as read back; being present
    // with an empty text would not do.
    if (!c.want) {
      EXPECT_EQ(it, sheet.end());
      continue;
    }
    ASSERT_NE(it, sheet.end());
    EXPECT_EQ(it->second, c.want);
  }
  for (const char* cell : {"D653", "D654", "D655", "D656", "E654", "E655", "E656", "E657"})
    EXPECT_EQ(s4.at(cell), "0") << cell;
  // Other sheets as the template had them.
  EXPECT_EQ(sheets["List 1"]["B10"], "45");
}

// The ticks: "ne popunjavaj lanjsku godinu" keeps column D as the template
// holds it; without last year's postings column D gets zeros; "ne
// popunjavaj bilancu" leaves sheet 5 as the template holds it while PR-RAS
// still counts only the ticked units and positions.
TEST_F(proracun_run, TicksAndAMissingLastYear) {
  // The runs share one desktop, so from the second case on the target already exists and the
  // question about replacing it has to be answered with yes.
  questions.on_da_ne = [](const std::string&) { return true; };
  // The two sets name the columns each sheet must keep from the template: 1 for last year, 2 for
  // this year. With the balance sheet ticked off both columns of sheet 5 stay, hence {1, 2}.
  const struct {
    const char* what;
    bool kornelani, kornebil, lani;
    std::set<int> template_4, template_5;  // columns left as the template holds them
  } cases[] = {
      {"kornelani", true, false, true, {1}, {1}},
      {"no last year's postings", false, false, false, {}, {}},
      {"kornebil", false, true, true, {}, {1, 2}},
  };
  // The list is overwritten inside the loop, so the full one is kept here and put back for the
  // cases that have last year's ledger.
  const std::vector<stored> last_year = prior;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings::record& k = f.ws->settings;
    k.kornelani = c.kornelani;
    k.kornebil = c.kornebil;
    // The other path names a folder that is not there; the run is still expected to save and to
    // fill last year's column with zeros.
    k.korputlane = c.lani ? lani : f.dir.file("nema lanjske baze");
    // With the list emptied the plain rule gives zero for last year's cells, in step with the
    // missing ledger.
    prior = c.lani ? last_year : std::vector<stored>{};
    ui.statuses.clear();
    auto r = run();
    ASSERT_EQ(r.kraj, proracun_kraj::saved);
    EXPECT_EQ(ui.statuses.back(), "");
    auto sheets = testing_support::read_back(target(), f.dir.file("lo"));
    check_sheet(reports::aopprras992(), sheets["List 4"], c.template_4);
    check_sheet(reports::aopbilanca316(), sheets["List 5"], c.template_5);
    if (!c.lani) {
      EXPECT_EQ(sheets["List 4"]["D9"], "0");
      EXPECT_EQ(sheets["List 4"]["D649"], "0");
    }
    if (c.kornebil) {
      EXPECT_EQ(sheets["List 4"]["E9"], "450.3") << "unit J2 and position P2 still unticked";
      // Nine cells of 7 give 9 x 7 = 63, so an untouched sheet still shows a recalculated total.
      EXPECT_EQ(sheets["List 5"]["E25"], "63") << "the template's own total of nine 7s";
    }
  }
}

// What the run refuses or cannot do leaves the desktop as it was, opens
// nothing and does not read as done.
TEST_F(proracun_run, RefusedDeclinedAndFailedRuns) {
  platform::env& e = platform::default_env();
  const std::string question = "Datoteka FINA_obrazac20240229.xlsx već postoji. Zamijeniti?";
  // The name the office suite gives to the lock file it keeps beside an open document: ".~lock.",
  // the file name and "#".
  const std::string lock = desktop + "/.~lock.FINA_obrazac20240229.xlsx#";
  // One refused or broken run: what to prepare, the expected outcome and the exact texts on each
  // channel. A message of "*" accepts any text. The last field tells whether the run got as far as
  // the file chooser.
  struct row {
    const char* what;
    std::function<void()> set_up;
    proracun_kraj kraj;
    std::vector<std::string> statuses;
    std::vector<std::string> refusals;
    std::vector<std::string> messages;
    std::vector<std::string> asked;
    bool chooser_asked;
  };
  const std::string three = obrasci + "/tri.xlsx", four = obrasci + "/cetiri.xlsx";
  reports_test::make_budget_template(three, 3);
  reports_test::make_budget_template(four, 4);
  // The order of the checks can be read from the rows. A locked desktop file and a missing period
  // end stop the run before the chooser, a locked template after it, and a missing sheet before
  // the first percentage is shown. The question about replacing comes after all the counting, just
  // before the save.
  const std::vector<row> rows = {
      {"the desktop file is open in the office suite",
       [&] { ASSERT_TRUE(e.write_file_atomic(lock, "x").ok()); },
       proracun_kraj::refused,
       {},
       {"Ne mogu popuniti obrazac jer je otvoren."},
       {},
       {},
       false},
      {"the replacement declined",
       [&] { ASSERT_TRUE(e.write_file_atomic(target(), "staro").ok()); },
       proracun_kraj::declined,
       {"radim...", "radim...34%", "radim...91%", "radim...34%", "radim...89%", "gotovo...100%",
        "spremam na desktop...", "nije spremljeno"},
       {},
       {},
       {question},
       true},
      {"a save that fails",
       [&] {
         // A folder under the name of the target cannot be replaced by a file. The name exists, so
         // the question is asked, and the answer has to be yes for the save to be tried.
         ASSERT_TRUE(e.make_dirs(target()).ok());
         questions.on_da_ne = [](const std::string&) { return true; };
       },
       proracun_kraj::failed,
       {"radim...", "radim...34%", "radim...91%", "radim...34%", "radim...89%", "gotovo...100%",
        "spremam na desktop...", "nije spremljeno"},
       {},
       {"*"},
       {question},
       true},
      {"no template chosen",
       [&] { ui.template_path.reset(); },
       proracun_kraj::cancelled,
       {"-"},
       {},
       {},
       {},
       true},
      {"a workbook without the fourth sheet",
       [&] { ui.template_path = three; },
       proracun_kraj::failed,
       {"radim...", "nije spremljeno"},
       {},
       {"BIL.start. Obrazac nema 4. list (ima ih 3); ništa nije upisano."},
       {},
       true},
      {"a workbook without the fifth sheet for the balance sheet",
       [&] { ui.template_path = four; },
       proracun_kraj::failed,
       {"radim...", "nije spremljeno"},
       {},
       {"BIL.start. Obrazac nema 5. list (ima ih 4); ništa nije upisano."},
       {},
       true},
      {"a template the office suite holds open",
       [&] { ASSERT_TRUE(e.write_file_atomic(obrasci + "/.~lock.Prorac.xlsx#", "x").ok()); },
       proracun_kraj::refused,
       {},
       {"Ne mogu popuniti obrazac jer je otvoren."},
       {},
       {},
       true},
      {"no period end",
       [&] { f.ws->period.datdop = {}; },
       proracun_kraj::failed,
       {},
       {},
       {"Razdoblje nije upisano: upišite datume od: i do:."},
       {},
       false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each case on a fresh desktop, template folder and answers.
    ASSERT_TRUE(e.remove_tree(desktop).ok());
    // The folder is removed and made again, which also clears the lock, the old file or the folder
    // a previous case left under the target's name.
    ASSERT_TRUE(e.make_dirs(desktop).ok());
    (void)e.remove(obrasci + "/.~lock.Prorac.xlsx#");
    ui = recording_ui{};
    ui.template_path = tpl;
    questions = app::scripted_confirmer{};
    opened = testing_support::recording_viewer{};
    f.ws->period.datdop = day(2024, 2, 29);
    // A saved run would change this setting to the desktop, so it is put back here and checked
    // after the run to be something else.
    f.ws->settings.kordirproracxls = obrasci;
    const std::string tpl_bytes = *e.read_file(tpl), three_bytes = *e.read_file(three);
    // Runs after the resets, which would otherwise undo it, and before the desktop is listed, so
    // that a file it puts there counts as already present.
    r.set_up();
    const auto before = e.list(desktop);
    ASSERT_TRUE(before.ok());

    auto out = run();
    EXPECT_EQ(out.kraj, r.kraj);
    EXPECT_EQ(ui.statuses, r.statuses);
    EXPECT_EQ(ui.refusals, r.refusals);
    ASSERT_EQ(opened.messages.size(), r.messages.size());
    // The counts were found equal above, so the index is valid in both lists.
    for (size_t i = 0; i < r.messages.size(); ++i)
      if (r.messages[i] != "*") {
        EXPECT_EQ(opened.messages[i], r.messages[i]);
      }
    EXPECT_EQ(questions.asked, r.asked);
    // The recorded start folder is the trace the chooser leaves, also when it was closed without a
    // choice.
    EXPECT_EQ(!ui.starts.empty(), r.chooser_asked);
    EXPECT_TRUE(opened.opened.empty()) << "nothing is opened";
    EXPECT_NE(f.ws->settings.kordirproracxls, desktop);
    auto after = e.list(desktop);
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after->size(), before->size()) << "nothing new on the desktop";
    // The target can be absent, a file or, in the case of the failing save, a folder; just the
    // file has contents to compare.
    if (e.exists(target()) && !e.is_dir(target())) {
      EXPECT_EQ(*e.read_file(target()), "staro");
    }
    EXPECT_EQ(*e.read_file(tpl), tpl_bytes);
    EXPECT_EQ(*e.read_file(three), three_bytes);
  }
}

// Postings without a date, this year's and last year's, are in no cell;
// the run says how many of each year it left out and their sums, and still
// saves the workbook.
TEST_F(proracun_run, PostingsWithoutADateAreNamed) {
  // Starts well above the numbers used by the fixture and goes with another letter, so these
  // records do not share a name with the earlier ones.
  int n = 100;
  reports_test::book_stored(*f.ws->tables.promet().table(),
                            entry({}, "11121", "5.00", "0", "T1", "J1", "P1"),
                            "B" + std::to_string(++n));
  reports_test::book_stored(*f.ws->tables.promet().table(),
                            entry({}, "61111", "0", "2.50", "T1", "J1", "P1"),
                            "B" + std::to_string(++n));
  // A unit left unticked is not the run's.
  reports_test::book_stored(*f.ws->tables.promet().table(),
                            entry({}, "61111", "0", "900.00", "T1", "J2", "P1"),
                            "B" + std::to_string(++n));
  auto promet = platform::dbf::table::open(platform::default_env(), lani + "/promet.dbf");
  ASSERT_TRUE(promet.ok());
  reports_test::book_stored(**promet, entry({}, "61111", "0", "1.00", "L1", "J1", "P1"),
                            "B" + std::to_string(++n));
  // Lets go of last year's table before the run opens the same file by itself.
  promet->reset();
  auto r = run();
  ASSERT_EQ(r.kraj, proracun_kraj::saved);
  // This year comes first, then last year with its prefix. The figures are 2 postings with 5.00
  // debit and 2.50 credit; the 900.00 of unit J2 is missing from both the count and the sum
  // because that unit is not ticked.
  EXPECT_EQ(opened.messages,
            (std::vector<std::string>{
                "Izostavljena knjiženja bez datuma (nisu ni u jednom razdoblju): 2, duguje 5,00, "
                "potražuje 2,50.",
                "Prošla godina: Izostavljena knjiženja bez datuma (nisu ni u jednom razdoblju): 1, "
                "duguje 0,00, potražuje 1,00."}));
  EXPECT_EQ(opened.opened, std::vector<std::string>{target()});
}

// Without the balance sheet a workbook of four sheets is enough.
TEST_F(proracun_run, FourSheetsWithoutTheBalanceSheet) {
  const std::string four = obrasci + "/cetiri.xlsx";
  reports_test::make_budget_template(four, 4);
  ui.template_path = four;
  // With this tick the fifth sheet is not needed. The same four-sheet workbook fails when the
  // balance sheet is to be filled.
  f.ws->settings.kornebil = true;
  EXPECT_EQ(run().kraj, proracun_kraj::saved);
  EXPECT_TRUE(opened.messages.empty());
  EXPECT_EQ(opened.opened, std::vector<std::string>{target()});
}

// "Neprofitne" over the same ledger and a non-profit statement workbook:
// PR-RAS-NPF on sheet 8 and the non-profit balance sheet on sheet 9, saved
// over the chosen workbook and read back by LibreOffice.
class neprofitne_run : public proracun_run {
 protected:
  void SetUp() override {
    proracun_run::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so without this check
    // the rest would go on with a half-made fixture.
    if (HasFatalFailure()) return;
    platform::env& e = platform::default_env();
    // Adds the cases the non-profit tables need. The 300.00 on 1111 carries the opening voucher
    // but is dated 15 January, and the 40.00 on 1112 is dated 1 January without being an opening
    // voucher, so date and voucher are told apart. The code " klase 3-8 " has spaces around it and
    // must still be known as a closing voucher.
    const std::vector<stored> more = {
        entry(day(2024, 1, 5), "4121", "100.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 5), "4311", "50.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 5), "432", "25.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 5), "3541", "0", "200.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 5), "3419", "0", "999.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 15), "1111", "300.00", "0", "PS", "J1", "P1"),
        entry(day(2024, 1, 1), "1112", "40.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 6), "3111", "0", "0.50", "T1", "J1", "P1"),
        entry(day(2024, 1, 6), "4111", "0", "0.50", "T1", "J1", "P1"),
        entry(day(2024, 1, 6), "5222", "12.50", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 6), "5221", "12.50", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 6), "611", "7.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 7), "4121", "1000.00", "0", " klase 3-8 ", "J1", "P1"),
        entry(day(2024, 1, 7), "3112", "0", "10.00", "rezultat", "J1", "P1"),
        entry(day(2024, 1, 7), "0212", "3.00", "0", "T1", "J1", "P1"),
    };
    int n = 200;
    for (const stored& x : more) {
      // List and table are extended together; a posting in one of them alone would make the
      // expected and the written cells differ.
      current.push_back(x);
      reports_test::book_stored(*f.ws->tables.promet().table(), x, "N" + std::to_string(++n));
    }
    // The 6.00 belongs to unit JX, which is not on the list, so last year's 4121 stays at 60.00.
    const std::vector<stored> lani_more = {
        entry(day(2023, 2, 10), "4121", "60.00", "0", "L1", "J1", "P1"),
        entry(day(2023, 2, 10), "4121", "6.00", "0", "L1", "JX", "P1"),
    };
    auto promet = platform::dbf::table::open(e, lani + "/promet.dbf");
    ASSERT_TRUE(promet.ok());
    for (const stored& x : lani_more) {
      prior.push_back(x);
      reports_test::book_stored(**promet, x, "N" + std::to_string(++n));
    }

    npf = obrasci + "/Neprofitne.xlsx";
    make_npf_template(npf);
    ui.template_path = npf;
  }

  // A workbook of both statements whose cells in rows no fill writes hold
  // texts of the template.
  void make_npf_template(const std::string& out, int sheets = 10) {
    // Two layouts go into one workbook, one for each statement, so a single file serves both
    // sheets.
    reports_test::make_template(
        out, {"--sheets", std::to_string(sheets), "--layout",
              reports_test::source("tools/rowtables/aopprrasnpf169.txt"), "--layout",
              reports_test::source("tools/rowtables/aopbilnpf201.txt")});
    // A shorter workbook has no ninth sheet to put the texts on; it serves the test of the missing
    // sheet.
    if (sheets < 9) return;
    auto wb = platform::xlsx::workbook::open(out);
    ASSERT_TRUE(wb.ok());
    for (const char* cell : {"J163", "K163", "K165", "K167", "J220", "K220"})
      ASSERT_TRUE(wb->set_text(9, cell, "ostaje").ok());
    ASSERT_TRUE(wb->save(platform::default_env(), out).ok());
  }

  // Unlike the run of the base class this sets neither a confirmer nor a desktop folder: the
  // result is expected beside the chosen workbook.
  reports::proracun_ishod run_npf() {
    reports::proracun_tools tools;
    tools.ui = &ui;
    tools.desktop = &opened;
    tools.programs = &programs;
    return reports::neprofitne(*f.ws, tools);
  }

  std::string npf;
  std::string npf_filled() const {
    // Worked out again at each call, since the name depends on both the chosen workbook and the
    // end of the period.
    return reports::filled_beside(npf, f.ws->period.datdop);
  }
};

// The captions of one sheet: "radim...33%", "radim...66%", then those of
// column J (unless `kornelani`) and of column K.
std::vector<std::string> npf_captions(const std::vector<std::string>& groups, bool kornelani) {
  std::vector<std::string> out{"radim...33%", "radim...66%"};
  // With last year ticked off the whole pass of column J drops out, its closing "gotovo...90%"
  // included.
  if (!kornelani) {
    out.insert(out.end(), groups.begin(), groups.end());
    out.push_back("gotovo...90%");
  }
  out.insert(out.end(), groups.begin(), groups.end());
  out.push_back("radim...100%");
  return out;
}

// The steps go by two from 68 to 88 without 84; the list for the balance sheet lacks 76 instead,
// so the two cannot stand in for each other.
const std::vector<std::string> npf169_groups = {
    "radim...68%", "radim...70%", "radim...72%", "radim...74%", "radim...76%",
    "radim...78%", "radim...80%", "radim...82%", "radim...86%", "radim...88%"};
const std::vector<std::string> bilnpf201_groups = {
    "radim...68%", "radim...70%", "radim...72%", "radim...74%", "radim...78%",
    "radim...80%", "radim...82%", "radim...84%", "radim...86%", "radim...88%"};

TEST_F(neprofitne_run, BothSheetsReadBackByLibreOffice) {
  platform::env& e = platform::default_env();
  const std::string before_dir = e.current_dir();
  auto r = run_npf();
  ASSERT_EQ(r.kraj, proracun_kraj::saved);
  EXPECT_TRUE(opened.messages.empty()) << opened.messages[0];
  EXPECT_EQ(r.spremljeno, npf_filled());
  ASSERT_EQ(opened.opened, std::vector<std::string>{npf_filled()});
  // The sequence is put together from the opening caption, the part of PR-RAS-NPF, the part of the
  // balance sheet and the empty text that clears the caption.
  std::vector<std::string> want{"radim..."};
  for (const auto& part :
       {npf_captions(npf169_groups, false), npf_captions(bilnpf201_groups, false)})
    want.insert(want.end(), part.begin(), part.end());
  want.push_back("");
  EXPECT_EQ(ui.statuses, want);
  EXPECT_EQ(ui.starts, std::vector<std::string>{obrasci + "/"});
  // The padded setting comes back trimmed and still names the folder of the workbooks, as the
  // result is saved there and not on the desktop.
  EXPECT_EQ(f.ws->settings.kordirproracxls, obrasci + "/");
  EXPECT_EQ(f.ws->settings.korputlane, lani + "/");
  EXPECT_EQ(e.current_dir(), before_dir);
  // Two columns for each written row: 118 rows give 236 cells and 143 rows give 286. A row lost
  // from a table would otherwise go unseen, because check_sheet walks the same table.
  EXPECT_EQ(reports::aopprrasnpf169().cells().size(), 2u * 118);
  EXPECT_EQ(reports::aopbilnpf201().cells().size(), 2u * 143);

  auto sheets = testing_support::read_back(npf_filled(), f.dir.file("lo"));
  const auto& s8 = sheets["List 8"];
  const auto& s9 = sheets["List 9"];
  check_sheet(reports::aopprrasnpf169(), s8);
  check_sheet(reports::aopbilnpf201(), s9);

  // Some amounts need adding up. AOP 157 is 200.00 + 7.25 + 40.00 = 247.25, written 247; the
  // 300.00 of the opening voucher of 15 January is in neither 156 nor 157. AOP 201 is the 7.00
  // debit on 611 less the 450.30 of 61111, so -443.30, written -443. Halves go away from zero:
  // 12.50 gives 13 and -12.50 gives -13.
  const struct {
    const char* what;
    int sheet;
    const char* cell;
    const char* want;  // nullptr: the cell holds nothing
  } cases[] = {
      {"4121 in AOP 061, not its closing voucher", 8, "K80", "100"},
      {"last year's 4121 of a ticked unit", 8, "J80", "60"},
      {"accounts of 43 in AOP 108", 8, "K127", "75"},
      {"3541 in AOP 036", 8, "K54", "200"},
      {"3419 not in AOP 020 (3418)", 8, "K38", "0"},
      {"0.5 written 1", 8, "K21", "1"},
      {"-0.5 written -1", 8, "K76", "-1"},
      {"the result voucher counts", 8, "K22", "10"},
      {"opening balance on the first day: AOP 156", 8, "K176", "1000"},
      {"other vouchers' class-11 debit: AOP 157", 8, "K177", "247"},
      {"other vouchers' class-11 credit: AOP 158", 8, "K178", "50"},
      {"last year's opening balance by last year's headers", 8, "J176", "300"},
      {"last year's other vouchers", 8, "J177", "0"},
      {"AOP 144 written 0", 8, "J163", "0"},
      {"AOP 145 written 0", 8, "K164", "0"},
      {"5222 in AOP 152", 8, "K171", "13"},
      {"a total of the template over 034 to 036, recalculated", 8, "K51", "200"},
      {"0211 in row 38", 9, "K38", "0"},
      {"0212 in row 39", 9, "K39", "3"},
      {"0221 in AOP 024", 9, "K42", "100"},
      {"-12.50 written -13 (AOP 199)", 9, "K218", "-13"},
      {"AOP 200 in row 219", 9, "K219", "13"},
      {"AOP 201 in row 221", 9, "K221", "-443"},
      {"row 163 untouched", 9, "J163", "ostaje"},
      {"row 165 untouched", 9, "K165", "ostaje"},
      {"row 167 untouched", 9, "K167", "ostaje"},
      {"row 220 untouched", 9, "K220", "ostaje"},
      {"row 220 untouched", 9, "J220", "ostaje"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& sheet = c.sheet == 8 ? s8 : s9;
    auto it = sheet.find(c.cell);
    if (!c.want) {
      EXPECT_EQ(it, sheet.end());
      continue;
    }
    ASSERT_NE(it, sheet.end());
    EXPECT_EQ(it->second, c.want);
  }
  EXPECT_EQ(sheets["List 4"]["B10"], "45") << "other sheets as the workbook had them";
}

// The two ticks and a missing last year: "ne popunjavaj lanjsku godinu"
// leaves column J as the workbook holds it, "ne popunjavaj bilancu" sheet 9,
// and without last year's postings column J gets zeros.
TEST_F(neprofitne_run, TicksAndAMissingLastYear) {
  const struct {
    const char* what;
    bool kornelani, kornebil, lani;
    std::set<int> template_8, template_9;  // columns left as the workbook holds them
  } cases[] = {
      {"both off", false, false, true, {}, {}},
      {"kornelani", true, false, true, {1}, {1}},
      {"kornebil", false, true, true, {}, {1, 2}},
      {"both on", true, true, true, {1}, {1, 2}},
      {"no last year's postings", false, false, false, {}, {}},
  };
  const std::vector<stored> last_year = prior;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The workbook is made anew for each case, so what a column is expected to keep does not
    // depend on an earlier run.
    make_npf_template(npf);
    settings::record& k = f.ws->settings;
    k.kornelani = c.kornelani;
    k.kornebil = c.kornebil;
    k.korputlane = c.lani ? lani : f.dir.file("nema lanjske baze");
    prior = c.lani ? last_year : std::vector<stored>{};
    ui.statuses.clear();
    // A fresh viewer, so that the check for no messages speaks of this case alone.
    opened = testing_support::recording_viewer{};
    auto r = run_npf();
    ASSERT_EQ(r.kraj, proracun_kraj::saved);
    EXPECT_TRUE(opened.messages.empty());
    std::vector<std::string> want{"radim..."};
    auto part = npf_captions(npf169_groups, c.kornelani);
    want.insert(want.end(), part.begin(), part.end());
    // Without the balance sheet its captions are missing altogether, not just its cells.
    if (!c.kornebil) {
      part = npf_captions(bilnpf201_groups, c.kornelani);
      want.insert(want.end(), part.begin(), part.end());
    }
    want.push_back("");
    EXPECT_EQ(ui.statuses, want);
    auto sheets = testing_support::read_back(npf_filled(), f.dir.file("lo"));
    check_sheet(reports::aopprrasnpf169(), sheets["List 8"], c.template_8);
    check_sheet(reports::aopbilnpf201(), sheets["List 9"], c.template_9);
    if (!c.lani) {
      EXPECT_EQ(sheets["List 8"]["J80"], "0");
      EXPECT_EQ(sheets["List 8"]["J176"], "0");
    }
  }
}

// What the run refuses or cannot do opens nothing; a save that fails is
// told and the chosen workbook is neither replaced nor opened.
TEST_F(neprofitne_run, RefusedCancelledAndFailedRuns) {
  platform::env& e = platform::default_env();
  const std::string eight = obrasci + "/osam.xlsx";
  make_npf_template(eight, 8);
  // An .xls is filled into the .xlsx beside it; a folder of that name makes
  // the save fail.
  const std::string made = obrasci + "/izvor.xlsx", xls = obrasci + "/Stari.xls";
  make_npf_template(made);
  // LibreOffice makes the .xls from a workbook of the same layout, since the template maker's own
  // file is an .xlsx.
  testing_support::convert(made, f.dir.path(), "xls", f.dir.file("xls"));
  ASSERT_TRUE(e.rename(f.dir.file("xls") + "/izvor.xls", xls).ok());
  // An empty list of statuses is read by outcome: for a failed run just the last caption is
  // checked, for a refused one there must be none.
  struct row {
    const char* what;
    std::function<void()> set_up;
    proracun_kraj kraj;
    std::vector<std::string> statuses, refusals;
    const char* message;  // nullptr: none; "*": any
  };
  const std::vector<row> rows = {
      {"the workbook open in the office suite",
       [&] { ASSERT_TRUE(e.write_file_atomic(obrasci + "/.~lock.Neprofitne.xlsx#", "x").ok()); },
       proracun_kraj::refused,
       {},
       {"Ne mogu popuniti obrazac jer je otvoren."},
       nullptr},
      {"no workbook chosen",
       [&] { ui.template_path.reset(); },
       proracun_kraj::cancelled,
       {"-"},
       {},
       nullptr},
      {"a workbook without the ninth sheet",
       [&] { ui.template_path = eight; },
       proracun_kraj::failed,
       {"radim...", "nije spremljeno"},
       {},
       "neprofitne.start. Obrazac nema 9. list (ima ih 8); ništa nije upisano."},
      {"a save that fails",
       [&] {
         ui.template_path = xls;
         // The folder takes the very name the filled workbook would get, so the counting goes
         // through and the save is what fails.
         ASSERT_TRUE(e.make_dirs(reports::filled_beside(xls, f.ws->period.datdop)).ok());
       },
       proracun_kraj::failed,
       {},
       {},
       "*"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    ui = recording_ui{};
    ui.template_path = npf;
    opened = testing_support::recording_viewer{};
    // Read before the run: whatever goes wrong, both source workbooks must keep their bytes.
    const std::string bytes = *e.read_file(npf), xls_bytes = *e.read_file(xls);
    // Comes after the answers are reset, as several cases replace the template path set just
    // above.
    r.set_up();
    auto out = run_npf();
    (void)e.remove(obrasci + "/.~lock.Neprofitne.xlsx#");
    EXPECT_EQ(out.kraj, r.kraj);
    if (!r.statuses.empty()) {
      EXPECT_EQ(ui.statuses, r.statuses);
    } else if (r.kraj == proracun_kraj::failed) {
      // The list is checked for emptiness with a fatal assertion because taking the last element
      // of an empty one is undefined.
      ASSERT_FALSE(ui.statuses.empty());
      EXPECT_EQ(ui.statuses.back(), "nije spremljeno");
    } else {
      EXPECT_TRUE(ui.statuses.empty());
    }
    EXPECT_EQ(ui.refusals, r.refusals);
    if (!r.message) {
      EXPECT_TRUE(opened.messages.empty());
    } else {
      ASSERT_EQ(opened.messages.size(), 1u);
      if (std::string(r.message) != "*") {
        EXPECT_EQ(opened.messages[0], r.message);
      }
    }
    EXPECT_TRUE(opened.opened.empty()) << "nothing is opened";
    EXPECT_EQ(*e.read_file(npf), bytes);
    EXPECT_EQ(*e.read_file(xls), xls_bytes);
  }
}

}  // namespace

namespace {

// "Proračun, raniji obrasci" over the same two years, into a workbook of
// the earlier layouts whose cells in rows no fill writes hold texts.
class raniji_run : public proracun_run {
 protected:
  void SetUp() override {
    proracun_run::SetUp();
    if (HasFatalFailure()) return;
    platform::env& e = platform::default_env();
    int n = 1000;
    // Sets up overlaps, rounding and sign. Account 12911 lies within 129, and 129 and 1291 are
    // booked directly as well. The amounts 12.50 and 12.49 lie on the two sides of rounding to
    // whole units. A credit of 100.00 on 81212 and another on 51212 must come out with opposite
    // signs. The 1000.00 on 26223 belongs to no row of the earlier PR-RAS.
    const std::vector<stored> more = {
        entry(day(2024, 1, 25), "12911", "40.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 25), "129", "5.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 25), "1291", "3.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 25), "92212", "0", "70.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 25), "922", "0", "4.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 25), "011", "12.50", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 25), "012", "12.49", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 25), "26564", "0", "8.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 25), "26564", "0", "900.00", "zaključak", "J1", "P1"),
        entry(day(2024, 1, 25), "26564", "0", "1.00", "klase 3-8", "J1", "P1"),
        entry(day(2024, 1, 25), "1112", "9.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "6112", "0", "12.50", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "6113", "0", "12.49", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "9673", "0", "30.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "7111", "0", "25.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "8113", "0", "15.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "55312", "11.00", "0", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "81212", "0", "100.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "51212", "0", "100.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "26224", "0", "10.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "26314", "0", "5.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "26223", "0", "1000.00", "T1", "J1", "P1"),
        entry(day(2024, 1, 26), "26534", "0", "44.00", "T1", "J1", "P1"),
    };
    for (const stored& x : more) {
      current.push_back(x);
      reports_test::book_stored(*f.ws->tables.promet().table(), x, "N" + std::to_string(++n));
    }
    // The 20.00 debit and 9.00 credit on 11121 are there to keep the two sides of the cash rows
    // apart. The credit of 3.00 under "PS" joins the 9.00, because that code is not an opening
    // voucher in last year's headers.
    const std::vector<stored> lani_more = {
        entry(day(2023, 2, 10), "26564", "0", "6.00", "L1", "J1", "P1"),
        entry(day(2023, 2, 10), "26564", "0", "50.00", "zaključak", "J1", "P1"),
        entry(day(2023, 2, 11), "11121", "20.00", "9.00", "L1", "J1", "P1"),
        entry(day(2023, 2, 11), "81212", "0", "100.00", "L1", "J1", "P1"),
        entry(day(2023, 2, 11), "51212", "0", "100.00", "L1", "J1", "P1"),
        // Last year's opening balance is not this year's: "PS" is the code
        // of this year's opening-balance voucher alone.
        entry(day(2023, 1, 1), "11121", "0", "3.00", "PS", "J1", "P1"),
    };
    auto promet = platform::dbf::table::open(e, lani + "/promet.dbf");
    ASSERT_TRUE(promet.ok());
    for (const stored& x : lani_more) {
      prior.push_back(x);
      reports_test::book_stored(**promet, x, "N" + std::to_string(++n));
    }
    raniji = obrasci + "/Raniji.xlsx";
    make_raniji_template(raniji);
    ui.template_path = raniji;
  }

  void make_raniji_template(const std::string& out, int sheets = 10) {
    reports_test::make_template(out, {"--sheets", std::to_string(sheets), "--layout",
                                      reports_test::source("tools/rowtables/aopizrprras.txt"),
                                      "--layout",
                                      reports_test::source("tools/rowtables/aopbil310.txt")});
    // A workbook of four sheets has no place for the texts of the balance sheet and is left as
    // made; it is used where the missing fifth sheet must be refused.
    if (sheets < 5) return;
    auto wb = platform::xlsx::workbook::open(out);
    ASSERT_TRUE(wb.ok());
    // The texts cover both columns of these rows. A normal run overwrites column D with the loan
    // rows and leaves column E, so the two columns show what was written and what was left alone.
    for (int row = 985; row <= 992; ++row)
      for (const char* col : {"D", "E"})
        ASSERT_TRUE(wb->set_text(4, col + std::to_string(row), "ostaje").ok());
    // These rows lie between the main part of the balance sheet, which ends in row 256, and the
    // detail rows from 264 on; no cell of the table falls there.
    for (int row = 257; row <= 263; ++row)
      for (const char* col : {"D", "E"})
        ASSERT_TRUE(wb->set_text(5, col + std::to_string(row), "ostaje").ok());
    ASSERT_TRUE(wb->save(platform::default_env(), out).ok());
  }

  // Sets no confirmer and no desktop folder, as the result goes beside the chosen workbook.
  reports::proracun_ishod run_raniji() {
    reports::proracun_tools tools;
    tools.ui = &ui;
    tools.desktop = &opened;
    tools.programs = &programs;
    return reports::raniji_obrasci(*f.ws, tools);
  }

  // Every cell the earlier PR-RAS writes against the rule; with
  // `kornelani` column D as the workbook holds it (the template's 7, and
  // the texts of D985 to D992).
  void check_prras(const testing_support::sheet_cells& s4, bool kornelani) const {
    const reports::row_table& t = reports::aopizrprras();
    // Cells are counted by column because the two differ: the loan rows have a cell in column D
    // and none in column E.
    int d = 0, e = 0;
    for (const reports::cell_ref& c : t.cells()) {
      const std::string address = std::string(c.letter) + std::to_string(c.row);
      auto it = s4.find(address);
      const std::string got = it == s4.end() ? "" : it->second;
      std::string want = lo_text(expected(t, c));
      // Rows from 985 on carry the texts set by the template helper, the rows above them the 7 of
      // the template maker.
      if (kornelani && c.letter == "D") want = c.row >= 985 ? "ostaje" : "7";
      ASSERT_EQ(got, want) << address << " (AOP " << c.aop << ")";
      ++(c.letter == "D" ? d : e);
    }
    // The table has 788 computed rows, of which 8 are the loan rows; the other 780 and the two
    // rows written as zero make 782 a column. The 8 loan rows come on top in column D.
    EXPECT_EQ(d, 782 + 8);
    EXPECT_EQ(e, 782);
  }

  // The status texts of a run that fills both statements.
  static std::vector<std::string> captions(bool lani) {
    std::vector<std::string> out{"radim..."};
    const std::vector<std::string> pass = {"radim...34%", "radim...51%", "radim...61%",
                                           "radim...71%", "radim...81%"};
    // Last year's pass gives its captions whenever there is a ledger to read, even if column D is
    // then left alone; this year's pass repeats the same five after "radim...91%".
    if (lani) out.insert(out.end(), pass.begin(), pass.end());
    out.push_back("radim...91%");
    out.insert(out.end(), pass.begin(), pass.end());
    for (const char* t : {"radim...82%", "radim...83%", "radim...84%", "radim...85%", "radim...86%",
                          "radim...87%", "radim...88%", "radim...89%", "radim...90%",
                          "radim...91,1%", "radim...92%", "radim...93%", "radim...94%",
                          "radim...95%", "radim...96%", "radim...97%", "radim...98%",
                          "radim...99%", "gotovo...100%", ""})
      out.push_back(t);
    return out;
  }

  std::string raniji;
  std::string raniji_filled() const {
    return reports::filled_beside(raniji, f.ws->period.datdop);
  }
};

// The older balance sheet's table as its form lays it out: the leaf rows by
// class, the detail rows, the rows never computed and every pair of rows
// whose prefixes overlap.
TEST(aopbil310, RowsByClassAndOverlaps) {
  const reports::row_table& t = reports::aopbil310();
  std::map<char, int> by_class;
  int details = 0, none = 0;
  // For each row, the other rows whose prefix begins with its own. A posting on such an account is
  // counted in both rows, so an overlap that is not on the list below would be a double count.
  std::map<int, std::vector<int>> inner;
  for (const reports::row_def& r : t.rows) {
    if (r.kind == reports::row_kind::none) {
      ++none;
      continue;
    }
    ASSERT_EQ(r.kind, reports::row_kind::leaf) << r.aop;
    // The code below looks at the first prefix alone, so a row with more of them would slip past
    // the comparison of overlaps.
    ASSERT_EQ(t.prefixes(r).size(), 1u) << r.aop;
    EXPECT_EQ(r.take, reports::amount::d_minus_p) << r.aop;
    EXPECT_TRUE(r.abs) << r.aop;
    EXPECT_EQ(r.vouchers, reports::voucher_test::any) << r.aop;
    std::string_view p = t.prefixes(r)[0];
    // Rows from AOP 252 on are the detail rows; they are counted apart so that the numbers by
    // class describe the main part of the form.
    if (r.aop >= 252) ++details;
    else ++by_class[p[0]];
    for (const reports::row_def& q : t.rows)
      if (q.kind == reports::row_kind::leaf && q.aop != r.aop &&
          t.prefixes(q)[0].starts_with(p))
        inner[r.aop].push_back(q.aop);
  }
  // The parts add up: 49 + 82 + 50 + 15 = 196 main rows, 51 detail rows and 63 rows that are not
  // computed make 310.
  EXPECT_EQ(t.rows.size(), 310u);
  EXPECT_EQ(by_class, (std::map<char, int>{{'0', 49}, {'1', 82}, {'2', 50}, {'9', 15}}));
  EXPECT_EQ(details, 51);
  EXPECT_EQ(none, 63);
  // Lists the numbers from a to b with both ends, so run(252, 257) gives six rows.
  auto run = [](int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  // Read as outer row and the rows inside it: a posting on 12911 counts in AOP 252 and again in
  // AOP 80.
  std::map<int, std::vector<int>> want = {
      {80, run(252, 257)}, {154, {274}},          {174, run(283, 290)}, {194, {291, 292}},
      {195, {293}},        {196, {294, 295}},     {197, {296}},         {198, {297, 298}},
      {199, {299}},        {200, {300, 301}},     {215, {302, 303}},    {216, {304}},
      {217, {305, 306}},   {201, {307}},          {202, {308}},         {218, {309}},
      {219, {310}},        {231, {233, 234, 235, 237, 238, 239}},
  };
  // Two runs of pairs that go up in step: 83 with 258 up to 92 with 267, and 94 with 268 up to 99
  // with 273.
  for (int i = 0; i < 10; ++i) want[83 + i] = {258 + i};
  for (int i = 0; i < 6; ++i) want[94 + i] = {268 + i};
  EXPECT_EQ(inner, want);
  EXPECT_EQ(t.closing[0], reports::closing_rule::zakljucak);
  EXPECT_EQ(t.closing[1], reports::closing_rule::zakljucak);
  // 247 cells a column, AOP 067 (1112) in row 78 among them.
  EXPECT_EQ(t.cells().size(), 2u * 247);
  int row_78 = 0;
  // The row is the same in both columns, so two cells are expected for this AOP, both in row 78.
  for (const reports::cell_ref& c : t.cells())
    if (c.aop == 67) {
      EXPECT_EQ(c.row, 78);
      ++row_78;
    }
  EXPECT_EQ(row_78, 2);
}

TEST_F(raniji_run, OlderBalanceSheetReadBackByLibreOffice) {
  platform::env& e = platform::default_env();
  const std::string before_dir = e.current_dir();
  auto r = run_raniji();
  ASSERT_EQ(r.kraj, proracun_kraj::saved);
  // This run tells which table it reads last year from, even when all goes well, so one message is
  // expected here where the other two runs give none.
  EXPECT_EQ(opened.messages, std::vector<std::string>{"Knjiženja prošle godine čitam iz tablice:\r" +
                                                      lani + "/promet.dbf"});
  EXPECT_EQ(r.spremljeno, raniji_filled());
  ASSERT_EQ(opened.opened, std::vector<std::string>{raniji_filled()});
  EXPECT_EQ(ui.statuses, captions(true));
  EXPECT_EQ(ui.starts, std::vector<std::string>{obrasci + "/"});
  EXPECT_EQ(f.ws->settings.kordirproracxls, obrasci + "/");
  EXPECT_EQ(f.ws->settings.korputlane, lani + "/");
  // The run leaves the name of its last step in the workspace.
  EXPECT_EQ(f.ws->procedura, "izrprras.end.");
  EXPECT_EQ(e.current_dir(), before_dir);

  auto sheets = testing_support::read_back(raniji_filled(), f.dir.file("lo"));
  const auto& s5 = sheets["List 5"];
  check_sheet(reports::aopbil310(), s5);
  // The sums behind some cells: AOP 080 is 40 + 5 + 3 = 48. AOP 231 is 60 + 70 + 4 = 134. AOP 240
  // is 123.45 - 40.00 + 30.00 = 113.45, written 113. AOP 067 this year is 1000.00 + 200.00 - 50.00
  // + 7.25 + 9.00 = 1166.25, written 1166; last year it is 300 + 20 - 9 - 3 = 308.
  const struct {
    const char* what;
    const char* cell;
    const char* want;
  } cases[] = {
      {"12.5 (011) written 13, AOP 004 in row 15", "E15", "13"},
      {"12.49 (012) written 12", "E16", "12"},
      {"AOP 004 last year", "D15", "0"},
      {"12911, 129 and 1291 in AOP 080", "E91", "48"},
      {"12911 in AOP 252, row 264", "E264", "40"},
      {"129 and 1291 in none of 252 to 257", "E265", "0"},
      {"0221 last year", "D26", "12"},
      {"0221 this year, whole units", "E26", "100"},
      {"92211, 92212 and 922 in AOP 231, a credit balance made positive", "E242", "134"},
      {"92212 in AOP 234", "E245", "70"},
      {"the result voucher's 92211 in AOP 233, 922 not", "E244", "60"},
      {"AOP 245 in row 256", "E256", "0"},
      {"AOP 310 (26564), \"klase 3-8\" counts, \"zaključak\" does not", "E322", "9"},
      {"AOP 310 last year without its \"zaključak\"", "D322", "6"},
      {"9661 and 9673 (96, AOP 240): \"klase 3-8\" counts, made positive", "E251", "113"},
      {"AOP 066 (1111)", "E77", "0"},
      {"AOP 068 (1113) in row 79", "E79", "0"},
      {"AOP 067 (1112, the postings of 11121) in row 78", "E78", "1166"},
      {"AOP 067 last year", "D78", "308"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto it = s5.find(c.cell);
    ASSERT_NE(it, s5.end());
    EXPECT_EQ(it->second, c.want);
  }
  for (int row = 257; row <= 263; ++row)
    for (const char* col : {"D", "E"})
      EXPECT_EQ(s5.at(col + std::to_string(row)), "ostaje") << col << row;
  EXPECT_EQ(sheets["List 3"]["B10"], "45") << "other sheets as the workbook had them";
}

// The earlier PR-RAS table against its form: the computed rows of each
// section, the rows never written, the loan rows of the period alone.
TEST(aopizrprras, RowsBySection) {
  const reports::row_table& t = reports::aopizrprras();
  // The numbers are taken by section, so that a row lost in one and gained in another does not
  // cancel out.
  const struct {
    int first, last, computed;
  } sections[] = {{1, 150, 112}, {151, 288, 102}, {289, 412, 83},
                  {413, 646, 162}, {647, 798, 152}, {799, 975, 177}};
  for (const auto& s : sections) {
    int n = 0;
    for (const reports::row_def& r : t.rows)
      if (r.aop >= s.first && r.aop <= s.last && r.kind == reports::row_kind::leaf) ++n;
    EXPECT_EQ(n, s.computed) << s.first << "-" << s.last;
  }
  EXPECT_EQ(t.rows.size(), 975u);
  int none_inside = 0;
  for (const reports::row_def& r : t.rows) {
    // Leaves out the rows around the section breaks, 289 to 291 and 403 to 412, which are not
    // computed either. From 4 to 967 there are 964 rows; less those 13 and the 782 that are
    // written, 169 remain.
    if (r.kind == reports::row_kind::none && r.aop >= 4 && r.aop <= 967 &&
        !(r.aop >= 289 && r.aop <= 291) && !(r.aop >= 403 && r.aop <= 412))
      ++none_inside;
    // The loan rows from 968 on have no value for last year; they take the period alone.
    EXPECT_EQ(r.current_only, r.aop >= 968) << r.aop;
    EXPECT_EQ(r.kind == reports::row_kind::zero, r.aop == 277 || r.aop == 278) << r.aop;
    // These are the three cash rows: opening balance, other vouchers' debit and other vouchers'
    // credit. No other row looks at whether the voucher is an opening one.
    const bool opening_test = r.aop >= 638 && r.aop <= 640;
    EXPECT_EQ(r.vouchers != reports::voucher_test::any, opening_test) << r.aop;
  }
  EXPECT_EQ(none_inside, 169);
  EXPECT_EQ(t.prefixes(*t.find(968)).size(), 4u);
  EXPECT_EQ(t.prefixes(*t.find(973)).size(), 5u);
  // The rows written without their sign; a row added to or dropped from this set would turn up as
  // a wrong sign in the form.
  std::set<int> absolute;
  for (const reports::row_def& r : t.rows)
    if (r.abs) absolute.insert(r.aop);
  EXPECT_EQ(absolute, (std::set<int>{284, 285, 286, 287, 288, 402, 637}));
  EXPECT_EQ(t.closing[0], reports::closing_rule::both);
  EXPECT_EQ(t.closing[1], reports::closing_rule::both);
}

TEST_F(raniji_run, EarlierPrRasReadBackByLibreOffice) {
  auto r = run_raniji();
  ASSERT_EQ(r.kraj, proracun_kraj::saved);
  auto sheets = testing_support::read_back(raniji_filled(), f.dir.file("lo"));
  const auto& s4 = sheets["List 4"];
  check_prras(s4, false);
  // Worked sums: D985 is 300 + 10 + 5 = 315 over three accounts. AOP 286 is 123.45 + 30.00 =
  // 153.45, written 153. The cash debit is 200.00 + 7.25 + 9.00 = 216.25, written 216. Last year's
  // cash credit is 9 + 3 = 12, the 3 being the posting under "PS". D990 is 8, without the 900 of
  // "zaključak" and the 1 of "klase 3-8".
  const struct {
    const char* what;
    const char* cell;
    const char* want;
  } cases[] = {
      // Where the sections of the form begin and end.
      {"AOP 004 in row 15", "E15", "450"},
      {"AOP 288 (9673) in row 299, made positive", "E299", "30"},
      {"AOP 292 (7111) in row 304", "E304", "25"},
      {"AOP 402 (97) in row 414, made positive", "E414", "250"},
      {"AOP 413 (8113) in row 426", "E426", "15"},
      {"AOP 637 (19) in row 650, made positive", "E650", "80"},
      {"AOP 638 in row 652", "E652", "1000"},
      {"AOP 967 (55312) in row 981", "E981", "11"},
      {"AOP 968: 26244, 26224 and 26314 in D985", "D985", "315"},
      {"AOP 975 (26534) in D992", "D992", "44"},
      {"AOP 973: 26564 of the period, no closing voucher", "D990", "8"},
      {"AOP 969 (26243) nothing", "D986", "0"},
      {"E985 untouched", "E985", "ostaje"},
      {"E992 untouched", "E992", "ostaje"},
      {"AOP 277 written 0", "E288", "0"},
      {"AOP 278 written 0", "D289", "0"},
      // Whole units.
      {"12.5 written 13", "E16", "13"},
      {"12.49 written 12", "E17", "12"},
      // The rows' cases.
      {"a credit of 100 on 81212: +100 in 799", "E813", "100"},
      {"the same in 418 (8121)", "E431", "100"},
      {"a credit of 100 on 51212: -100 in 884", "E898", "-100"},
      {"the same in 526 (5121)", "E539", "-100"},
      {"last year's 81212 in 799", "D813", "100"},
      {"last year's 51212 in 884", "D898", "-100"},
      {"96 of 9661 and 9673 (286)", "E297", "153"},
      {"9661 (287)", "E298", "123"},
      {"the cash rows: other vouchers' debit (639)", "E653", "216"},
      {"the cash rows: other vouchers' credit (640)", "E654", "50"},
      {"last year's opening balance by last year's headers (638)", "D652", "300"},
      {"last year's other vouchers' debit (639)", "D653", "20"},
      {"last year's \"PS\", this year's opening voucher, counted as other (640)", "D654",
       "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto it = s4.find(c.cell);
    ASSERT_NE(it, s4.end());
    EXPECT_EQ(it->second, c.want);
  }
  // 26223 is in no row: nothing of its 1000 anywhere in column E.
  for (const auto& [cell, text] : s4)
    if (cell[0] == 'E' && cell != "E652") {
      // E652 is passed over because its 1000 is the opening balance on 11121, not the amount of
      // 26223.
      EXPECT_NE(text, "1000") << cell;
    }
}

// "ne popunjavaj lanjsku godinu" keeps column D as the workbook holds it;
// without last year's postings column D gets zeros; "ne popunjavaj
// bilancu" leaves sheet 5 alone.
TEST_F(raniji_run, TicksAndAMissingLastYear) {
  const struct {
    const char* what;
    bool kornelani, kornebil, lani;
    std::set<int> template_5;
  } cases[] = {
      {"kornelani", true, false, true, {1}},
      {"no last year's postings", false, false, false, {}},
      {"kornebil", false, true, true, {1, 2}},
      {"both on", true, true, true, {1, 2}},
  };
  const std::vector<stored> last_year = prior;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new workbook for each case, so that the 7s and the texts expected in untouched cells are
    // there whatever the case before it did.
    make_raniji_template(raniji);
    settings::record& k = f.ws->settings;
    k.kornelani = c.kornelani;
    k.kornebil = c.kornebil;
    k.korputlane = c.lani ? lani : f.dir.file("nema lanjske baze");
    prior = c.lani ? last_year : std::vector<stored>{};
    ui.statuses.clear();
    opened = testing_support::recording_viewer{};
    auto r = run_raniji();
    ASSERT_EQ(r.kraj, proracun_kraj::saved);
    // The captions depend on last year's ledger alone: neither of the two ticks shortens them,
    // unlike in the non-profit run.
    EXPECT_EQ(ui.statuses, captions(c.lani));
    ASSERT_EQ(opened.messages.size(), 1u);
    // Just the end of the message is compared, as the folder differs from case to case; the
    // message appears even when the ledger named there is missing.
    EXPECT_TRUE(opened.messages[0].ends_with("/promet.dbf")) << opened.messages[0];
    auto sheets = testing_support::read_back(raniji_filled(), f.dir.file("lo"));
    check_sheet(reports::aopbil310(), sheets["List 5"], c.template_5);
    check_prras(sheets["List 4"], c.kornelani);
    if (!c.lani) {
      EXPECT_EQ(sheets["List 5"]["D322"], "0");
      EXPECT_EQ(sheets["List 4"]["D813"], "0") << "81212 last year: no file, 0";
      // The sum is still 300 + 10 + 5 = 315: these cells sit in last year's column but take this
      // year's postings.
      EXPECT_EQ(sheets["List 4"]["D985"], "315") << "the loan rows still the period's";
    }
    if (c.kornelani) {
      // The tick keeps the whole of column D, the loan rows included, although their amounts are
      // this year's.
      EXPECT_EQ(sheets["List 4"]["D985"], "ostaje");
      EXPECT_EQ(sheets["List 4"]["E813"], "100");
    }
  }
}

// A workbook without the fifth sheet is refused before anything is written.
TEST_F(raniji_run, AWorkbookWithoutItsSheetIsRefused) {
  platform::env& e = platform::default_env();
  const std::string four = obrasci + "/cetiri.xlsx";
  // Sheet 4 is present and could be filled, so an unchanged file shows that the sheets are checked
  // before the first cell is written.
  make_raniji_template(four, 4);
  const std::string bytes = *e.read_file(four);
  ui.template_path = four;
  auto r = run_raniji();
  EXPECT_EQ(r.kraj, proracun_kraj::failed);
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_EQ(opened.messages[0], "BIL.start. Obrazac nema 5. list (ima ih 4); ništa nije upisano.");
  EXPECT_TRUE(opened.opened.empty());
  EXPECT_EQ(*e.read_file(four), bytes);
  EXPECT_EQ(ui.statuses.back(), "nije spremljeno");
}

}  // namespace
