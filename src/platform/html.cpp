/*
 * Writes report pages in windows-1250 HTML, from UTF-8 text or straight from stored windows-1250
 * bytes. An html_page collects lines in buffer_, sends them in large pieces to a temporary file,
 * and gets its real name only in finish(). The first error is kept in error_; later writes do
 * nothing and finish() reports it, so callers need not check each call. Table calls follow
 * in_table_ and section_, which decide when head and body tags are written. part() and append()
 * let pieces be built in memory and joined in order. An html_batch takes finished pages, syncs
 * them on helper threads and renames them together in commit().
 */
#include "platform/html.h"

#include <algorithm>
#include <array>
#include <random>
#include <system_error>
#include <utility>

#include "platform/codepage.h"

namespace platform {

namespace {

// Lines end as the files of a Windows program do; browsers, word processors
// and spreadsheets read either.
constexpr std::string_view eol = "\r\n";
// A report of a million rows is written in large pieces.
constexpr size_t flush_at = 1024 * 1024;

// Code point -> windows-1250 byte for the upper half of the page, sorted.
// The C1 controls that stand in for the page's undefined bytes are left out:
// in a page they are written as references like every other control.
class cp1250_encoder {
 public:
  // Asks the code page for each upper byte's character and stores the pair turned round, so that
  // byte 0xE8 ends up under U+010D, "č".
  cp1250_encoder() {
    const codepage& cp = codepage::cp1250();
    for (int b = 0x80; b <= 0xFF; ++b) {
      char32_t c = cp.code_point(static_cast<char>(b));
      if (c >= 0x80 && c <= 0x9F) continue;
      map_[n_++] = {c, static_cast<uint8_t>(b)};
    }
    // Only the first n_ places are filled; sorting the whole array would bring the empty pairs to
    // the front and break the search.
    std::sort(map_.begin(), map_.begin() + n_);
  }

  // The byte, or -1.
  int byte_of(char32_t c) const {
    // Pairs compare by code point first. The 0 is lower than any stored byte, so the search lands
    // on the pair of `c` itself if there is one.
    auto end = map_.begin() + n_;
    auto it = std::lower_bound(map_.begin(), end, std::pair<char32_t, uint8_t>{c, 0});
    return it != end && it->first == c ? it->second : -1;
  }

 private:
  std::array<std::pair<char32_t, uint8_t>, 128> map_{};
  size_t n_ = 0;
};

// One table for the program, built at first use and only read afterwards.
const cp1250_encoder& encoder() {
  static const cp1250_encoder e;
  return e;
}

// Writes a decimal reference in plain ASCII, so a character outside the page's code page still
// shows: U+03B1 becomes "&#945;".
void append_reference(std::string& out, char32_t c) {
  out += "&#";
  out += std::to_string(static_cast<uint32_t>(c));
  out += ';';
}

// UTF-8 -> windows-1250 appended to `out`; `escape` also turns the markup
// characters into entities. Reports write millions of cells, nearly all of
// plain ASCII, so runs of such bytes are copied as they are.
void append_converted(std::string& out, std::string_view utf8, bool escape) {
  // Each turn copies one run of plain bytes and then handles the one character that stopped it.
  // With escaping on, "a<č" gives "a", then "&lt;", then the single byte 0xE8.
  const cp1250_encoder& enc = encoder();
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t run = pos;
    while (run < utf8.size()) {
      const unsigned char b = static_cast<unsigned char>(utf8[run]);
      if (b < 0x20 || b >= 0x7F) break;
      // Without escaping these stay in the run, which is how ready markup passes through
      // untouched.
      if (escape && (b == '&' || b == '<' || b == '>' || b == '"' || b == '\'')) break;
      ++run;
    }
    out.append(utf8.data() + pos, run - pos);
    pos = run;
    if (pos >= utf8.size()) break;
    char32_t c = next_code_point(utf8, pos);
    if (escape) {
      switch (c) {
        case '&':
          out += "&amp;";
          // Goes on with the outer loop: the entity is written, and the character must not be
          // added a second time below.
          continue;
        case '<':
          out += "&lt;";
          continue;
        case '>':
          out += "&gt;";
          continue;
        case '"':
          out += "&quot;";
          continue;
        case '\'':
          out += "&#39;";
          continue;
        default:
          break;
      }
    }
    if (c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F)) {
      out += static_cast<char>(c);
      continue;
    }
    // What is below 0x80 here is a control character or DEL. It has no entry in the encoder and
    // goes out as a reference: byte 1 gives "&#1;".
    int b = c < 0x80 ? -1 : enc.byte_of(c);
    if (b >= 0)
      out += static_cast<char>(b);
    else
      append_reference(out, c);
  }
}

