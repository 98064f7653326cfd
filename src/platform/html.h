// The HTML page every report writes.
//
// A report is a page in windows-1250 with a fixed head (content type, title,
// the GENERATOR and CREATED tags, the link to "stil.css"), heading lines in
// bold Verdana, and tables opened in one of the five rule styles the user
// picks with `korcrte`. `html_page` writes that frame, so a report only says
// what goes into it.
//
// Everything given as text is UTF-8 and is escaped for HTML; a character that
// windows-1250 lacks is written as a numeric character reference, so nothing
// is lost. A table cell whose text starts with '=', '+', '-' or '@' is marked
// as text for a spreadsheet that opens the page, so it is never taken for a
// formula; amount cells (html_cell::amount) stay numbers.
//
// The page is written into a new temporary file beside the report's file and
// replaces it only when finish() succeeds: a report that fails half way, or a
// page dropped without finish(), leaves the previous report as it was and no
// temporary file behind. docs/formats/html-reports.md shows the markup.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/env.h"
#include "platform/status.h"

namespace platform {

// The table rules of `korcrte`: 1 "mreža", 2 "vodoravne crte", 3 "okomite
// crte", 4 "bez crta", 5 "stisnuto".
enum class table_rules { grid = 1, rows = 2, cols = 3, none = 4, compact = 5 };

// The style for a `korcrte` value; anything outside 1..5 (a settings file
// from elsewhere) is the default, 2 "vodoravne crte".
table_rules table_rules_of(int korcrte);

// Bytes of the opening TABLE tag for a style, without the line end.
std::string table_tag(table_rules rules, std::string_view border_color = "#000000");

// Escapes UTF-8 text for HTML and converts it to windows-1250: & < > " ' as
// entities, characters without a windows-1250 form (and control characters
// other than tab and line ends) as &#NNNN;. Malformed UTF-8 gives &#65533;.
std::string html_escape(std::string_view utf8);
// The same entities in a text that stays UTF-8, for markup composed around
// it and written through html_page::line or an html_cell of markup.
std::string escape_markup(std::string_view utf8);
// Markup (UTF-8, composed by this program) in the Verdana face of `size`,
// 1 the smallest: <FONT FACE=…>markup</FONT>.
std::string font_markup(int size, std::string_view markup);

enum class cell_align { left, center, right };

struct html_cell;

// The markup of a cell that one text does not fill: texts, some in bold, on
// lines of their own, or a table without rules inside the cell. Texts are
// UTF-8 and escaped here; the cell built from it is a markup cell.
//   html_cell(html_fragment().text("0100", true).line_break().text("0200"))
class html_fragment {
 public:
  html_fragment& text(std::string_view utf8, bool bold = false);
  html_fragment& line_break();
  // A table without rules, `width` wide ("97%", "100%"), one row of cells
  // per entry, each cell shaped as in the page's tables.
  html_fragment& table(const std::vector<std::vector<html_cell>>& rows, std::string_view width);

  // The markup, UTF-8.
  const std::string& markup() const { return markup_; }

 private:
  std::string markup_;
};

// One table cell. Built from a text, then shaped:
//   html_cell("ukupno").span(3), html_cell::amount(zarez(x)).strong()
struct html_cell {
  std::string text;  // UTF-8
  cell_align align = cell_align::left;
  int colspan = 1;
  int rowspan = 1;
  bool bold = false;
  bool italic = false;
  // The text is markup this program composed (texts in it escaped with
  // escape_markup): written as it is, not escaped.
  bool markup = false;
  // The text is a number our formatter wrote ("-1.234,56"); a spreadsheet may
  // read it as a number. Other texts are kept as text there.
  bool number = false;
  std::string background;  // "#rrggbb", or empty for none

  html_cell() = default;
  html_cell(std::string utf8) : text(std::move(utf8)) {}
  html_cell(std::string_view utf8) : text(utf8) {}
  html_cell(const char* utf8) : text(utf8) {}
  html_cell(const html_fragment& f) : text(f.markup()), markup(true) {}

  // A right-aligned amount or count, already formatted.
  static html_cell amount(std::string formatted);

