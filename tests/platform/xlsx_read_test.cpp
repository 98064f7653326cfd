// Cells of a workbook read back with their kinds: the number formats that
// make a number a date or an amount of money, and workbooks LibreOffice
// wrote from a flat-ODS fixture, as .xlsx and as .xls converted to .xlsx.
#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/xlsx.h"
#include "support/blagajna_workbooks.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace {

namespace xlsx = platform::xlsx;
using xlsx::cell_kind;
using xlsx::number_format;

// The result of from_ymd is dereferenced without a check, so pass only dates that exist; num
// relies in the same way on text that parses.
platform::date day(int y, int m, int d) { return *platform::date::from_ymd(y, m, d); }
platform::decimal num(const char* s) { return *platform::decimal::parse(s); }

// Where the code is empty, the id alone has to decide: 14 is a date, 44 an amount of money. Rows
// from 164 up bring a code of their own, as custom formats do.
TEST(XlsxRead, NumberFormatsTellDatesAndMoney) {
  struct {
    int id;
    // A letter makes a date only where the format would use it: the d in [Red], in the quoted "
    // dana" and in the escaped \d does not, while the elapsed hours of [h]:mm do. In [$€-41A] the
    // currency symbol stands between the dollar sign and the hyphen; [$-41A] has nothing there and
    // stays a number. Quoted text still counts for money: "kn" and "EUR" make a currency.
    const char* code;
    number_format kind;
  } rows[] = {
      {0, "", number_format::number},
      {2, "", number_format::number},
      {5, "", number_format::currency},
      {8, "", number_format::currency},
      {44, "", number_format::currency},
      {41, "", number_format::number},  // accounting without a currency
      {14, "", number_format::date_time},
      {22, "", number_format::date_time},
      {46, "", number_format::date_time},
      {164, "General", number_format::number},
      {165, "dd\\.mm\\.yyyy\\.", number_format::date_time},
      {166, "#,##0.00\\ [$€-41A]", number_format::currency},
      {166, "[$€-41A] #,##0.00;[RED]\\-[$€-41A] #,##0.00", number_format::currency},
      {167, "0.00", number_format::number},
      {168, "[$-41A]0.00", number_format::number},  // a locale, no currency
      {169, "#,##0.00 \"kn\"", number_format::currency},
      {170, "#,##0.00\\ \"EUR\"", number_format::currency},
      {171, "$#,##0.00", number_format::currency},
      {172, "#,##0.00\\€", number_format::currency},
      {173, "[h]:mm", number_format::date_time},
      {174, "[Red]0.00", number_format::number},
      {175, "0.00\" dana\"", number_format::number},  // quoted letters are text
      {176, "0\\d", number_format::number},           // so is an escaped one
      {177, "0.00E+00", number_format::number},
      {178, "[$-41A]dd/mm/yyyy\\ hh:mm", number_format::date_time},
      {179, "mmm yy", number_format::date_time},
  };
  for (const auto& r : rows)
    EXPECT_EQ(xlsx::kind_of_format(r.id, r.code), r.kind) << r.id << " " << r.code;
}