// The extra eighth leaves room for entities; it is an estimate, and the string grows when it falls
// short.
std::string convert(std::string_view utf8, bool escape) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  append_converted(out, utf8, escape);
  return out;
}

// What each windows-1250 byte of a stored text becomes in a page: exactly
// what its character in UTF-8 would become through append_converted(), so
// that a table's text can go onto the page without a round trip through
// UTF-8.
class stored_escapes {
 public:
  // Writes each byte's character in UTF-8 and sends it through append_converted(), so the table
  // cannot drift from the rules there. U+010D becomes 0xC4 0x8D, U+20AC becomes 0xE2 0x82 0xAC;
  // three bytes are enough, as the page has no character above U+FFFF.
  stored_escapes() {
    const codepage& cp = codepage::cp1250();
    for (int b = 0; b < 256; ++b) {
      const char32_t c = cp.code_point(static_cast<char>(b));
      std::string u;
      if (c < 0x80) {
        u.assign(1, static_cast<char>(c));
      } else if (c < 0x800) {
        u += static_cast<char>(0xC0 | (c >> 6));
        u += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        u += static_cast<char>(0xE0 | (c >> 12));
        u += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        u += static_cast<char>(0x80 | (c & 0x3F));
      }
      std::string& t = text_[static_cast<size_t>(b)];
      append_converted(t, u, true);
      // A byte is plain when it comes out as itself, like "a" or the byte for "č"; "&" is not, as
      // it becomes five characters.
      plain_[static_cast<size_t>(b)] = t.size() == 1 && t[0] == static_cast<char>(b);
    }
  }

  // `from` is the first byte not yet copied. For "a&b" the loop stops at 1, copies "a", adds
  // "&amp;" and sets `from` to 2; the tail "b" follows after the loop.
  void append(std::string& out, std::string_view cp1250) const {
    size_t from = 0;
    for (size_t i = 0; i < cp1250.size(); ++i) {
      const auto b = static_cast<unsigned char>(cp1250[i]);
      if (plain_[b]) continue;
      out.append(cp1250.data() + from, i - from);
      out += text_[b];
      from = i + 1;
    }
    out.append(cp1250.data() + from, cp1250.size() - from);
  }

 private:
  std::array<std::string, 256> text_;
  std::array<bool, 256> plain_{};
};

const stored_escapes& stored() {
  static const stored_escapes e;
  return e;
}

// Accepts only '#' and six hex digits, such as "#FF0000"; a colour name like "red" is refused.
// What passes can stand in an attribute without escaping.
bool is_color(std::string_view s) {
  if (s.size() != 7 || s[0] != '#') return false;
  return std::all_of(s.begin() + 1, s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// A spreadsheet that opens the page reads a cell starting with one of these
// as a formula.
bool formula_like(std::string_view t) {
  for (char c : t) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '=' || c == '+' || c == '-' || c == '@';
  }
  return false;
}

// The text a reader sees of markup: the tags left out.
std::string without_tags(std::string_view markup) {
  std::string out;
  bool in_tag = false;
  for (char c : markup) {
    if (c == '<') in_tag = true;
    if (!in_tag) out += c;
    if (c == '>') in_tag = false;
  }
  return out;
}

// What our number formatters write: an optional minus, digits with '.' and
// ',' and blanks, an optional '%'. A spreadsheet may read it as a number;
// "-1+2" and the like are not numbers and stay text.
bool plain_number(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  bool digit = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c == '%' && i + 1 == t.size())
      break;
    else if (c != '.' && c != ',' && c != ' ')
      return false;
  }
  return digit;
}

// The temporary lies beside the target so that the later rename stays within one folder. Each
// thread has its own generator and needs no lock.
std::string unique_temp_name(const std::string& path) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  return path + "." + std::to_string(rng() % 100000000) + ".tmp~";
}

// For calls made in the wrong order. The user reads only that the report went wrong; `what` goes
// to the context.
status misuse(const std::string& path, std::string_view what) {
  return status(error_kind::invalid_input, "Greška u izradi izvještaja " + file_name(path) + ".",
                "html " + path + ": " + std::string(what));
}

}  // namespace