  html_cell& span(int columns) & { return colspan = columns, *this; }
  html_cell&& span(int columns) && { return std::move(span(columns)); }
  html_cell& rows(int n) & { return rowspan = n, *this; }
  html_cell&& rows(int n) && { return std::move(rows(n)); }
  html_cell& strong() & { return bold = true, *this; }
  html_cell&& strong() && { return std::move(strong()); }
  html_cell& slanted() & { return italic = true, *this; }
  html_cell&& slanted() && { return std::move(slanted()); }
  html_cell& aligned(cell_align a) & { return align = a, *this; }
  html_cell&& aligned(cell_align a) && { return std::move(aligned(a)); }
  html_cell& on(std::string color) & { return background = std::move(color), *this; }
  html_cell&& on(std::string color) && { return std::move(on(std::move(color))); }
};

// The background of table heads and totals rows.
inline constexpr std::string_view html_header_color = "#99ccff";

struct html_options {
  std::string title;  // UTF-8, the TITLE of the head
  table_rules rules = table_rules::rows;
  // The border colour of the rule styles 1 to 4; a few prints use "#BBBBBB".
  std::string border_color = "#000000";
  bool style_sheet = true;  // the link to "stil.css"
  bool generator = true;    // the GENERATOR and CREATED tags
  // The body's language, written with the direction "LTR" ("hr-HR" for
  // letters); none when empty.
  std::string language;
  // Time in the CREATED tag; the env's clock when not given.
  std::optional<date_time> created;
};

class html_batch;

class html_page {
 public:
  // Starts the page that will become `path`: creates the temporary file
  // beside it and writes the head and "<BODY>". Errors of the folder (missing,
  // not writable) come back here, before the report computes anything.
  static result<html_page> begin(env& e, const std::string& path, const html_options& options);
  static result<html_page> begin(env& e, const std::string& path, std::string_view title,
                                 table_rules rules);

  html_page(html_page&& other) noexcept;
  html_page& operator=(html_page&& other) noexcept;
  html_page(const html_page&) = delete;
  html_page& operator=(const html_page&) = delete;
  // Without a successful finish(): removes the temporary file; the previous
  // report stays.
  ~html_page();

  // Writing never fails on the spot: the first error (a full disk, a table
  // row outside a table) is kept, later writes are dropped, and finish()
  // returns it.

  // A line of markup as given (UTF-8, converted, not escaped). Only for
  // markup this program composes; never put a user's text in it.
  void line(std::string_view raw_html);
  // Escaped text on a line of its own.
  void text(std::string_view utf8);
  // A bold Verdana line of `size` (3 for names and titles, 2 for smaller
  // lines) followed by a line break.
  void heading(std::string_view utf8, int size = 3);
  // The same without the line break, for headings built of pieces.
  void heading_part(std::string_view utf8, int size = 3, bool bold = true);
  void line_break();
  void paragraph(std::string_view utf8);
  // An item of a bulleted list the caller opens and closes with line("<UL>")
  // and line("</UL>").
  void list_item(std::string_view utf8);
  // A heading element of `level` (1 to 6): <H2>text</H2>.
  void heading_element(int level, std::string_view utf8);
  // A link to `target` (a page beside this one) with the text: <A HREF=…>.
  void link(std::string_view target, std::string_view utf8);
  // A paragraph of class "breakhere": the style sheet starts a new page there.
  void page_break();

  // Opens a table in the page's rule style, or in another one for the tables
  // a report always draws one way.
  void open_table();
  void open_table(table_rules rules);
  // A row of the table head: cells on "#99ccff", bold and centred.
  void header_row(const std::vector<html_cell>& cells);
  // A body row: the cells as they are shaped.
  void row(const std::vector<html_cell>& cells);
  // A totals row: cells on "#99ccff" and bold.
  void total_row(const std::vector<html_cell>& cells);
  void close_table();

  // A body row written cell by cell straight into the page, for tables of
  // very many rows (a journal's million postings): the markup and the rules
  // of row(), without building the cells first. Between begin_row() and
  // end_row() only cells.
  void begin_row();
  // The cell of html_cell(utf8).aligned(align), or with `number` of
  // html_cell::amount(utf8).
  void cell(std::string_view utf8, cell_align align = cell_align::left, bool number = false);
  // A text as a table stores it, in the table's code page: the same cell as
  // cell() of that text in UTF-8, for windows-1250 without converting it
  // there and back.
  void stored_cell(std::string_view bytes, const codepage& page,
                   cell_align align = cell_align::left);
  void end_row();

