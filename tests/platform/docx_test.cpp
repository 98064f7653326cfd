// Letters: the body written anew into a template, read back by outside
// readers (Python's zipfile and ElementTree, xmllint, LibreOffice).
#include "platform/docx.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/env.h"
#include "platform/xlsx.h"
#include "support/lo_reader.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace {

using platform::default_env;
using platform::docx::alignment;
using platform::docx::document;
using platform::docx::format;
using testing_support::temp_dir;

const std::string reader = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/platform/docx_read.py";

// Runs the reader script on the letter and returns what it printed, one element a line. The script
// also gets a path for the body's XML, which the caller hands to other readers afterwards, so this
// has to run first. A failing exit is recorded without stopping.
std::vector<std::string> body_of(const std::string& docx, const std::string& xml_out) {
  auto r = testing_support::run({"/usr/bin/python3", reader, docx, xml_out});
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The parts of a package other than `except`, by name.
std::map<std::string, std::string> parts_of(const std::string& file, const std::string& except) {
  // Each part is printed as its name and its bytes in hex. Hex keeps binary content in one token
  // without blanks, so the extraction below can split the output into pairs of name and content.
  auto r = testing_support::run({"/usr/bin/python3", "-c",
                                 "import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "for n in sorted(z.namelist()):\n"
                                 "  if n != sys.argv[2]: print(n, z.read(n).hex())\n",
                                 file, except});
  EXPECT_EQ(r.code, 0);
  std::map<std::string, std::string> out;
  std::istringstream in(r.out);
  for (std::string name, hex; in >> name >> hex;) out[name] = hex;
  return out;
}

format tahoma(int size, bool bold) {
  format f;
  f.font = "Tahoma";
  f.size_pt = size;
  f.bold = bold;
  return f;
}

TEST(docx, a_body_written_anew_reads_back_as_written) {
  temp_dir dir;
  const std::string tpl = dir.file("prazno.docx"), out = dir.file("pismo.docx");
  ASSERT_TRUE(platform::docx::write_blank(default_env(), tpl).ok());
  auto doc = document::open(tpl);
  ASSERT_TRUE(doc.ok()) << doc.error().describe();
  // Empties the template's body, so the first line read back is the first paragraph added here.
  // The section properties survive it: sectPr still closes the expected list.
  doc->clear();
  doc->add_paragraph("Škola „Đuro” & <Ćiro>", tahoma(12, true));
  // Control characters the format cannot hold are left out; a tab stays.
  doc->add_paragraph(std::string("a\x01") + "b\tc", tahoma(12, false));
  format centred = tahoma(9, false);
  centred.align = alignment::center;
  // Reads back as 120, since the file holds spacing in twentieths of a point: 6 times 20.
  centred.space_after_pt = 6;
  // One row of two cells, each column 240 points wide, which is 4800 twentieths. The empty first
  // cell must still give a paragraph, and the line breaks and double blanks of the second must
  // stay inside a single one.
  doc->add_table({{"", "Ravnatelj:\n\n_\n/  X  /"}}, 240, centred);
  doc->add_paragraph("", centred);
  ASSERT_TRUE(doc->save(default_env(), out).ok());

  const std::string xml = dir.file("document.xml");
  // The fourth field is the space after, the fifth is 1 for bold, the sixth is the size in
  // half-points: 12 gives 24 and 9 gives 18. Tabs and line breaks come out as escapes, so a
  // paragraph takes one line.
  const std::vector<std::string> want = {
      "p|left|0|0|1|24|Tahoma|Škola „Đuro” & <Ćiro>",
      "p|left|0|0|0|24|Tahoma|ab\\tc",
      "tbl|4800,4800|top=nil,left=nil,bottom=nil,right=nil,insideH=nil,insideV=nil",
      "cp|center|0|120|0|18|Tahoma|",
      "cp|center|0|120|0|18|Tahoma|Ravnatelj:\\n\\n_\\n/  X  /",
      "p|center|0|120|0|18|Tahoma|",
      "sectPr",
  };
  EXPECT_EQ(body_of(out, xml), want);
  // A second, stricter XML reader.
  EXPECT_EQ(testing_support::run({"/usr/bin/xmllint", "--noout", xml}).code, 0);
  // Every other part as the template had it, byte for byte.
  EXPECT_EQ(parts_of(out, "word/document.xml"), parts_of(tpl, "word/document.xml"));

  // What the word processor shows: the text, and a table without a border.
  const std::string text = testing_support::text_of(out, dir.path());
  EXPECT_NE(text.find("Škola „Đuro” & <Ćiro>\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Ravnatelj:"), std::string::npos) << text;
  testing_support::convert(out, dir.path(), "fodt", dir.file("fodt"));
  auto flat = default_env().read_file(dir.file("fodt/pismo.fodt"));
  ASSERT_TRUE(flat.ok());
  EXPECT_NE(flat->find("<table:table "), std::string::npos);
  // Its cells' borders as LibreOffice keeps them: "none", where a drawn
  // border reads "0.5pt solid #000000".
  std::vector<std::string> borders;
  // Matches every attribute whose name begins with fo:border, fo:border-left among them, and takes
  // the value between the next two quotes. Going on from at + 1 avoids finding the same place
  // twice.
  for (size_t at = flat->find("fo:border"); at != std::string::npos;
       at = flat->find("fo:border", at + 1)) {
    const size_t open = flat->find('"', at), close = flat->find('"', open + 1);
    borders.push_back(flat->substr(open + 1, close - open - 1));
  }
  // With no border found the loop below would check nothing and pass, so an empty list has to fail
  // here.
  EXPECT_FALSE(borders.empty());
  for (const std::string& b : borders) EXPECT_EQ(b, "none");
}

TEST(docx, templates_that_are_no_letter_are_refused_and_a_failed_save_changes_nothing) {
  temp_dir dir;
  platform::env& e = default_env();
  auto missing = document::open(dir.file("nema.docx"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), platform::error_kind::not_found);

  ASSERT_TRUE(e.write_file_atomic(dir.file("tekst.docx"), "nije zip").ok());
  // A zip package holding a workbook instead of a letter. It is refused with the same kind as
  // plain text, so neither the extension nor a readable zip is enough for open to accept a file.
  const std::string book = dir.file("knjiga.docx");
  ASSERT_TRUE(platform::xlsx::write_blank(e, book).ok());
  for (const std::string& f : {dir.file("tekst.docx"), book}) {
    SCOPED_TRACE(f);
    auto d = document::open(f);
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().kind(), platform::error_kind::damaged) << d.error().describe();
    EXPECT_NE(d.error().message().find(platform::file_name(f)), std::string::npos);
  }

  const std::string tpl = dir.file("prazno.docx");
  ASSERT_TRUE(platform::docx::write_blank(e, tpl).ok());
  auto before = e.read_file(tpl);
  auto doc = document::open(tpl);
  ASSERT_TRUE(doc.ok());
  doc->add_paragraph("x", tahoma(12, true));
  // The save must not make the missing folders on its way, and its failure must leave doc usable,
  // because the same object is saved again below.
  EXPECT_FALSE(doc->save(e, dir.file("nema/mape/pismo.docx")).ok());
  EXPECT_FALSE(e.exists(dir.file("nema")));
  // Saved over itself, the template is a letter still.
  ASSERT_TRUE(doc->save(e, tpl).ok());
  EXPECT_NE(*e.read_file(tpl), *before);
  auto again = document::open(tpl);
  EXPECT_TRUE(again.ok());
  auto names = e.list(dir.path());
  ASSERT_TRUE(names.ok());
  // Neither the refused save nor the successful one may leave an entry with this ending in the
  // folder.
  for (const auto& n : *names) EXPECT_FALSE(n.name.ends_with(".novi")) << n.name;
}