// One workbook as LibreOffice made it: its first sheet.
void expect_fixture_cells(const std::string& path) {
  // The helper runs once for each file format, so the path in the trace tells which workbook
  // failed. A failed ASSERT here leaves only the helper, not the test that called it.
  SCOPED_TRACE(path);
  auto wb = xlsx::workbook::open(path);
  ASSERT_TRUE(wb.ok()) << wb.error().describe();
  EXPECT_EQ(wb->sheet_count(), 2);
  struct {
    const char* cell;
    cell_kind kind;
    // "0" also means that the row states no number. A10 needs this: 14:30 adds 14.5/24 of a day to
    // its serial number, which no short decimal can give exactly. Whole days can be stated: 5
    // January 2026 is day 46027, and 9 January, four days later, is 46031.
    const char* number;
    platform::date datum;
    const char* text;
  } cells[] = {
      {"A1", cell_kind::text, "0", {}, "Fiskalna blagajna"},
      {"A9", cell_kind::date_time, "46027", day(2026, 1, 5), ""},
      {"D9", cell_kind::currency, "123.45", {}, ""},
      {"A10", cell_kind::date_time, "0", day(2026, 1, 6), ""},  // 14:30 that day
      {"D10", cell_kind::number, "50", {}, ""},
      {"A11", cell_kind::empty, "0", {}, ""},
      {"D11", cell_kind::currency, "7.5", {}, ""},
      {"A12", cell_kind::text, "0", {}, "Ukupno:"},
      {"D12", cell_kind::currency, "180.95", {}, ""},
      {"A13", cell_kind::date_time, "46031", day(2026, 1, 9), ""},
      {"B9", cell_kind::empty, "0", {}, ""},
      {"A100", cell_kind::empty, "0", {}, ""},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.cell);
    auto v = wb->value(1, c.cell);
    ASSERT_TRUE(v.ok()) << v.error().describe();
    EXPECT_EQ(v->kind, c.kind);
    // Numbers and amounts are compared whatever the row says; other kinds only when the row states
    // something other than "0". So A9 is checked against 46027, while the number of A10 and those
    // of text and empty cells are left open. The string_view makes this a comparison of
    // characters, not of pointers.
    if (c.kind == cell_kind::number || c.kind == cell_kind::currency ||
        std::string_view(c.number) != "0") {
      EXPECT_EQ(v->number, num(c.number));
    }
    // Day and text are compared in every row, so a cell that is no date must give the default
    // date, and one that is no text an empty string.
    EXPECT_EQ(v->day, c.datum);
    EXPECT_EQ(v->text, c.text);
  }
  // Row 13 is the last one filled, and asking for A100 in the loop above must not have moved it.
  auto last = wb->last_row(1);
  ASSERT_TRUE(last.ok());
  EXPECT_EQ(*last, 13);
  // Sheets are numbered from 1, so with two sheets number 3 is an error. A0 is an error too, as
  // rows start at 1, whereas a valid address with nothing in it, such as A100, succeeds with the
  // kind empty.
  auto second = wb->value(2, "A1");
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second->text, "x");
  EXPECT_FALSE(wb->value(3, "A1").ok());
  EXPECT_FALSE(wb->value(1, "A0").ok());
}

TEST(XlsxRead, AWorkbookLibreOfficeWroteReadsWithItsKinds) {
  const auto& w = testing_support::blagajna_workbooks::made();
  expect_fixture_cells(w.path("ukupno", "xlsx"));
  // The legacy format through the program's own conversion.
  testing_support::temp_dir out;
  // The conversion gives back the path of the new workbook, which is then held to the same table
  // as the .xlsx, so both formats must yield the same kinds and values.
  auto converted = xlsx::convert_xls(platform::default_programs(), platform::default_env(),
                                     w.path("ukupno", "xls"), out.path());
  ASSERT_TRUE(converted.ok()) << converted.error().describe();
  expect_fixture_cells(*converted);
}

TEST(XlsxRead, CellsWrittenHereReadBack) {
  testing_support::temp_dir dir;
  const std::string path = dir.file("k.xlsx");
  ASSERT_TRUE(xlsx::write_blank(platform::default_env(), path).ok());
  {
    // The inner block ends the life of the written workbook before the file is opened again, so
    // the checks below see what was saved and not what was still in memory.
    auto wb = xlsx::workbook::open(path);
    ASSERT_TRUE(wb.ok());
    // Both ends of this text need escaping in the file. A workbook reads _x0041_ as the letter A,
    // so unescaped it would come back as "ŠumaA", and the character 0x01 may not stand in XML 1.0
    // at all.
    ASSERT_TRUE(wb->set_text(1, "A2", "Šuma_x0041_\x01").ok());
    ASSERT_TRUE(wb->set_number(1, "C5", num("-1234.56")).ok());
    ASSERT_TRUE(wb->save(platform::default_env(), path).ok());
  }
  auto wb = xlsx::workbook::open(path);
  ASSERT_TRUE(wb.ok());
  auto a2 = wb->value(1, "A2");
  ASSERT_TRUE(a2.ok());
  EXPECT_EQ(a2->kind, cell_kind::text);
  EXPECT_EQ(a2->text, "Šuma_x0041_\x01");
  auto c5 = wb->value(1, "C5");
  ASSERT_TRUE(c5.ok());
  EXPECT_EQ(c5->kind, cell_kind::number);
  EXPECT_EQ(c5->number, num("-1234.56"));
  // C5 is the lowest cell written, so the last row is 5 although rows 3 and 4 hold nothing.
  EXPECT_EQ(*wb->last_row(1), 5);
}

}  // namespace