  // Closes an open table, ends the page, and puts it in place of the
  // report's file. The first error of the writing, or of the replace, comes
  // back; then the previous report is untouched and the temporary removed.
  [[nodiscard]] status finish();
  // The same for a page of several that are put in place together: the
  // page is ended and handed to `batch`, which puts it in place with the
  // others in commit(), in the order of their `place` (pages of one place
  // in the order they were finished, pages without one after the others).
  // An error of the writing comes back here, and the batch then replaces
  // none of its pages.
  [[nodiscard]] status finish(html_batch& batch, size_t place = SIZE_MAX);

  // A part of this page that several threads can write at once, each its
  // own: it has no file and keeps what is written, in the page's table
  // rules, until append() puts it in the page. With `table_body` the part
  // continues the body of a table an earlier part opened (rows, the totals
  // row, close_table()); otherwise it starts outside any table.
  html_page part(bool table_body = false) const;
  // Puts the bytes of `part` in the page where the page stands; an error
  // of the part becomes the page's.
  void append(html_page&& part);

  // The first error so far (success while all is well).
  const status& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  enum class section { none, head, body };

  html_page() = default;

  html_page(env& e, std::string path, std::string tmp, std::unique_ptr<file> f, table_rules rules,
            std::string border_color);

  // Whether this page still takes writes: a file not finished, or a part.
  bool open() const { return file_ || in_memory_; }
  void write_line(std::string_view cp1250_line);
  void write_cells(const std::vector<html_cell>& cells, bool header, bool total);
  void open_cell(bool header, bool bold, bool italic, cell_align align, int colspan, int rowspan,
                 std::string_view background, bool as_text);
  void close_cell(bool header, bool bold, bool italic);
  void enter_body();
  void fail(status s);
  void flush();
  // Ends the page's markup and writes out what it holds; a page finished
  // before is refused.
  status end_body();
  // Hands what was written since the last time to the disk once there is
  // enough of it: finish() then waits only for the tail of a long page.
  void write_behind();
  void discard();

  env* env_ = nullptr;
  std::string path_;
  std::string tmp_;
  std::unique_ptr<file> file_;
  table_rules rules_ = table_rules::rows;
  std::string border_color_;
  std::string buffer_;
  uint64_t written_ = 0;
  uint64_t behind_ = 0;  // written up to here already on its way to the disk
  bool in_table_ = false;
  bool in_memory_ = false;  // a part: no file, nothing flushed
  section section_ = section::none;
  status error_;
};

// The pages of one print that replace their files together. A page
// finished into the batch is on its way to the disk at once and is made
// durable on a few threads of the batch while the next pages are written;
// commit() waits until every page is on the disk and only then puts them in
// place of their files, in the order of their places. When any page
// fails, no page is replaced and commit() returns the first failure in that
// order. A batch dropped without commit() replaces none either; no
// temporary file stays behind in any case.
class html_batch {
 public:
  // Up to `threads` threads wait for the disk, started with the first page.
  explicit html_batch(env& e, size_t threads = 4);
  html_batch(const html_batch&) = delete;
  html_batch& operator=(const html_batch&) = delete;
  ~html_batch();

  // A page name a folder holds is found before any page is replaced. Only
  // a rename the system refuses after that (it is checked, not reserved)
  // leaves the pages before it in place.
  [[nodiscard]] status commit();

 private:
  friend class html_page;
  struct entry {
    std::string path, tmp;
    std::unique_ptr<file> f;
    status st;
    size_t place = 0;
  };

  // Takes the finished temporary `tmp` of `path` and its file; waits while
  // many pages are still on their way to the disk. Takes nothing (false)
  // once the batch is put in place.
  bool add(const std::string& path, const std::string& tmp, std::unique_ptr<file>& f,
           size_t place);
  // A page that failed before it was handed over.
  void fail(status s);
  void serve();
  void stop();
  void discard();

  env& env_;
  size_t threads_;
  std::vector<std::thread> helpers_;
  std::mutex m_;
  std::condition_variable work_, done_;
  std::deque<entry> entries_;  // in the order the pages were handed over
  size_t next_ = 0;            // entries_[next_..] wait for a thread
  size_t pending_ = 0;         // handed over, not yet on the disk
  bool stop_ = false;
  bool committed_ = false;
  status failure_;
};

}  // namespace platform