TEST(xlsx, the_blank_workbook_and_its_cursor_read_back) {
  temp_dir dir;
  platform::env& e = default_env();
  const std::string tpl = dir.file("prazno.xlsx"), out = dir.file("tablica.xlsx");
  ASSERT_TRUE(platform::xlsx::write_blank(e, tpl).ok());
  auto book = platform::xlsx::workbook::open(tpl);
  ASSERT_TRUE(book.ok()) << book.error().describe();
  EXPECT_EQ(book->sheet_count(), 1);
  ASSERT_TRUE(book->set_text(1, "A1", "Škola").ok());
  ASSERT_TRUE(book->select(1, "A4").ok());
  // A reference is column letters followed by the row. The refused one must leave the earlier
  // choice alone: the file read back below still has its cursor at A4.
  EXPECT_FALSE(book->select(1, "4A").ok());
  ASSERT_TRUE(book->save(e, out).ok());
  auto sheets = testing_support::read_back(out, dir.path());
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets.begin()->second, (testing_support::sheet_cells{{"A1", "Škola"}}));
  // The cursor, as a reader of the sheet's XML finds it, in the blank
  // workbook and in one whose sheet has no view yet.
  const std::string other = dir.file("bez_pogleda.xlsx");
  ASSERT_EQ(testing_support::run({"/usr/bin/python3",
                                  std::string(RUZUVIVA_SOURCE_DIR) + "/tools/make_template.py",
                                  other, "--sheets", "1"})
                .code,
            0);
  auto viewless = platform::xlsx::workbook::open(other);
  ASSERT_TRUE(viewless.ok());
  ASSERT_TRUE(viewless->select(1, "C7").ok());
  ASSERT_TRUE(viewless->save(e, other).ok());
  // The first line is the active cell and range of each selection, joined by commas, so a second
  // selection would show. The second line is the order of the sheet's children: the format fixes
  // it, and a view placed after sheetData would break it.
  const struct {
    std::string file, want;
  } cases[] = {
      {out, "A4:A4\nsheetViews sheetData\n"},
      {other, "C7:C7\ndimension sheetViews sheetData\n"},
  };
  for (const auto& c : cases) {
    auto r = testing_support::run(
        {"/usr/bin/python3", "-c",
         "import sys, zipfile, xml.etree.ElementTree as ET\n"
         "M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
         "s = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml'))\n"
         "v = s.find(M + 'sheetViews/' + M + 'sheetView')\n"
         "print(','.join(x.get('activeCell') + ':' + x.get('sqref') for x in v.findall(M + "
         "'selection')))\n"
         "print(' '.join(c.tag[len(M):] for c in s if c.tag[len(M):] in "
         "('dimension', 'sheetViews', 'sheetData')))\n",
         c.file});
    EXPECT_EQ(r.out, c.want) << c.file;
  }
}

}  // namespace