// The cast relies on the numbers 1 to 5 being the values of table_rules; 0 or 6, for example, give
// rows.
table_rules table_rules_of(int korcrte) {
  if (korcrte < 1 || korcrte > 5) return table_rules::rows;
  return static_cast<table_rules>(korcrte);
}

std::string table_tag(table_rules rules, std::string_view border_color) {
  // A border colour that is_color() refuses is replaced by black, so the caller's text reaches the
  // tag only in that strict form.
  std::string color = is_color(border_color) ? std::string(border_color) : "#000000";
  std::string framed =
      " BORDERCOLOR=\"" + color + "\" CELLPADDING=\"2\" CELLSPACING=\"0\" FRAME=\"BOX\"";
  switch (rules) {
    case table_rules::grid:
      return "<TABLE WIDTH=\"97%\" BORDER=\"1\"" + framed + " RULES=\"ALL\">";
    case table_rules::cols:
      return "<TABLE WIDTH=\"97%\" BORDER=\"1\"" + framed + " RULES=\"COLS\">";
    case table_rules::none:
      return "<TABLE WIDTH=\"97%\" BORDER=\"0\"" + framed + " RULES=\"COLS\">";
    case table_rules::compact:
      return "<TABLE WIDTH=\"97%\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\">";
    // Leaves the switch for the return at the end, which also serves a value that no case names.
    case table_rules::rows:
      break;
  }
  return "<TABLE WIDTH=\"97%\" BORDER=\"1\"" + framed + " RULES=\"ROWS\">";
}

// The result is windows-1250, ready for write_line(). Passing it to line() would convert it a
// second time; escape_markup() is the one for text that is still to be converted.
std::string html_escape(std::string_view utf8) { return convert(utf8, true); }

