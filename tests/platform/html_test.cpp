/*
 * Builds report pages in temporary folders and checks the files that come out, whole or piece by
 * piece. Tests of content hand page_of a callback; it begins a page, runs the callback, finishes
 * and returns the bytes. Tests of failure drive begin and finish themselves, often over an env
 * that can be told to fail, then look at the target file and the number of entries in its folder.
 * A page has to open a table before it writes rows and is finished once; its file changes only
 * when finish, or the commit of a batch, succeeds.
 */
#include "platform/html.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/faulty_env.h"
#include "support/passing_env.h"
#include "support/run.h"
#include "support/temp_dir.h"

using platform::cell_align;
using platform::default_env;
using platform::error_kind;
using platform::html_cell;
using platform::html_options;
using platform::html_page;
using platform::table_rules;
using testing_support::temp_dir;

namespace {

platform::date_time at(int y, int mo, int d, int h, int mi, int s) {
  return {*platform::date::from_ymd(y, mo, d), {h, mi, s, 0}};
}

// A file that cannot be read gives a marker text instead, so a comparison fails and shows it.
std::string read(const std::string& path) {
  return default_env().read_file(path).value_or("<none>");
}

// Counts folders as well as files. Tests compare the number with what they put there, which brings
// a leftover temporary to light; a failed listing counts as 0.
size_t files_in(const std::string& dir) {
  auto l = default_env().list(dir);
  return l.ok() ? l->size() : 0;
}

// The page a few writes make, as bytes.
template <class F>
std::string page_of(F&& body, html_options o = {}) {
  temp_dir dir;
  std::string path = dir.file("izvjestaj.html");
  // The page carries its creation time to the second, so a fixed one is filled in unless the
  // caller gave its own. Without it two pages built by separate calls could not be compared byte
  // for byte.
  if (!o.created) o.created = at(2024, 3, 5, 9, 7, 2);
  auto page = html_page::begin(default_env(), path, o);
  EXPECT_TRUE(page.ok()) << page.error().describe();
  // EXPECT_TRUE does not stop, and the ASSERT macros cannot be used in a function that returns a
  // value, so this return keeps the failed result from being dereferenced below.
  if (!page.ok()) return {};
  body(*page);
  platform::status st = page->finish();
  EXPECT_TRUE(st.ok()) << st.describe();
  return read(path);
}

// The real system's env with a fixed clock.
class fixed_clock_env final : public testing_support::passing_env {
 public:
  explicit fixed_clock_env(platform::date_time t) : t_(t) {}
  platform::date_time now() override { return t_; }

 private:
  platform::date_time t_;
};

}  // namespace

TEST(html, frame_of_every_report) {
  html_options o;
  o.title = "knjiženje";
  std::string page = page_of(
      [](html_page& p) {
        p.heading("Osnovna škola");
        p.open_table();
        p.header_row({"Po.", "naziv"});
        p.row({"1", "Zagreb"});
        p.close_table();
      },
      o);
  // Expected bytes are in windows-1250. The title's literal is split after \x9E because a hex
  // escape takes in every hex digit that follows: the e after it would otherwise become part of
  // the escape.
  const char* lines[] = {
      "<HTML>",
      "<HEAD>",
      "<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1250\">",
      "<TITLE>knji\x9E"
      "enje</TITLE>",
      "<META NAME=\"GENERATOR\" CONTENT=\"RUZUVIVA\">",
      "<META NAME=\"CREATED\" CONTENT=\"05.03.2024 09:07:02\">",
      "<STYLE TYPE=\"text/css\">P.breakhere { page-break-before: always; break-before: page; "
      "margin: 0 } .sitnaslova { font-size: 8pt }</STYLE>",
      "<LINK REL=\"stylesheet\" HREF=\"stil.css\" TYPE=\"text/css\">",
      "</HEAD>",
      "<BODY>",
      "<FONT FACE=\"Verdana, sans-serif\" SIZE=\"3\"><B>Osnovna \x9A"
      "kola</B></FONT>",
      "<BR>",
      "<TABLE WIDTH=\"97%\" BORDER=\"1\" BORDERCOLOR=\"#000000\" CELLPADDING=\"2\" "
      "CELLSPACING=\"0\" FRAME=\"BOX\" RULES=\"ROWS\">",
      "<THEAD>",
      "<TR VALIGN=\"middle\">",
      "<TH ALIGN=\"center\" BGCOLOR=\"#99ccff\"><B>Po.</B></TH>",
      "<TH ALIGN=\"center\" BGCOLOR=\"#99ccff\"><B>naziv</B></TH>",
      "</TR>",
      "</THEAD>",
      "<TBODY>",
      "<TR>",
      "<TD>1</TD>",
      "<TD>Zagreb</TD>",
      "</TR>",
      "</TBODY>",
      "</TABLE>",
      "</BODY>",
      "</HTML>",
  };
  std::string expected;
  // Each line, the last one included, ends in CR LF. The whole page is compared, so a changed
  // order of attributes or one extra line fails.
  for (const char* l : lines) expected += std::string(l) + "\r\n";
  EXPECT_EQ(page, expected);
}

