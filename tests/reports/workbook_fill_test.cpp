// The balance sheet written into statement workbooks made by the template
// maker, read back by LibreOffice: the written cells, the rows left alone,
// the totals the workbook's formulas make, the other sheets, a shared
// formula whose master is written over, a text that looks like a formula,
// a legacy .xls template, and a workbook without the sheet refused.
#include "reports/workbook_fill.h"

#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "platform/process.h"
#include "reports/bilanca316.h"
#include "reports/fixture.h"
#include "reports/templates.h"
#include "support/lo_reader.h"
#include "support/run.h"

namespace reports::layouts {
extern const row_table probe_layout;
}

namespace {

using reports_test::day;
using reports_test::money;

using reports_test::make_template;
using reports_test::source;

// The names of a package's parts and the text of one of them.
std::string package(const std::string& path, const std::string& part = "") {
  auto r = testing_support::run(
      {"/usr/bin/python3", "-c",
       "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
       "print(z.read(sys.argv[2]).decode() if sys.argv[2] else ' '.join(z.namelist()))",
       path, part});
  EXPECT_EQ(r.code, 0);
  return r.out;
}

class workbook_fill : public ::testing::Test {
 protected:
  void SetUp() override {
    auto promet = f.ws->tables.promet().table();
    const struct {
      const char* racun;
      const char *d, *p;
    } postings[] = {
        {"0221", "100.40", "0"}, {"0222", "0", "30.01"}, {"1111", "12.5", "0"}, {"96", "0", "7"}};
    int n = 0;
    for (const auto& x : postings) {
      auto r = reports_test::posting_record(*promet, {day(2024, 3, 1), x.racun, x.d, x.p},
                                            "W" + std::to_string(++n));
      ASSERT_TRUE(promet->append(r).ok());
    }
    f.ws->settings.korputlane = f.dir.file("nema lanjske");
    reports::bilanca316_input in;
    in.datodp = day(2024, 1, 1);
    in.datdop = day(2024, 12, 31);
    in.jedinice = in.pozicije = reports::choice::all();
    auto r = reports::izracunaj_bilancu316(*f.ws, in);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    values = std::move(*r);
  }

  std::string file(const std::string& name) { return f.dir.file(name); }

