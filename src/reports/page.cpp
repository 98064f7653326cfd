/*
 * Turns report figures and texts into the rows of an HTML table. Cells are built as plain values,
 * may be given a row style, and become markup only when a report_table writes them to the page, so
 * a cell's text is kept unescaped until then. Head rows must be written before body rows, since
 * the first body row ends the head section.
 */
#include "reports/page.h"

#include "app/texts.h"

namespace reports {

using platform::cell_align;

namespace {

// Leading blanks are skipped, so "  =A1" counts; an empty or blank text does not. A negative
// amount such as "-0,25" counts too, which is why markup() asks for the number flag first.
bool formula_like(std::string_view t) {
  size_t i = t.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos) return false;
  char c = t[i];
  return c == '=' || c == '+' || c == '-' || c == '@';
}

// The value goes into an attribute unescaped, so only '#' and six hex digits pass. An empty string
// fails, and the caller then leaves the attribute out.
bool colour(std::string_view s) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (char c : s.substr(1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string markup(const cell& c, bool head) {
  std::string s = head ? "<TH" : "<TD";
  // A head cell ignores its own alignment and background. Left alignment writes no attribute.
  cell_align align = head ? cell_align::center : c.align;
  if (align == cell_align::center) s += " ALIGN=\"center\"";
  if (align == cell_align::right) s += " ALIGN=\"right\"";
  if (c.colspan > 1) s += " COLSPAN=\"" + std::to_string(c.colspan) + "\"";
  if (c.rowspan > 1) s += " ROWSPAN=\"" + std::to_string(c.rowspan) + "\"";
  std::string bg = head ? std::string(head_colour) : c.background;
  if (colour(bg)) s += " BGCOLOR=\"" + bg + "\"";
  if (!c.number && formula_like(c.text)) s += " STYLE=\"mso-number-format:'\\@'\"";
  s += '>';
  std::string inner = platform::escape_markup(c.text);
  // Breaks go in after the escaping, which would otherwise turn the tags into visible text: "a\nb"
  // becomes "a<BR>b".
  if (c.line_breaks)
    for (size_t at = inner.find('\n'); at != std::string::npos; at = inner.find('\n', at))
      inner.replace(at, 1, "<BR>");
  if (c.italic) inner = "<I>" + inner + "</I>";
  if (c.bold || head) inner = "<B>" + inner + "</B>";
  if (colour(c.font)) inner = "<FONT COLOR=\"" + c.font + "\">" + inner + "</FONT>";
  s += inner;
  s += head ? "</TH>" : "</TD>";
  return s;
}

}  // namespace

int whole_setting(const platform::decimal& v, int fallback) {
  auto n = v.to_int64();
  // The limits are inclusive, 1000000 is kept and 1000001 gives the fallback, so the cast to int
  // cannot lose digits.
  if (!n || *n < -1000000 || *n > 1000000) return fallback;
  return static_cast<int>(*n);
}

std::string amount_text(const platform::decimal& v) { return app::zarez(v); }

platform::date open_start() { return *platform::date::from_ymd(1001, 1, 1); }
platform::date open_end() { return *platform::date::from_ymd(9009, 12, 31); }

std::string date_text(platform::date d) {
  if (d == open_start() || d == open_end()) return {};
  return app::datum_ispisa(d);
}

cell text_cell(std::string text) {
  cell c;
  c.text = std::move(text);
  return c;
}

cell amount_cell(const platform::decimal& v) {
  cell c;
  c.text = amount_text(v);
  c.align = cell_align::right;
  c.number = true;
  return c;
}

cell count_cell(int64_t n) {
  cell c;
  c.text = std::to_string(n);
  c.align = cell_align::center;
  c.number = true;
  return c;
}

cell empty_cell() { return cell{}; }

// Columns must stay in step with figure_head(), called with the same `count`: five cells, or six
// with the count.
std::vector<cell> figure_cells(std::string code, std::string name, const figures& f, bool count) {
  std::vector<cell> c{text_cell(std::move(code)), text_cell(std::move(name)), amount_cell(f.sumad),
                      amount_cell(f.sumap), amount_cell(f.saldo())};
  if (count) c.push_back(count_cell(f.brost));
  return c;
}

std::vector<cell> figure_head(const char* first, bool count) {
  std::vector<cell> c{text_cell(first), text_cell("naziv"), text_cell("duguje"),
                      text_cell("potražuje"), text_cell("saldo")};
  if (count) c.push_back(text_cell("stavki"));
  return c;
}

// The background is replaced even by an empty one, while bold and italic are only added and a cell
// keeps its font colour when the style names none.
std::vector<cell> styled(std::vector<cell> cells, const row_style& style) {
  for (cell& c : cells) {
    c.background = style.background;
    c.bold = c.bold || style.bold;
    c.italic = c.italic || style.italic;
    if (!style.font.empty()) c.font = style.font;
  }
  return cells;
}

report_table::report_table(platform::html_page& page, int korcrte) : page_(page) {
  page_.line(platform::table_tag(platform::table_rules_of(korcrte)));
}

// Writes the closing tags if close() has not run, so the page must outlive the table.
report_table::~report_table() { close(); }

void report_table::head(const std::vector<cell>& cells) {
  if (!open_) return;
  if (!in_head_) {
    page_.line("<THEAD>");
    in_head_ = true;
  }
  page_.line("<TR VALIGN=\"middle\">");
  for (const cell& c : cells) page_.line(markup(c, true));
  page_.line("</TR>");
}

void report_table::row(const std::vector<cell>& cells) {
  if (!open_) return;
  if (!in_body_) {
    if (in_head_) page_.line("</THEAD>");
    // Cleared so that close() does not end the head section a second time.
    in_head_ = false;
    page_.line("<TBODY>");
    in_body_ = true;
  }
  page_.line("<TR>");
  for (const cell& c : cells) page_.line(markup(c, false));
  page_.line("</TR>");
}

void report_table::close() {
  if (!open_) return;
  if (in_head_) page_.line("</THEAD>");
  if (in_body_) page_.line("</TBODY>");
  page_.line("</TABLE>");
  open_ = false;
}

void heading3(platform::html_page& page, const std::vector<std::string>& lines,
              bool break_after_each) {
  page.line("<H3>");
  for (size_t i = 0; i < lines.size(); ++i) {
    page.line(platform::escape_markup(lines[i]));
    // Three lines give two breaks, or three with `break_after_each`.
    if (break_after_each || i + 1 < lines.size()) page.line("<BR>");
  }
  page.line("</H3>");
}

void undated_note(platform::html_page& page, const figures& bez_datuma) {
  // Tested by count, not amount: postings that sum to zero are still reported.
  if (bez_datuma.brost == 0) return;
  page.paragraph(
      app::izostavljeno_bez_datuma(bez_datuma.brost, bez_datuma.sumad, bez_datuma.sumap));
}

}  // namespace reports