TEST(html, head_without_style_sheet_or_generator_and_clock_from_env) {
  html_options o;
  o.title = "kartice";
  o.style_sheet = false;
  o.generator = false;
  // page_of fills in a creation time, yet with generator off the page has no CREATED either: the
  // one option removes both tags.
  std::string bare = page_of([](html_page&) {}, o);
  EXPECT_EQ(bare.find("stil.css"), std::string::npos);
  EXPECT_EQ(bare.find("GENERATOR"), std::string::npos);
  EXPECT_EQ(bare.find("CREATED"), std::string::npos);
  EXPECT_NE(bare.find("charset=windows-1250"), std::string::npos);

  temp_dir dir;
  // No creation time is passed to this begin, so the page has to ask the env it was given. The
  // date is written day first.
  fixed_clock_env clock(at(2023, 12, 31, 23, 59, 58));
  auto page = html_page::begin(clock, dir.file("a.html"), "verudidiv", table_rules::grid);
  ASSERT_TRUE(page.ok());
  ASSERT_TRUE(page->finish().ok());
  EXPECT_NE(
      read(dir.file("a.html")).find("<META NAME=\"CREATED\" CONTENT=\"31.12.2023 23:59:58\">"),
      std::string::npos);
}

TEST(html, every_text_is_escaped) {
  // Holds all five characters with a meaning in markup or attributes. The apostrophe becomes a
  // numeric reference, the other four become named ones.
  const std::string nasty = "<b>&\"x\"'";
  const std::string safe = "&lt;b&gt;&amp;&quot;x&quot;&#39;";
  struct row {
    const char* name;
    void (*write)(html_page&, const std::string&);
  };
  row rows[] = {
      {"text", [](html_page& p, const std::string& t) { p.text(t); }},
      {"heading", [](html_page& p, const std::string& t) { p.heading(t, 2); }},
      {"heading part", [](html_page& p, const std::string& t) { p.heading_part(t, 2, false); }},
      {"paragraph", [](html_page& p, const std::string& t) { p.paragraph(t); }},
      {"header cell",
       [](html_page& p, const std::string& t) {
         p.open_table();
         p.header_row({t});
       }},
      {"body cell",
       [](html_page& p, const std::string& t) {
         // strong adds an upper-case B tag of its own, so the search for the lower-case one below
         // can only hit text that went through unescaped.
         p.open_table();
         p.row({html_cell(t).strong()});
       }},
      {"amount cell",
       [](html_page& p, const std::string& t) {
         p.open_table();
         p.row({html_cell::amount(t)});
       }},
      {"totals cell",
       [](html_page& p, const std::string& t) {
         p.open_table();
         p.total_row({t});
       }},
      {"heading element", [](html_page& p, const std::string& t) { p.heading_element(2, t); }},
      {"link text and target", [](html_page& p, const std::string& t) { p.link(t, t); }},
      {"markup cell around an escaped text",
       [](html_page& p, const std::string& t) {
         p.open_table();
         html_cell c("<I>" + platform::escape_markup(t) + "</I>");
         // A cell marked as markup is written with its tags as they stand, so the caller must
         // escape outside text before wrapping it.
         c.markup = true;
         p.row({c});
       }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string page = page_of([&](html_page& p) { r.write(p, nasty); });
    // One escaped copy is enough here, while the next line refuses a raw one anywhere in the page;
    // for the link that covers both the target and the text.
    EXPECT_NE(page.find(safe), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
  }
  html_options o;
  o.title = nasty;
  EXPECT_NE(page_of([](html_page&) {}, o).find("<TITLE>" + safe + "</TITLE>"), std::string::npos);
}

TEST(html, texts_are_written_in_windows_1250) {
  struct row {
    const char* utf8;
    std::string bytes;
  };
  // A character the page cannot hold becomes a decimal reference to its code point: the arrow is
  // U+2192, so 8594. A byte that is not valid UTF-8 becomes 65533, the replacement character.
  row rows[] = {
      {"čćđšž", "\xE8\xE6\xF0\x9A\x9E"},
      {"ČĆĐŠŽ", "\xC8\xC6\xD0\x8A\x8E"},
      {"€ 100 – ä", "\x80 100 \x96 \xE4"},
      {"→", "&#8594;"},  // no windows-1250 form: a reference, nothing lost
      {"日本", "&#26085;&#26412;"},
      {"a\x01z", "a&#1;z"},    // a control character
      {"\xC2\x81", "&#129;"},  // a C1 control, though the page has a byte standing in
      {"bad \xFF utf", "bad &#65533; utf"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.utf8);
    EXPECT_EQ(platform::html_escape(r.utf8), r.bytes);
    std::string page = page_of([&](html_page& p) { p.text(r.utf8); });
    EXPECT_NE(page.find("\r\n" + r.bytes + "\r\n"), std::string::npos);
  }
  // Markup this program composes is converted, not escaped.
  std::string page = page_of([](html_page& p) { p.line("<B>Sveukupno:</B> šifra"); });
  EXPECT_NE(page.find("<B>Sveukupno:</B> \x9A"
                      "ifra\r\n"),
            std::string::npos);
}

TEST(html, table_rules_of_korcrte) {
  // Shared by styles 1 to 4, which differ only in BORDER and RULES; style 5 has neither a border
  // colour nor FRAME.
  const std::string framed =
      " BORDERCOLOR=\"#000000\" CELLPADDING=\"2\" CELLSPACING=\"0\" FRAME=\"BOX\"";
  struct row {
    int korcrte;
    std::string tag;
  };
  row rows[] = {
      {1, "<TABLE WIDTH=\"97%\" BORDER=\"1\"" + framed + " RULES=\"ALL\">"},
      {2, "<TABLE WIDTH=\"97%\" BORDER=\"1\"" + framed + " RULES=\"ROWS\">"},
      {3, "<TABLE WIDTH=\"97%\" BORDER=\"1\"" + framed + " RULES=\"COLS\">"},
      {4, "<TABLE WIDTH=\"97%\" BORDER=\"0\"" + framed + " RULES=\"COLS\">"},
      {5, "<TABLE WIDTH=\"97%\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\">"},
      // A value no option has (an odd settings file): the default style.
      {0, "<TABLE WIDTH=\"97%\" BORDER=\"1\"" + framed + " RULES=\"ROWS\">"},
      {6, "<TABLE WIDTH=\"97%\" BORDER=\"1\"" + framed + " RULES=\"ROWS\">"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.korcrte);
    html_options o;
    // 0 and 6 lie just outside the known range of 1 to 5 and must come out as 2 does.
    o.rules = platform::table_rules_of(r.korcrte);
    std::string page = page_of([](html_page& p) { p.open_table(); }, o);
    EXPECT_NE(page.find("\r\n" + r.tag + "\r\n"), std::string::npos) << page;
  }
  // A report that always draws full rules, whatever the setting.
  html_options o;
  o.rules = table_rules::compact;
  EXPECT_NE(page_of([](html_page& p) { p.open_table(table_rules::grid); }, o).find("RULES=\"ALL\""),
            std::string::npos);
  // The grey border of some prints; a colour that is not one is not written.
  EXPECT_EQ(platform::table_tag(table_rules::grid, "#BBBBBB"),
            "<TABLE WIDTH=\"97%\" BORDER=\"1\" BORDERCOLOR=\"#BBBBBB\" CELLPADDING=\"2\" "
            "CELLSPACING=\"0\" FRAME=\"BOX\" RULES=\"ALL\">");
  // Written as given, this text would close the attribute and add an onload of its own. The tag
  // must equal the one made with no colour at all.
  EXPECT_EQ(platform::table_tag(table_rules::grid, "red\" onload=\"x"),
            platform::table_tag(table_rules::grid));
}

TEST(html, cells_shape_and_sections) {
  std::string page = page_of([](html_page& p) {
    p.open_table();
    // The r/b cell spans both header rows, which share one THEAD; the first body row closes it and
    // opens TBODY.
    p.header_row({html_cell("r/b").rows(2), html_cell("ukupno").span(3)});
    p.header_row({"duguje", "potražuje", "saldo"});
    p.row({"1", html_cell::amount("1.234,56"), html_cell("x").aligned(cell_align::center),
           html_cell("razina").on("#FFCC99"), html_cell("boja").on("javascript:")});
    p.total_row({html_cell("Sveukupno:").span(2), html_cell::amount("-1.234,56")});
    html_cell code("<B>100  </B>Plaće");
    code.markup = true;
    p.row({html_cell("1").slanted(), code});
    // finish() closes the table left open.
  });
  const char* in_order[] = {
      "<THEAD>\r\n<TR VALIGN=\"middle\">\r\n",
      "<TH ALIGN=\"center\" ROWSPAN=\"2\" BGCOLOR=\"#99ccff\"><B>r/b</B></TH>",
      "<TH ALIGN=\"center\" COLSPAN=\"3\" BGCOLOR=\"#99ccff\"><B>ukupno</B></TH>",
      "<TH ALIGN=\"center\" BGCOLOR=\"#99ccff\"><B>potra\x9Euje</B></TH>",
      "</THEAD>\r\n<TBODY>\r\n<TR>\r\n<TD>1</TD>",
      "<TD ALIGN=\"right\">1.234,56</TD>",
      "<TD ALIGN=\"center\">x</TD>",
      "<TD BGCOLOR=\"#FFCC99\">razina</TD>",
      "<TD>boja</TD>",
      "<TD COLSPAN=\"2\" BGCOLOR=\"#99ccff\"><B>Sveukupno:</B></TD>",
      "<TD ALIGN=\"right\" BGCOLOR=\"#99ccff\"><B>-1.234,56</B></TD>",
      "<TD><I>1</I></TD>",
      "<TD><B>100  </B>Pla\xE6" "e</TD>",
      "</TBODY>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n",
  };
  size_t pos = 0;
  for (const char* piece : in_order) {
    SCOPED_TRACE(piece);
    size_t at = page.find(piece, pos);
    ASSERT_NE(at, std::string::npos) << page;
    // The search goes on from the start of the piece just found, not from its end, so neighbouring
    // pieces may overlap; what is checked is their order.
    pos = at;
  }
}

TEST(html, cell_texts_a_spreadsheet_would_run_stay_text) {
  const std::string as_text = " STYLE=\"mso-number-format:'\\@'\"";
  struct row {
    const char* name;
    html_cell cell;
    bool marked;
  };
  // A text is marked when its first character after blanks is =, +, - or @. An amount is spared
  // only if it reads as a number, so -1.234,56 and -12,5% pass but -1+2 is marked.
  row rows[] = {
      {"formula", html_cell("=HYPERLINK(\"http://x\")"), true},
      {"plus", html_cell("+385 1 234"), true},
      {"minus", html_cell("- razno"), true},
      {"at", html_cell("@SUM(A1)"), true},
      {"after blanks", html_cell("  =1+1"), true},
      {"plain text", html_cell("Zagreb"), false},
      {"negative amount", html_cell::amount("-1.234,56"), false},
      {"percent", html_cell::amount("-12,5%"), false},
      {"amount that is a formula", html_cell::amount("-1+2"), true},
      {"markup whose text is a formula", [] {
         // Tags are passed over when the first character is looked for, so a formula behind a B
         // tag is found too.
         html_cell c("<B>=1+1</B>");
         c.markup = true;
         return c;
       }(), true},
      {"markup of plain text", [] {
         html_cell c("<B>100</B> Plaće");
         c.markup = true;
         return c;
       }(), false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string page = page_of([&](html_page& p) {
      p.open_table();
      p.row({r.cell});
    });
    EXPECT_EQ(page.find(as_text) != std::string::npos, r.marked) << page;
  }
}

TEST(html, large_report_is_written_whole) {
  temp_dir dir;
  std::string path = dir.file("dnevnik.html");
  auto page = html_page::begin(default_env(), path, "dnevnik", table_rules::rows);
  ASSERT_TRUE(page.ok());
  page->open_table();
  // A row takes at most 88 bytes, so 20000 come to roughly 1.75 million, more than the page writes
  // in one piece. Row count, last number and ending together show that no piece was lost or
  // doubled.
  for (int i = 1; i <= 20000; ++i)
    page->row({std::to_string(i), "Račun za uslugu", html_cell::amount("1.000,00")});
  ASSERT_TRUE(page->finish().ok());
  std::string bytes = read(path);
  EXPECT_GT(bytes.size(), 1000000u);
  size_t rows = 0;
  for (size_t at = bytes.find("<TR>"); at != std::string::npos; at = bytes.find("<TR>", at + 1))
    ++rows;
  EXPECT_EQ(rows, 20000u);
  EXPECT_NE(bytes.find("<TD>20000</TD>"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 18), "</BODY>\r\n</HTML>\r\n");
  EXPECT_EQ(files_in(dir.path()), 1u);
}

TEST(html, unfinished_or_failed_report_leaves_the_previous_one) {
  temp_dir dir;
  std::string path = dir.file("komitenti.html");
  ASSERT_TRUE(default_env().write_file_atomic(path, "PRETHODNI").ok());

  {  // Dropped without finish.
    auto page = html_page::begin(default_env(), path, "komitenti", table_rules::rows);
    ASSERT_TRUE(page.ok());
    page->open_table();
    for (int i = 0; i < 5000; ++i) page->row({"red"});
    EXPECT_EQ(files_in(dir.path()), 2u);  // the temporary beside the old report
  }
  EXPECT_EQ(read(path), "PRETHODNI");
  EXPECT_EQ(files_in(dir.path()), 1u);

  {  // The disk fills up half way.
    testing_support::faulty_env faulty;
    auto page = html_page::begin(faulty, path, "komitenti", table_rules::rows);
    ASSERT_TRUE(page.ok());
    // Armed after begin, so that opening the page cannot be what fails. The 100000 rows of 27
    // bytes make 2.7 million, enough for a second piece to be written before finish.
    faulty.arm_write(2);
    page->open_table();
    // Rows of a few megabytes: the page is written in pieces of a megabyte.
    for (int i = 0; i < 100000; ++i) page->row({"red"});
    // The loop does not look at single rows: an error stays with the page, and finish returns it.
    EXPECT_FALSE(page->error().ok());
    platform::status st = page->finish();
    EXPECT_EQ(st.kind(), error_kind::io);
  }
  EXPECT_EQ(read(path), "PRETHODNI");
  EXPECT_EQ(files_in(dir.path()), 1u);

  {  // The replace itself is refused.
    testing_support::faulty_env faulty;
    // Writing the temporary still works here and only putting it in place of the old file fails,
    // so finish has to report that and the temporary has to go.
    faulty.fail_renames(true);
    auto page = html_page::begin(faulty, path, "komitenti", table_rules::rows);
    ASSERT_TRUE(page.ok());
    page->text("novi");
    EXPECT_FALSE(page->finish().ok());
  }
  EXPECT_EQ(read(path), "PRETHODNI");
  EXPECT_EQ(files_in(dir.path()), 1u);

  {  // A row outside a table is a fault of the report, not a page.
    auto page = html_page::begin(default_env(), path, "komitenti", table_rules::rows);
    ASSERT_TRUE(page.ok());
    page->row({"red"});
    platform::status st = page->finish();
    EXPECT_EQ(st.kind(), error_kind::invalid_input);
    EXPECT_NE(st.message().find("komitenti.html"), std::string::npos);
  }
  EXPECT_EQ(read(path), "PRETHODNI");

  // And a finished one replaces it, leaving nothing else.
  auto page = html_page::begin(default_env(), path, "komitenti", table_rules::rows);
  ASSERT_TRUE(page.ok());
  page->text("novi");
  ASSERT_TRUE(page->finish().ok());
  EXPECT_NE(read(path).find("\r\nnovi\r\n"), std::string::npos);
  EXPECT_EQ(files_in(dir.path()), 1u);
  EXPECT_FALSE(page->finish().ok());  // only once
}

TEST(html, folder_that_cannot_take_the_report) {
  temp_dir dir;
  ASSERT_TRUE(default_env().write_file_atomic(dir.file("datoteka"), "x").ok());
  std::string locked = dir.file("zakljucana");
  ASSERT_TRUE(default_env().make_dirs(locked).ok());
  namespace fs = std::filesystem;
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Someone who may write anyway (root) cannot show this case.
  bool locked_works = !std::ofstream(locked + "/probe").good();

  struct row {
    const char* name;
    std::string path;
  };
  row rows[] = {
      {"missing folder", dir.file("nema/komitenti.html")},
      {"a file where the folder should be", dir.file("datoteka/komitenti.html")},
      {"folder without write access", locked + "/komitenti.html"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // With such an account begin would succeed and the assertion below would fail, so the row is
    // passed over.
    if (r.path.rfind(locked, 0) == 0 && !locked_works) continue;
    auto page = html_page::begin(default_env(), r.path, "komitenti", table_rules::rows);
    ASSERT_FALSE(page.ok());
    EXPECT_NE(page.error().message().find("komitenti.html"), std::string::npos);
  }
  fs::permissions(locked, fs::perms::owner_all);
}

// Pages put in place together replace all their files or none; whatever
// fails, no temporary stays in the folder.
TEST(html, pages_of_a_batch_replace_their_files_together_or_not_at_all) {
  // sync fails when a page is brought to the disk, folder when the files are put in place, and
  // dropped leaves out the commit.
  enum class fault { none, write, sync, folder, dropped };
  struct row {
    const char* name;
    fault f;
    int pages;
  };
  const row rows[] = {
      {"all pages written", fault::none, 5},
      {"more pages than wait for the disk at once", fault::none, 150},
      {"the third page cannot be written", fault::write, 5},
      {"the fourth page does not reach the disk", fault::sync, 5},
      {"a folder holds the last page's name", fault::folder, 5},
      {"the pages are dropped", fault::dropped, 5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    temp_dir dir;
    auto name = [&](int i) { return dir.file("s" + std::to_string(i) + ".html"); };
    // Every target exists beforehand, as an old page or, in the folder case, as a folder in the
    // last place. So a page replaced by mistake shows, and the entry count at the end needs no
    // special case.
    for (int i = 1; i <= r.pages; ++i) {
      if (r.f == fault::folder && i == r.pages) {
        ASSERT_TRUE(default_env().make_dirs(name(i)).ok());
      } else {
        ASSERT_TRUE(default_env().write_file_atomic(name(i), "PRETHODNI").ok());
      }
    }
    testing_support::faulty_env faulty;
    if (r.f == fault::write) faulty.arm_write(3);
    if (r.f == fault::sync) faulty.fail_syncs_of("s4.html");
    platform::status st;
    {
      // The batch lives in its own block so that its destructor has run before the folder is
      // looked at. In the dropped case no commit comes before it, and the temporaries must be gone
      // all the same.
      platform::html_batch batch(faulty);
      for (int i = 1; i <= r.pages && st.ok(); ++i) {
        auto page = html_page::begin(faulty, name(i), "stranica", table_rules::rows);
        ASSERT_TRUE(page.ok());
        page->text("novi " + std::to_string(i));
        st = page->finish(batch);
      }
      // A write error comes out of the page's own finish. A page that fails to reach the disk
      // passes here and is reported by commit only.
      EXPECT_EQ(st.ok(), r.f != fault::write);
      // Even after a page failed, the batch puts none in place.
      if (r.f != fault::dropped) st = batch.commit();
    }
    // In the dropped case commit never runs, so st still holds the success of the last finish.
    EXPECT_EQ(st.ok(), r.f == fault::none || r.f == fault::dropped) << st.describe();
    if (r.f == fault::folder) {
      EXPECT_NE(st.message().find("mapa"), std::string::npos) << st.message();
      EXPECT_TRUE(default_env().is_dir(name(r.pages)));
    }
    if (r.f == fault::write || r.f == fault::sync) {
      EXPECT_EQ(st.kind(), error_kind::io);
    }
    for (int i = 1; i <= r.pages; ++i) {
      if (r.f == fault::folder && i == r.pages) continue;
      if (r.f == fault::none) {
        EXPECT_NE(read(name(i)).find("\r\nnovi " + std::to_string(i) + "\r\n"),
                  std::string::npos)
            << i;
      } else {
        // This goes for the pages before the failing one too: with the fourth page's sync refused,
        // s1 to s3 must keep their old text.
        EXPECT_EQ(read(name(i)), "PRETHODNI") << i;
      }
    }
    EXPECT_EQ(files_in(dir.path()), static_cast<size_t>(r.pages));
  }

  // A page finished into a batch already put in place is refused and
  // leaves nothing behind.
  temp_dir dir;
  platform::html_batch batch(default_env());
  ASSERT_TRUE(batch.commit().ok());
  auto page = html_page::begin(default_env(), dir.file("kasno.html"), "kasno", table_rules::rows);
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page->finish(batch).kind(), error_kind::invalid_input);
  EXPECT_EQ(files_in(dir.path()), 0u);
}

TEST(html, moved_page_keeps_writing) {
  temp_dir dir;
  std::string path = dir.file("a.html");
  auto begun = html_page::begin(default_env(), path, "a", table_rules::rows);
  ASSERT_TRUE(begun.ok());
  html_page page = std::move(*begun);
  page.text("jedan");
  // Moved once more after the first line was written. Both lines in one file show that the text
  // taken in so far and the open file go along with the object.
  html_page other = std::move(page);
  other.text("dva");
  ASSERT_TRUE(other.finish().ok());
  EXPECT_NE(read(path).find("jedan\r\ndva\r\n"), std::string::npos);
  EXPECT_EQ(files_in(dir.path()), 1u);
}

// The page through a real reader: Python's own HTML parser, on the bytes
// decoded strictly as windows-1250, must give back every text as it was given
// and the table as it was built.
TEST(html, a_browser_style_parser_reads_back_the_texts) {
  // Prints one line for each tag of interest and each text. Attributes are sorted and names come
  // in lower case, so the expected lines do not depend on how the page orders them. Decoding stops
  // on a byte windows-1250 does not define, which makes the script exit with an error.
  static const char* reader = R"(
import sys, html.parser
class P(html.parser.HTMLParser):
    def handle_starttag(self, tag, attrs):
        if tag in ('meta', 'table', 'th', 'td', 'p'):
            out('@' + tag + ' ' + ' '.join(k + '=' + (v or '') for k, v in sorted(attrs)))
    def handle_data(self, data):
        if data.strip():
            out('text ' + data.strip())
def out(line):
    sys.stdout.buffer.write((line + '\n').encode('utf-8'))
p = P(convert_charrefs=True)
p.feed(open(sys.argv[1], 'rb').read().decode('cp1250'))
p.close()
)";
  temp_dir dir;
  std::string path = dir.file("kartica.html");
  html_options o;
  o.title = "Račun <&> 'x'";
  o.created = at(2023, 12, 31, 23, 59, 58);
  o.rules = table_rules::grid;
  auto page = html_page::begin(default_env(), path, o);
  ASSERT_TRUE(page.ok());
  page->heading("Škola \"Ćiril\" & Metod → 日");
  page->open_table();
  page->header_row({"šifra", "potražuje"});
  page->row({"<b>&\"x\"'", html_cell::amount("-1.234,56")});
  page->row({"=2+3", "€ – đ"});
  page->total_row({"Sveukupno:", html_cell::amount("0,00")});
  page->close_table();
  page->page_break();
  ASSERT_TRUE(page->finish().ok());

  auto r = testing_support::run({testing_support::debian_python(), "-c", reader, path});
  ASSERT_EQ(r.code, 0) << "the reader could not read the page";
  const char* expected[] = {
      "@meta content=text/html; charset=windows-1250 http-equiv=CONTENT-TYPE",
      "text Račun <&> 'x'",
      "@meta content=RUZUVIVA name=GENERATOR",
      "@meta content=31.12.2023 23:59:58 name=CREATED",
      "text Škola \"Ćiril\" & Metod → 日",
      "@table border=1 bordercolor=#000000 cellpadding=2 cellspacing=0 frame=BOX rules=ALL "
      "width=97%",
      "@th align=center bgcolor=#99ccff",
      "text šifra",
      "text potražuje",
      "@td ",
      "text <b>&\"x\"'",
      "@td align=right",
      "text -1.234,56",
      "@td style=mso-number-format:'\\@'",
      "text =2+3",
      "text € – đ",
      "@td bgcolor=#99ccff",
      "text Sveukupno:",
      "@td align=right bgcolor=#99ccff",
      "text 0,00",
      "@p class=breakhere",
  };
  size_t pos = 0;
  for (const char* line : expected) {
    SCOPED_TRACE(line);
    // The line break is part of the search, so an expected line cannot match the mere beginning of
    // a longer one.
    size_t at = r.out.find(std::string(line) + "\n", pos);
    ASSERT_NE(at, std::string::npos) << r.out;
    pos = at;
  }
}

TEST(html, a_name_made_of_outside_text_stays_a_plain_file_name) {
  // Dots, slashes, blanks and letters outside ASCII become _, one for each character and not for
  // each byte: Čć has four bytes in UTF-8 and gives two. An empty text gives _ too, so there is
  // still a name.
  struct {
    const char *text, *name;
  } cases[] = {
      {"4001", "4001"},
      {"../x", "___x"},
      {"/etc/passwd", "_etc_passwd"},
      {"a b\\c", "a_b_c"},
      {"Čć-_9", "__-_9"},
      {".", "_"},
      {"", "_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::safe_file_name(c.text), c.name);
  }
}

TEST(html, a_row_written_cell_by_cell_and_stored_texts_are_what_row_writes) {
  const auto& cp = platform::codepage::cp1250();
  // Every byte a table can hold (the undefined ones and the controls among
  // them), markup characters, Croatian letters and what a spreadsheet would
  // take for a formula.
  std::string every_byte;
  // An int counter, since a char could not reach 256 and end the loop. Byte 0 is left out.
  for (int b = 1; b < 256; ++b) every_byte += static_cast<char>(b);
  const std::vector<std::string> stored = {
      every_byte, *cp.from_utf8("Čćžšđ & <b>\"x\"</b> 'y'\ttab"), "  =1+2", "-5", "@x", "", "   "};
  struct written {
    std::string text;
    cell_align align;
    bool number;
  };
  const std::vector<written> plain = {{"1.234,56", cell_align::right, true},
                                      {"-1.234,56", cell_align::right, true},
                                      {"-1+2", cell_align::right, true},
                                      {"Š & ž", cell_align::center, false},
                                      {"=SUM(A1)", cell_align::left, false}};
  const std::string by_rows = page_of([&](html_page& p) {
    p.open_table();
    for (const auto& s : stored) {
      std::vector<html_cell> cells{html_cell(cp.to_utf8(s)),
                                   html_cell(cp.to_utf8(s)).aligned(cell_align::center)};
      for (const auto& w : plain) {
        // The number flag corresponds to html_cell::amount, so -1+2 must be marked as text both
        // ways although it is flagged as a number.
        html_cell c = w.number ? html_cell::amount(w.text) : html_cell(w.text);
        cells.push_back(std::move(c.aligned(w.align)));
      }
      p.row(cells);
    }
  });
  const std::string by_cells = page_of([&](html_page& p) {
    p.open_table();
    for (const auto& s : stored) {
      p.begin_row();
      // Takes the bytes as stored, with their code page, and must arrive at what row makes of the
      // UTF-8 text, undefined bytes included.
      p.stored_cell(s, cp);
      p.stored_cell(s, cp, cell_align::center);
      for (const auto& w : plain) p.cell(w.text, w.align, w.number);
      p.end_row();
    }
  });
  EXPECT_EQ(by_cells, by_rows);
  EXPECT_NE(by_rows.find("&#129;"), std::string::npos);  // an undefined byte, kept
  EXPECT_NE(by_rows.find("mso-number-format"), std::string::npos);

  // A table of another code page goes through UTF-8 to the same page.
  const auto& dos = platform::codepage::get(852);
  const std::string text = "Čćžšđ & x";
  EXPECT_EQ(page_of([&](html_page& p) {
              p.open_table();
              p.begin_row();
              // The letter č is byte 9F in this page and E8 in windows-1250, so bytes copied
              // straight through would not match.
              p.stored_cell(*dos.from_utf8(text), dos);
              p.end_row();
            }),
            page_of([&](html_page& p) {
              p.open_table();
              p.row({html_cell(text)});
            }));
}

// Parts written apart and put in the page in order give the bytes of the
// page written straight, also when a part goes on inside a table another
// part opened; a part's error is the page's.
TEST(html, parts_put_in_order_are_the_page_written_straight) {
  // Writes the rows from the first number up to but not including the second, so the ranges of
  // neighbouring parts meet without overlap.
  auto rows = [](html_page& p, int from, int to) {
    for (int i = from; i < to; ++i) p.row({html_cell(std::to_string(i)), html_cell::amount("-1,00")});
  };
  html_options o;
  o.rules = table_rules::grid;
  const std::string straight = page_of(
      [&](html_page& p) {
        p.heading("Račun 1");
        p.open_table();
        p.header_row({"a", "b"});
        rows(p, 0, 7);
        p.total_row({"=", "x"});
        p.close_table();
        p.text("kraj");
      },
      o);
  const std::string in_parts = page_of(
      [&](html_page& p) {
        html_page first = p.part();
        first.heading("Račun 1");
        first.open_table();
        first.header_row({"a", "b"});
        rows(first, 0, 3);
        // true starts the part as if a table were already open; without it row would be an error,
        // as the part at the end of this test shows.
        html_page middle = p.part(true);
        rows(middle, 3, 6);
        html_page last = p.part(true);
        rows(last, 6, 7);
        last.total_row({"=", "x"});
        // Closes a table the first part opened. The page has to take over that state on append, so
        // that the text after the parts stands outside the table.
        last.close_table();
        p.append(std::move(first));
        p.append(std::move(middle));
        p.append(std::move(last));
        p.text("kraj");
      },
      o);
  EXPECT_EQ(in_parts, straight);

  // A part larger than the page keeps in memory goes to the file whole.
  const std::string big = page_of([&](html_page& p) {
    html_page part = p.part();
    part.open_table();
    // At 55 bytes or more a row this passes two million bytes, well over the megabyte checked
    // below.
    rows(part, 0, 40000);
    part.close_table();
    p.append(std::move(part));
  });
  const std::string big_straight = page_of([&](html_page& p) {
    p.open_table();
    rows(p, 0, 40000);
    p.close_table();
  });
  EXPECT_GT(big.size(), size_t{1024 * 1024});
  EXPECT_EQ(big, big_straight);

  temp_dir dir;
  auto page = html_page::begin(default_env(), dir.file("izvjestaj.html"), html_options{});
  ASSERT_TRUE(page.ok());
  html_page wrong = page->part();
  wrong.row({"1"});  // outside a table
  // The part has its error already, but it is the finish of the page it was appended to that must
  // fail, and no file may appear.
  page->append(std::move(wrong));
  EXPECT_FALSE(page->finish().ok());
  EXPECT_FALSE(std::filesystem::exists(dir.file("izvjestaj.html")));
}
