// Workbook cells: addresses and the moving of a shared formula's
// references.
#include "platform/xlsx.h"

#include <gtest/gtest.h>

#include "platform/env.h"
#include "support/temp_dir.h"

namespace {

using platform::xlsx::cell_address;
using platform::default_env;
using testing_support::temp_dir;

TEST(Xlsx, AWorkbookHeldByTheOfficeSuiteIsSeenAsOpen) {
  temp_dir dir;
  const std::string book = dir.file("Proracun 2026.xlsx");
  // A failed write ends only this lambda, but the test is still marked as failed.
  auto put = [&](const std::string& name) {
    ASSERT_TRUE(default_env().write_file_atomic(dir.file(name), "x").ok());
  };
  // The answer is asked for anew at each call, so it follows the files put and removed in between.
  auto open = [&] { return platform::xlsx::is_open_elsewhere(default_env(), book); };
  put("Proracun 2026.xlsx");
  EXPECT_FALSE(open());
  put(".~lock.Neprofit.xlsx#");  // another workbook's lock
  EXPECT_FALSE(open());
  put(".~lock.Proracun 2026.xlsx#");  // LibreOffice
  EXPECT_TRUE(open());
  // The first lock must go before Excel's file is put, or it would answer for it.
  ASSERT_TRUE(default_env().remove(dir.file(".~lock.Proracun 2026.xlsx#")).ok());
  put("~$Proracun 2026.xlsx");  // Excel
  EXPECT_TRUE(open());
  ASSERT_TRUE(default_env().remove(dir.file("~$Proracun 2026.xlsx")).ok());
  // Here ~$ takes the place of the first two letters, "Pr", and is not put before the name as
  // above.
  put("~$oracun 2026.xlsx");  // Excel's owner file of a long name
  EXPECT_TRUE(open());
}

TEST(Xlsx, CellAddresses) {
  const struct {
    const char* text;
    // The limits are those of a sheet: XFD is 24*676 + 6*26 + 4 = 16384, so XFE is one column too
    // far, as 1048577 is one row too far.
    int column, row;  // 0: no cell
  } cases[] = {
      {"A1", 1, 1},
      {"D15", 4, 15},
      {"Z9", 26, 9},
      {"AA1", 27, 1},
      {"XFD1048576", 16384, 1048576},
      {"XFE1", 0, 0},
      {"A1048577", 0, 0},
      {"A0", 0, 0},
      {"15", 0, 0},
      {"D", 0, 0},
      {"D1.5", 0, 0},
      {"", 0, 0},
      {"AAAA1", 0, 0},
  };
  for (const auto& c : cases) {
    auto a = cell_address::parse(c.text);
    if (c.column == 0) {
      EXPECT_FALSE(a) << c.text;
      continue;
    }
    ASSERT_TRUE(a) << c.text;
    EXPECT_EQ(a->column, c.column) << c.text;
    EXPECT_EQ(a->row, c.row) << c.text;
    // The address must also turn back into the very text it was read from.
    EXPECT_EQ(a->text(), c.text);
  }
}

TEST(Xlsx, SharedFormulaMovedToAnotherCell) {
  const struct {
    // Only parts without a dollar sign move: three rows and two columns on, C$15 becomes E$15 and
    // $C15 becomes $C18. LOG10 would be a valid address, column 8509, but the parenthesis makes it
    // a function. XFZ lies past XFD, so XFZ1 is a name and stays. Quoted text stays as well, and
    // A1 moved up a row leaves the sheet and turns into #REF!.
    const char* formula;
    int rows, columns;
    const char* moved;
  } cases[] = {
      {"C15+1", 1, 0, "C16+1"},
      {"SUM(D26:D34)", 2, 1, "SUM(E28:E36)"},
      {"$C$15+C$15+$C15", 3, 2, "$C$15+E$15+$C18"},
      {"'List 1'!B2*2", 1, 0, "'List 1'!B3*2"},
      {"List1!B2", 0, 1, "List1!C2"},
      {"IF(A1=\"B2\",LOG10(A1),1E+5)", 1, 0, "IF(A2=\"B2\",LOG10(A2),1E+5)"},
      {"SUM(A:A)+SUM(3:3)", 1, 1, "SUM(B:B)+SUM(4:4)"},
      {"A1-1", -1, 0, "#REF!-1"},
      {"XFZ1+PDV_2020+A1", 1, 0, "XFZ1+PDV_2020+A2"},
      {"[1]List!A1", 1, 0, "[1]List!A2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::xlsx::shift_formula(c.formula, c.rows, c.columns), c.moved) << c.formula;
}

}  // namespace