  reports_test::fixture f;
  reports::bilanca316_result values;
  platform::system_programs programs;
};

TEST_F(workbook_fill, BalanceSheetReadBackByLibreOffice) {
  const std::string tpl = file("Prorac obrazac.xlsx"), out = file("FINA_obrazac20241231.xlsx");
  make_template(tpl, {"--layout", source("tools/rowtables/aopbilanca316.txt"), "--shared"});
  auto wb = reports::open_template(platform::default_env(), programs, tpl, file("tmp"));
  ASSERT_TRUE(wb.ok()) << wb.error().describe();
  ASSERT_TRUE(reports::upisi_bilancu316(*wb, values, false).ok());
  ASSERT_TRUE(wb->set_text(1, "A12", "=1+1").ok());
  ASSERT_TRUE(reports::save_filled(platform::default_env(), *wb, out).ok());

  auto sheets = testing_support::read_back(out, f.dir.file("lo"));
  ASSERT_EQ(sheets.size(), 10u);
  auto& s5 = sheets["List 5"];
  // Written: the computed values, rounded to cents; the prior year's 0.
  EXPECT_EQ(s5["E26"], "100.4");  // AOP 015
  EXPECT_EQ(s5["E27"], "30.01");  // AOP 016, credit made positive
  EXPECT_EQ(s5["E77"], "12.5");   // AOP 066
  EXPECT_EQ(s5["E260"], "7");     // AOP 249, group 96
  EXPECT_EQ(s5["D26"], "0");
  EXPECT_EQ(s5["E28"], "0");   // AOP 017: the template's 7 written over
  EXPECT_EQ(s5["E259"], "0");  // AOP 248, a zero row
  EXPECT_EQ(s5["E267"], "0");  // AOP 255, a zero row past the gap
  // Left alone: labels, AOP numbers, the row between the two runs.
  EXPECT_EQ(s5["A1"], "Obrazac aopbilanca316");
  EXPECT_EQ(s5["C26"], "15");
  EXPECT_EQ(s5["A26"], "AOP 015");
  EXPECT_EQ(s5.count("D266") + s5.count("E266"), 0u);
  // Totals by the workbook's own formulas, recalculated (the template's
  // cached results were -1).
  EXPECT_EQ(s5["E25"], "130.41");  // AOP 014 = 015 .. 023
  EXPECT_EQ(s5["D25"], "0");
  // The shared formula of D15:D20 lost its master to the written D15 and
  // its heirs, and still holds in the rows never written.
  EXPECT_EQ(s5["D18"], "1");
  EXPECT_EQ(s5["D19"], "1");
  EXPECT_EQ(s5["D15"], "0");
  // Other sheets as they were, their totals recalculated; a text is text.
  auto& s1 = sheets["List 1"];
  EXPECT_EQ(s1["A1"], "List 1");
  EXPECT_EQ(s1["B9"], "9");
  EXPECT_EQ(s1["B10"], "45");
  EXPECT_EQ(s1["A12"], "=1+1");
  EXPECT_EQ(sheets["List 10"]["B10"], "45");

  const std::string parts = package(out);
  EXPECT_EQ(parts.find("calcChain"), std::string::npos) << parts;
  EXPECT_NE(package(out, "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
  EXPECT_EQ(package(out, "xl/styles.xml"), package(tpl, "xl/styles.xml"));
  EXPECT_EQ(package(out, "xl/worksheets/sheet2.xml").find("<v>-1</v>"), std::string::npos);
}

TEST_F(workbook_fill, LegacyXlsTemplateWithoutLastYearsColumn) {
  const std::string made = file("izvor.xlsx"), xls = file("Prorac.xls");
  make_template(made, {"--layout", source("tools/rowtables/aopbilanca316.txt")});
  auto conv = testing_support::run(
      {"/usr/bin/soffice", "-env:UserInstallation=file://" + file("lo-xls"), "--headless",
       "--norestore", "--convert-to", "xls", "--outdir", f.dir.path(), made});
  ASSERT_EQ(conv.code, 0) << conv.out;
  ASSERT_TRUE(platform::default_env().rename(file("izvor.xls"), xls).ok());
  const std::string before = *platform::default_env().read_file(xls);

  auto wb = reports::open_template(platform::default_env(), programs, xls, file("tmp"));
  ASSERT_TRUE(wb.ok()) << wb.error().describe();
  ASSERT_TRUE(reports::upisi_bilancu316(*wb, values, true).ok());
  const std::string out = reports::xlsx_target(xls);
  EXPECT_EQ(out, file("Prorac.xlsx"));
  ASSERT_TRUE(reports::save_filled(platform::default_env(), *wb, out).ok());
  EXPECT_EQ(*platform::default_env().read_file(xls), before);

  auto sheets = testing_support::read_back(out, f.dir.file("lo"));
  auto& s5 = sheets["List 5"];
  EXPECT_EQ(s5["D26"], "7");  // kornelani: column D as the template had it
  EXPECT_EQ(s5["E26"], "100.4");
  EXPECT_EQ(s5["E25"], "130.41");
  EXPECT_EQ(s5["D25"], "63");  // the template's nine 7s, recalculated
}

// A cell map of every kind: both columns, a run of one value column into
// another letter, skipped rows, whole units half away from zero, captions.
TEST_F(workbook_fill, CellMapOfEveryKindOfRow) {
  const reports::row_table& t = reports::layouts::probe_layout;
  reports::statement_values v;
  v.set(1, 1, money("2.5"));
  v.set(1, 2, money("-2.5"));
  v.set(13, 2, money("0.49"));
  v.set(20, 2, money("1234.5"));
  v.set(15, 2, money("99"));
  const std::string tpl = file("probe.xlsx"), out = file("probe-out.xlsx");
  make_template(tpl, {"--sheets", "3"});
  auto wb = platform::xlsx::workbook::open(tpl);
  ASSERT_TRUE(wb.ok());
  std::vector<std::string> shown;
  ASSERT_TRUE(reports::write_cells(*wb, t, v, {1, 2}, [&](std::string_view c) {
                shown.emplace_back(c);
              }).ok());
  ASSERT_TRUE(wb->save(platform::default_env(), out).ok());
  // "E" just before E11 is written, the others once their cell is.
  EXPECT_EQ(shown, (std::vector<std::string>{"radim...50%", "E", "radim...50%", "gotovo"}));
  auto cells = t.cells();
  EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](auto& c) { return c.aop == 15; }), 0);
  EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](auto& c) { return c.aop == 31; }), 0);

  auto s3 = testing_support::read_back(out, f.dir.file("lo"))["List 3"];
  EXPECT_EQ(s3["D11"], "3");       // 2.5, half away from zero
  EXPECT_EQ(s3["E11"], "-3");      // -2.5
  EXPECT_EQ(s3["E23"], "0");       // 0.49
  EXPECT_EQ(s3["D53"], "0");       // AOP 013's current value, also into D
  EXPECT_EQ(s3["E30"], "1235");    // a parent row
  EXPECT_EQ(s3["E40"], "0");       // a zero row
  EXPECT_EQ(s3.count("E25"), 0u);  // AOP 015 skipped
  EXPECT_EQ(s3["B10"], "45");
}

TEST_F(workbook_fill, WorkbookWithoutTheFifthSheetIsRefusedUntouched) {
  const std::string tpl = file("cetiri.xlsx");
  make_template(tpl, {"--sheets", "4"});
  const std::string before = *platform::default_env().read_file(tpl);
  auto wb = reports::open_template(platform::default_env(), programs, tpl, file("tmp"));
  ASSERT_TRUE(wb.ok());
  auto st = reports::upisi_bilancu316(*wb, values, false);
  EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
  EXPECT_EQ(st.message(), "Obrazac nema 5. list (ima ih 4); ništa nije upisano.");
  EXPECT_EQ(*platform::default_env().read_file(tpl), before);
}

TEST_F(workbook_fill, WorkbookOpenInTheOfficeSuiteIsRefused) {
  const std::string tpl = file("obrazac.xlsx"), out = file("izlaz.xlsx");
  make_template(tpl, {"--sheets", "5"});
  platform::env& e = platform::default_env();
  ASSERT_TRUE(e.write_file_atomic(file(".~lock.obrazac.xlsx#"), "x").ok());
  auto wb = reports::open_template(e, programs, tpl, file("tmp"));
  ASSERT_FALSE(wb.ok());
  EXPECT_EQ(wb.error().message(), "Ne mogu popuniti obrazac jer je otvoren.");
  ASSERT_TRUE(e.remove(file(".~lock.obrazac.xlsx#")).ok());

  wb = reports::open_template(e, programs, tpl, file("tmp"));
  ASSERT_TRUE(wb.ok());
  ASSERT_TRUE(e.write_file_atomic(file("~$izlaz.xlsx"), "x").ok());
  auto st = reports::save_filled(e, *wb, out);
  EXPECT_EQ(st.message(), "Ne mogu popuniti obrazac jer je otvoren.");
  EXPECT_FALSE(e.exists(out));
}

}  // namespace