// Escapes only the markup characters and leaves the text in UTF-8. All five are single ASCII
// bytes, which do not occur inside a longer UTF-8 sequence, so going byte by byte is enough.
std::string escape_markup(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Adds only ASCII around the markup, so it serves UTF-8 and windows-1250 alike. Sizes outside 1 to
// 7 are drawn to the nearer end.
std::string font_markup(int size, std::string_view markup) {
  size = std::clamp(size, 1, 7);
  std::string s = "<FONT FACE=\"Verdana, sans-serif\" SIZE=\"" + std::to_string(size) + "\">";
  s += markup;
  return s += "</FONT>";
}

namespace {

// The opening tags of a cell: bold and italic inside the cell's own tag.
void open_cell_tags(std::string& s, bool header, bool bold, bool italic, cell_align align,
                    int colspan, int rowspan, std::string_view background, bool as_text) {
  s += header ? "<TH" : "<TD";
  if (align == cell_align::center) s += " ALIGN=\"center\"";
  if (align == cell_align::right) s += " ALIGN=\"right\"";
  if (colspan > 1) (s += " COLSPAN=\"") += std::to_string(colspan) + "\"";
  if (rowspan > 1) (s += " ROWSPAN=\"") += std::to_string(rowspan) + "\"";
  if (is_color(background)) ((s += " BGCOLOR=\"") += background) += "\"";
  if (as_text) s += " STYLE=\"mso-number-format:'\\@'\"";
  s += '>';
  if (bold) s += "<B>";
  if (italic) s += "<I>";
}

// Closes in the reverse of the order in which open_cell_tags() opened, and has to be given the
// same flags.
void close_cell_tags(std::string& s, bool header, bool bold, bool italic) {
  if (italic) s += "</I>";
  if (bold) s += "</B>";
  s += header ? "</TH>" : "</TD>";
}

// Whether a spreadsheet must take the cell's text as text, not as a number
// or a formula.
bool kept_as_text(const html_cell& c) {
  if (c.number && plain_number(c.text)) return false;
  return c.markup ? formula_like(without_tags(c.text)) : formula_like(c.text);
}

}  // namespace

// The fragment stays in UTF-8. It is converted once, when the page writes it as a cell with the
// markup flag set.
html_fragment& html_fragment::text(std::string_view utf8, bool bold) {
  if (bold) markup_ += "<B>";
  markup_ += escape_markup(utf8);
  if (bold) markup_ += "</B>";
  return *this;
}

html_fragment& html_fragment::line_break() {
  markup_ += "<BR>";
  return *this;
}

// Builds a table as markup for use inside a cell; html_page::open_table() refuses a table within a
// table. Text cells are escaped here, markup cells are taken as they are.
html_fragment& html_fragment::table(const std::vector<std::vector<html_cell>>& rows,
                                    std::string_view width) {
  markup_ += "<TABLE WIDTH=\"" + escape_markup(width) +
             "\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\">";
  for (const auto& row : rows) {
    markup_ += "<TR>";
    for (const html_cell& c : row) {
      open_cell_tags(markup_, false, c.bold, c.italic, c.align, c.colspan, c.rowspan, c.background,
                     kept_as_text(c));
      markup_ += c.markup ? c.text : escape_markup(c.text);
      close_cell_tags(markup_, false, c.bold, c.italic);
    }
    markup_ += "</TR>";
  }
  markup_ += "</TABLE>";
  return *this;
}

// The number mark alone does not decide: kept_as_text() also checks that the text reads as a
// number.
html_cell html_cell::amount(std::string formatted) {
  html_cell c(std::move(formatted));
  c.align = cell_align::right;
  c.number = true;
  return c;
}

// Opens the temporary first, so a folder that cannot be written shows before any report work is
// done. The error keeps its kind and gains a message naming the report and its folder.
result<html_page> html_page::begin(env& e, const std::string& path, const html_options& options) {
  std::string tmp = unique_temp_name(path);
  auto f = e.open(tmp, open_mode::create);
  if (!f) {
    std::string dir = parent_dir(path);
    return status(f.error().kind(),
                  "Izvještaj " + file_name(path) + " ne može se zapisati u mapu " +
                      (dir.empty() ? std::string(".") : dir) + ".",
                  f.error().describe());
  }
  html_page page(e, path, std::move(tmp), std::move(*f), options.rules, options.border_color);

  // Failures from here on are not returned by begin(); they stay in the page until finish().
  page.write_line("<HTML>");
  page.write_line("<HEAD>");
  page.write_line("<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1250\">");
  page.write_line("<TITLE>" + html_escape(options.title) + "</TITLE>");
  if (options.generator) {
    page.write_line("<META NAME=\"GENERATOR\" CONTENT=\"RUZUVIVA\">");
    date_time at = options.created ? *options.created : e.now();
    // The date and the time as the user reads them; the blank between them
    // needs the quotes.
    page.write_line("<META NAME=\"CREATED\" CONTENT=\"" + at.day.to_string() + " " +
                    at.time.to_string() + "\">");
  }
  // The classes the pages rely on, in the page itself: no data folder need
  // hold "stil.css" for a letter to start its own printed page. A style
  // sheet beside the pages, linked after them, still has the last word.
  page.write_line(
      "<STYLE TYPE=\"text/css\">P.breakhere { page-break-before: always; "
      "break-before: page; margin: 0 } .sitnaslova { font-size: 8pt }</STYLE>");
  if (options.style_sheet)
    page.write_line("<LINK REL=\"stylesheet\" HREF=\"stil.css\" TYPE=\"text/css\">");
  page.write_line("</HEAD>");
  page.write_line(options.language.empty()
                      ? std::string("<BODY>")
                      : "<BODY LANG=\"" + html_escape(options.language) + "\" DIR=\"LTR\">");
  return page;
}

result<html_page> html_page::begin(env& e, const std::string& path, std::string_view title,
                                   table_rules rules) {
  html_options o;
  o.title = std::string(title);
  o.rules = rules;
  return begin(e, path, o);
}

html_page::html_page(env& e, std::string path, std::string tmp, std::unique_ptr<file> f,
                     table_rules rules, std::string border_color)
    : env_(&e),
      path_(std::move(path)),
      tmp_(std::move(tmp)),
      file_(std::move(f)),
      rules_(rules),
      border_color_(std::move(border_color)) {}

// env_, tmp_ and buffer_ are exchanged and not just moved, since a moved-from string need not be
// empty. The old object must hold no temporary name, or its destructor would remove the file that
// now belongs to this one.
html_page::html_page(html_page&& o) noexcept
    : env_(std::exchange(o.env_, nullptr)),
      path_(std::move(o.path_)),
      tmp_(std::exchange(o.tmp_, {})),
      file_(std::move(o.file_)),
      rules_(o.rules_),
      border_color_(std::move(o.border_color_)),
      buffer_(std::exchange(o.buffer_, {})),
      written_(o.written_),
      behind_(o.behind_),
      in_table_(o.in_table_),
      in_memory_(o.in_memory_),
      section_(o.section_),
      error_(std::move(o.error_)) {}

html_page& html_page::operator=(html_page&& o) noexcept {
  if (this != &o) {
    // Gives up the page held so far, temporary file included, before taking the other. The test
    // above keeps a self-assignment from removing its own file.
    discard();
    env_ = std::exchange(o.env_, nullptr);
    path_ = std::move(o.path_);
    tmp_ = std::exchange(o.tmp_, {});
    file_ = std::move(o.file_);
    rules_ = o.rules_;
    border_color_ = std::move(o.border_color_);
    buffer_ = std::exchange(o.buffer_, {});
    written_ = o.written_;
    behind_ = o.behind_;
    in_table_ = o.in_table_;
    in_memory_ = o.in_memory_;
    section_ = o.section_;
    error_ = std::move(o.error_);
  }
  return *this;
}

// A page dropped without finish() leaves nothing behind. After a successful finish() tmp_ is empty
// and the finished file is not touched.
html_page::~html_page() { discard(); }

// Closes the file before removing it. A second call finds an empty tmp_ and removes nothing.
void html_page::discard() {
  file_.reset();
  if (env_ && !tmp_.empty()) (void)env_->remove(tmp_);
  tmp_.clear();
  buffer_.clear();
}

// Keeps the first error, since the later ones are mostly its consequences.
void html_page::fail(status s) {
  if (error_.ok()) error_ = std::move(s);
}

// Expects bytes already in windows-1250 and adds the line end.
void html_page::write_line(std::string_view cp1250_line) {
  if (!error_.ok()) return;
  if (!open()) return fail(misuse(path_, "written after finish"));
  buffer_ += cp1250_line;
  buffer_ += eol;
  if (buffer_.size() >= flush_at) flush();
}

// Does nothing for a part in memory, which has no file: its buffer just grows until append().
void html_page::flush() {
  if (!error_.ok() || !file_ || buffer_.empty()) return;
  status st = file_->write_at(written_, buffer_.data(), buffer_.size());
  if (!st.ok()) return fail(std::move(st).with_context("html " + path_));
  // written_ is both the length so far and the offset of the next write, so it moves only after a
  // write that succeeded.
  written_ += buffer_.size();
  buffer_.clear();
  write_behind();
}

// Lets the disk start early on a long report, so that the sync at the end has less to wait for.
// Nothing is sent until 8 MiB have gathered since behind_; then that whole stretch is handed over
// and behind_ catches up.
void html_page::write_behind() {
  constexpr uint64_t behind_at = 8 * 1024 * 1024;
  if (written_ - behind_ < behind_at) return;
  file_->write_behind(behind_, written_ - behind_);
  behind_ = written_;
}

// For ready markup in UTF-8: only the encoding changes. text() is the one that escapes.
void html_page::line(std::string_view raw_html) { write_line(convert(raw_html, false)); }

void html_page::text(std::string_view utf8) { write_line(html_escape(utf8)); }

void html_page::heading_part(std::string_view utf8, int size, bool bold) {
  // Escaped first and wrapped in tags after, or the tags themselves would turn into text.
  const std::string text = bold ? "<B>" + html_escape(utf8) + "</B>" : html_escape(utf8);
  write_line(font_markup(size, text));
}

void html_page::heading(std::string_view utf8, int size) {
  heading_part(utf8, size, true);
  line_break();
}

void html_page::line_break() { write_line("<BR>"); }

void html_page::paragraph(std::string_view utf8) { write_line("<P>" + html_escape(utf8) + "</P>"); }

void html_page::list_item(std::string_view utf8) {
  write_line("<LI>" + html_escape(utf8) + "</LI>");
}

// The class is defined in the style block that begin() writes into every page.
void html_page::page_break() { write_line("<P CLASS=\"breakhere\"></P>"); }

void html_page::heading_element(int level, std::string_view utf8) {
  const std::string h = std::to_string(std::clamp(level, 1, 6));
  write_line("<H" + h + ">" + html_escape(utf8) + "</H" + h + ">");
}

void html_page::link(std::string_view target, std::string_view utf8) {
  write_line("<A HREF=\"" + html_escape(target) + "\">" + html_escape(utf8) + "</A>");
}

void html_page::open_table() { open_table(rules_); }

// Writes only the table tag. Whether a head or a body section opens is left to the first row,
// which section::none stands for.
void html_page::open_table(table_rules rules) {
  if (in_table_) return fail(misuse(path_, "table opened inside a table"));
  write_line(table_tag(rules, border_color_));
  in_table_ = true;
  section_ = section::none;
}

// Called before each body row; only the first call writes anything. It closes an open head before
// it starts the body.
void html_page::enter_body() {
  if (section_ == section::body) return;
  if (section_ == section::head) write_line("</THEAD>");
  write_line("<TBODY>");
  section_ = section::body;
}

void html_page::header_row(const std::vector<html_cell>& cells) {
  if (!in_table_) return fail(misuse(path_, "header row outside a table"));
  // A header row after body rows (a repeated head) stays in the body.
  if (section_ == section::none) {
    write_line("<THEAD>");
    section_ = section::head;
  }
  write_line("<TR VALIGN=\"middle\">");
  write_cells(cells, true, false);
  write_line("</TR>");
}

void html_page::row(const std::vector<html_cell>& cells) {
  if (!in_table_) return fail(misuse(path_, "row outside a table"));
  enter_body();
  write_line("<TR>");
  write_cells(cells, false, false);
  write_line("</TR>");
}

// Differs from row() only in its cells, which come out bold on the header colour.
void html_page::total_row(const std::vector<html_cell>& cells) {
  if (!in_table_) return fail(misuse(path_, "totals row outside a table"));
  enter_body();
  write_line("<TR>");
  write_cells(cells, false, true);
  write_line("</TR>");
}

// Opens a row to be filled by cell() and stored_cell(), without a vector of cells. The caller
// closes it with end_row(), which does not check that a row is open.
void html_page::begin_row() {
  if (!in_table_) return fail(misuse(path_, "row outside a table"));
  enter_body();
  write_line("<TR>");
}

void html_page::end_row() { write_line("</TR>"); }

// Writes straight into buffer_, past write_line(), so it makes the same two checks itself. The
// text test is that of kept_as_text() for a cell without markup.
void html_page::cell(std::string_view utf8, cell_align align, bool number) {
  if (!error_.ok()) return;
  if (!open()) return fail(misuse(path_, "written after finish"));
  open_cell(false, false, false, align, 1, 1, {},
            !(number && plain_number(utf8)) && formula_like(utf8));
  append_converted(buffer_, utf8, true);
  close_cell(false, false, false);
}

void html_page::stored_cell(std::string_view bytes, const codepage& page, cell_align align) {
  // Only windows-1250 text can take the short way, because its bytes are already those of the
  // page; other code pages go through UTF-8 and cell().
  if (page.number() != 1250) return cell(page.to_utf8(bytes), align);
  if (!error_.ok()) return;
  if (!open()) return fail(misuse(path_, "written after finish"));
  // Works on the raw bytes, as the signs and blanks it looks for are ASCII and have the same
  // values in windows-1250.
  open_cell(false, false, false, align, 1, 1, {}, formula_like(bytes));
  stored().append(buffer_, bytes);
  close_cell(false, false, false);
}

void html_page::write_cells(const std::vector<html_cell>& cells, bool header, bool total) {
  if (!error_.ok()) return;
  if (!open()) return fail(misuse(path_, "written after finish"));
  for (const html_cell& c : cells) {
    const bool bold = header || total || c.bold;
    // Head cells are centred whatever the cell asks for; head and totals cells take the header
    // colour in place of their own background.
    open_cell(header, bold, c.italic, header ? cell_align::center : c.align, c.colspan, c.rowspan,
              header || total ? html_header_color : std::string_view(c.background),
              kept_as_text(c));
    // A markup cell is converted but not escaped, so its tags survive.
    append_converted(buffer_, c.text, !c.markup);
    close_cell(header, bold, c.italic);
  }
}

// A cell's opening tags, composed straight into the buffer: a report
// writes millions of cells, each on a line of its own.
void html_page::open_cell(bool header, bool bold, bool italic, cell_align align, int colspan,
                          int rowspan, std::string_view background, bool as_text) {
  open_cell_tags(buffer_, header, bold, italic, align, colspan, rowspan, background, as_text);
}

void html_page::close_cell(bool header, bool bold, bool italic) {
  close_cell_tags(buffer_, header, bold, italic);
  buffer_ += eol;
  // Checked after a whole cell, so the buffer may run over the limit by the length of one cell.
  if (buffer_.size() >= flush_at) flush();
}

// Closes the section that is open. A table without rows has none and gets only its end tag.
void html_page::close_table() {
  if (!in_table_) return fail(misuse(path_, "table closed twice"));
  if (section_ == section::head) write_line("</THEAD>");
  if (section_ == section::body) write_line("</TBODY>");
  write_line("</TABLE>");
  in_table_ = false;
  section_ = section::none;
}

// An empty page without a file that carries over the path for messages and the table look. With
// `table_body` it starts as if inside an open body, so its rows write no tags of their own for the
// table or the section.
html_page html_page::part(bool table_body) const {
  html_page p;
  p.path_ = path_;
  p.rules_ = rules_;
  p.border_color_ = border_color_;
  p.in_memory_ = true;
  if (table_body) {
    p.in_table_ = true;
    p.section_ = section::body;
  }
  return p;
}

// Joins bytes only; in_table_ and section_ of this page do not change. A part made with
// `table_body` therefore belongs where this page's body is already open, and a table opened inside
// a part has to be closed there. An error in the part becomes this page's error.
void html_page::append(html_page&& part) {
  if (!error_.ok()) return;
  if (!part.error_.ok()) return fail(std::move(part.error_));
  if (!open()) return fail(misuse(path_, "written after finish"));
  // Small parts are gathered. With 300 KiB held and a part of 900 KiB the sum passes 1 MiB:
  // flush() writes the 300 first, and the part follows at the new written_, so the order is kept
  // without copying the part.
  if (buffer_.size() + part.buffer_.size() < flush_at) {
    buffer_ += part.buffer_;
  } else if (in_memory_) {
    buffer_ += part.buffer_;
  } else {
    // A large part goes to the file as it is, after what the page holds.
    flush();
    // The flush may have failed, and writing the part after a gap would be wrong.
    if (!error_.ok()) return;
    status st = file_->write_at(written_, part.buffer_.data(), part.buffer_.size());
    if (!st.ok()) return fail(std::move(st).with_context("html " + path_));
    written_ += part.buffer_.size();
    write_behind();
  }
  part.buffer_.clear();
}

// Returns only the misuse of a second finish; write errors stay in error_ for the caller to look
// at. A table left open is closed first.
status html_page::end_body() {
  if (error_.ok() && !file_) return misuse(path_, "finished twice");
  if (error_.ok() && in_table_) close_table();
  write_line("</BODY>");
  write_line("</HTML>");
  flush();
  return {};
}

// Sync, close, rename, in this order: the report's name must not come to stand for content still
// on its way to the disk. On failure tmp_ is still set, so discard() removes the temporary and an
// older report under that name stays.
status html_page::finish() {
  if (status twice = end_body(); !twice.ok()) return twice;
  if (error_.ok()) {
    status st = file_->sync();
    if (st.ok()) {
      file_.reset();
      st = env_->rename(tmp_, path_);
    }
    if (st.ok()) {
      // The temporary name no longer exists; cleared so that the destructor does not try to remove
      // it.
      tmp_.clear();
      return st;
    }
    fail(std::move(st).with_context("html " + path_));
  }
  status out = error_;
  discard();
  return out;
}

// Hands the file over without waiting for the disk. Success here means only that the batch has
// taken the page; a failed sync or rename comes out of commit().
status html_page::finish(html_batch& batch, size_t place) {
  if (status twice = end_body(); !twice.ok()) return twice;
  if (error_.ok()) {
    // The tail goes to the disk now; the batch waits for it later.
    if (written_ > behind_) file_->write_behind(behind_, written_ - behind_);
    behind_ = written_;
    buffer_.clear();
    // add() takes file_ only when it returns true. When it refuses, the page still owns the file
    // and discards it below.
    if (batch.add(path_, tmp_, file_, place)) {
      tmp_.clear();
      return {};
    }
    fail(misuse(path_, "finished into a batch already put in place"));
  }
  status out = error_;
  discard();
  // One lost page fails the whole batch, so commit() will put none of the set in place.
  batch.fail(out);
  return out;
}

namespace {

// Pages handed over and not yet on the disk, at most: each holds a file
// open.
constexpr size_t batch_pending = 64;

}  // namespace

html_batch::html_batch(env& e, size_t threads) : env_(e), threads_(std::max<size_t>(threads, 1)) {}

// The helpers work on the entries, so they are joined before the temporaries are removed. After
// commit() there is nothing left to discard.
html_batch::~html_batch() {
  stop();
  if (!committed_) discard();
}

bool html_batch::add(const std::string& path, const std::string& tmp, std::unique_ptr<file>& f,
                     size_t place) {
  std::unique_lock<std::mutex> l(m_);
  if (stop_) return false;
  // Starts a thread only when those there are may all be busy. The first page finds 0 helpers and
  // 0 pending and starts one; a second page starts another if the first is still pending (1 <= 1)
  // and otherwise leaves the work to the idle one.
  if (helpers_.size() < threads_ && helpers_.size() <= pending_) {
    try {
      helpers_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
      // Fewer threads: those there are take the pages.
    }
  }
  if (helpers_.empty()) {
    // No thread at all: the page is made durable here.
    l.unlock();
    status st = f->sync();
    f.reset();
    l.lock();
    entries_.push_back({path, tmp, nullptr, std::move(st), place});
    // The entry has no file left to sync, so next_ passes over it; a helper started later must not
    // pick it up.
    next_ = entries_.size();
    return true;
  }
  // Holds the caller back while 64 pages are pending, which bounds the open files. The wait
  // releases the mutex, so the helpers can go on.
  done_.wait(l, [&] { return pending_ < batch_pending; });
  entries_.push_back({path, tmp, std::move(f), {}, place});
  ++pending_;
  work_.notify_one();
  return true;
}

void html_batch::fail(status s) {
  std::lock_guard<std::mutex> l(m_);
  if (failure_.ok()) failure_ = std::move(s);
}

// Holds the mutex except during the sync and the close, so several pages can be synced at once and
// add() is not held up meanwhile.
void html_batch::serve() {
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    work_.wait(l, [&] { return stop_ || next_ < entries_.size(); });
    // Reached only after stop() with the queue empty: pages already handed over are still synced
    // before a helper ends.
    if (next_ >= entries_.size()) return;
    // Taking the index under the mutex gives each entry to one helper. The reference is used while
    // add() may append, so entries_ must be a container whose elements stay in place when it
    // grows.
    entry& e = entries_[next_++];
    l.unlock();
    status st = e.f->sync();
    e.f.reset();
    l.lock();
    // Stored under the mutex again, together with the count that add() waits on.
    e.st = std::move(st);
    --pending_;
    done_.notify_all();
  }
}