namespace {

// A workbook of 1 to 2 MB whose one sheet unpacks to some 70 MB, written
// with Python's zipfile: what a crafted file of a cash register could be.
std::string bomb_workbook(const testing_support::temp_dir& dir) {
  const std::string path = dir.file("kasa.xlsx");
  // The row element is 32 bytes long, so each pass of the loop writes 32769 of them, 1048608
  // bytes. Seventy passes give about 73.4 million bytes, past the 67108864 of 64 MB. Equal rows
  // pack very tightly, which keeps the file itself small.
  const std::string script = R"(import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=9)
ns = 'http://schemas.openxmlformats.org/'
z.writestr('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="' + ns + 'package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>')
z.writestr('_rels/.rels', '<?xml version="1.0"?><Relationships xmlns="' + ns + 'package/2006/relationships"><Relationship Id="rId1" Type="' + ns + 'officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<?xml version="1.0"?><workbook xmlns="' + ns + 'spreadsheetml/2006/main" xmlns:r="' + ns + 'officeDocument/2006/relationships"><sheets><sheet name="List1" sheetId="1" r:id="rId1"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<?xml version="1.0"?><Relationships xmlns="' + ns + 'package/2006/relationships"><Relationship Id="rId1" Type="' + ns + 'officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as f:
    f.write(('<?xml version="1.0"?><worksheet xmlns="' + ns + 'spreadsheetml/2006/main"><sheetData>').encode())
    row = b'<row><c t="n"><v>1</v></c></row>'
    for i in range(70):
        f.write(row * ((1 << 20) // len(row) + 1))
    f.write(b'</sheetData></worksheet>')
z.close()
)";
  // With -c, Python puts the first argument after the script into sys.argv[1], which is where the
  // script takes its output path from.
  auto r = testing_support::run({testing_support::debian_python(), "-c", script, path});
  // ASSERT cannot be used in a function that returns a value, so a failed run is recorded here and
  // the path is returned all the same.
  EXPECT_EQ(r.code, 0) << r.out;
  return path;
}

}  // namespace

TEST(XlsxRead, AWorkbookWhoseSheetUnpacksPastTheBoundIsRefusedUnread) {
  testing_support::temp_dir dir;
  const std::string path = bomb_workbook(dir);
  auto size = platform::default_env().read_file(path);
  ASSERT_TRUE(size.ok());
  // The packed file has to be small, or a refusal might be due to its own size and not to that of
  // the unpacked sheet.
  EXPECT_LT(size->size(), 8u << 20);
  auto wb = xlsx::workbook::open(path);
  // Opening succeeds; the refusal comes only when a cell is asked for and the sheet has to be
  // unpacked.
  ASSERT_TRUE(wb.ok()) << wb.error().describe();
  auto v = wb->value(1, "A1");
  ASSERT_FALSE(v.ok());
  EXPECT_EQ(v.error().kind(), platform::error_kind::invalid_input) << v.error().describe();
  EXPECT_NE(v.error().message().find("prevelika"), std::string::npos) << v.error().message();
  EXPECT_NE(v.error().message().find("64 MB"), std::string::npos) << v.error().message();
}