// Bold type, a solid fill and thin lines added to cells: the styles the
// workbook had stay as they were, in their places, and the new ones follow
// them; one new style serves every cell of one style and format; a cell
// formatted twice has both formats; a cell the sheet lacked is made.
TEST(xlsx, formats_are_added_after_the_styles_the_workbook_has) {
  temp_dir dir;
  platform::env& e = default_env();
  const std::string tpl = dir.file("prazno.xlsx"), out = dir.file("tablica.xlsx");
  ASSERT_TRUE(platform::xlsx::write_blank(e, tpl).ok());
  auto book = platform::xlsx::workbook::open(tpl);
  ASSERT_TRUE(book.ok());
  ASSERT_TRUE(book->set_text(1, "A1", "zbroj").ok());
  ASSERT_TRUE(book->set_number(1, "B1", platform::decimal(5)).ok());
  ASSERT_TRUE(book->format(1, "A1:B1", {true, platform::xlsx::palette_grey, false}).ok());
  // A1 and B1 get lines on top of bold and grey, while C1 and the second row get lines alone. The
  // false and the empty string mean no change, not removal: A1 and B1 stay bold and filled.
  ASSERT_TRUE(book->format(1, "A1:C2", {false, "", true}).ok());
  // A range written backwards or cut short is refused and must add no styles; the exact counts
  // expected below would show one.
  EXPECT_FALSE(book->format(1, "B2:A1", {true, "", false}).ok());
  EXPECT_FALSE(book->format(1, "A1:", {true, "", false}).ok());
  ASSERT_TRUE(book->save(e, out).ok());
  // For each style list the script prints whether the template's entries still come first
  // unchanged, how many were added and whether the count attribute matches. Then it follows each
  // cell's style index to its font, fill and borders.
  auto r = testing_support::run(
      {"/usr/bin/python3", "-c",
       "import sys, zipfile, xml.etree.ElementTree as ET\n"
       "M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
       "z = zipfile.ZipFile(sys.argv[1]); o = zipfile.ZipFile(sys.argv[2])\n"
       "st = ET.fromstring(z.read('xl/styles.xml')); old = ET.fromstring(o.read('xl/styles.xml'))\n"
       "for l in ('fonts', 'fills', 'borders', 'cellXfs'):\n"
       "  a = [ET.tostring(x) for x in old.find(M + l)]\n"
       "  b = [ET.tostring(x) for x in st.find(M + l)]\n"
       "  print(l, b[:len(a)] == a, len(b) - len(a), st.find(M + l).get('count') == str(len(b)))\n"
       "xfs = list(st.find(M + 'cellXfs')); fonts = list(st.find(M + 'fonts'))\n"
       "fills = list(st.find(M + 'fills')); borders = list(st.find(M + 'borders'))\n"
       "sh = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))\n"
       "for c in sh.iter(M + 'c'):\n"
       "  x = xfs[int(c.get('s', '0'))]\n"
       "  f = fonts[int(x.get('fontId'))]; p = fills[int(x.get('fillId'))].find(M + "
       "'patternFill')\n"
       "  b = borders[int(x.get('borderId'))]\n"
       "  fg = p.find(M + 'fgColor')\n"
       "  print(c.get('r'), c.get('s'), f.find(M + 'b') is not None, p.get('patternType'),\n"
       "        fg.get('rgb') if fg is not None else '-',\n"
       "        ''.join(s[0] for s in ('left', 'right', 'top', 'bottom') if b.find(M + s) is not "
       "None and b.find(M + s).get('style') == 'thin'))\n",
       out, tpl});
  ASSERT_EQ(r.code, 0) << r.out;
  // The first call adds a bold grey style at index 1, the second adds that style with lines at 2
  // and lines alone at 3. No cell uses 1 any more, yet it stays, so cellXfs grows by three.
  EXPECT_EQ(r.out,
            "fonts True 1 True\n"
            "fills True 1 True\n"
            "borders True 2 True\n"
            "cellXfs True 3 True\n"
            "A1 2 True solid FFC0C0C0 lrtb\n"
            "B1 2 True solid FFC0C0C0 lrtb\n"
            "C1 3 False none - lrtb\n"
            "A2 3 False none - lrtb\n"
            "B2 3 False none - lrtb\n"
            "C2 3 False none - lrtb\n");
  // LibreOffice reads it.
  auto sheets = testing_support::read_back(out, dir.path());
  EXPECT_EQ(sheets.begin()->second, (testing_support::sheet_cells{{"A1", "zbroj"}, {"B1", "5"}}));
}