// The mutex is released before the joins, because the helpers need it to finish. A second call
// finds no threads and does no harm.
void html_batch::stop() {
  {
    std::lock_guard<std::mutex> l(m_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : helpers_) t.join();
  helpers_.clear();
}

// Called once the helpers are gone, so it needs no lock. An empty tmp marks a page already
// renamed, which is left where it is.
void html_batch::discard() {
  for (entry& e : entries_) {
    e.f.reset();
    if (!e.tmp.empty()) (void)env_.remove(e.tmp);
    e.tmp.clear();
  }
}

// Waits for the outstanding syncs and renames only if every page succeeded. The checks come before
// the first rename, so a failure found by them leaves the old reports untouched.
status html_batch::commit() {
  if (committed_)
    return misuse(entries_.empty() ? std::string() : entries_.front().path, "committed twice");
  stop();
  // Set before the outcome is known: from here on commit() itself removes the temporaries on
  // failure, and a second call is refused.
  committed_ = true;
  // Pages arrive in the order they were finished, so sorting by `place` makes the reported error
  // the first in the caller's order, whichever thread met it first. Equal places keep their order
  // of arrival.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const entry& a, const entry& b) { return a.place < b.place; });
  status st;
  for (entry& e : entries_) {
    if (!st.ok()) break;
    if (!e.st.ok()) st = std::move(e.st).with_context("html " + e.path);
  }
  // The failure reported through fail() counts only when no entry has an error of its own.
  if (st.ok()) st = failure_;
  for (entry& e : entries_) {
    if (!st.ok()) break;
    // A folder under a report's name would make its rename fail halfway through the set, so it is
    // looked for beforehand.
    if (env_.is_dir(e.path))
      st = status(error_kind::io, "Na mjestu datoteke je mapa: " + e.path, "html " + e.path);
  }
  for (entry& e : entries_) {
    if (!st.ok()) break;
    st = env_.rename(e.tmp, e.path);
    if (st.ok())
      e.tmp.clear();
    else
      st = std::move(st).with_context("html " + e.path);
  }
  // Removes what was not renamed; pages renamed before a failed rename stay in place.
  if (!st.ok()) discard();
  return st;
}

}  // namespace platform
