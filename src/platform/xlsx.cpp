/*
 * Edits .xlsx workbooks in place by changing the XML of their parts and leaving other content as
 * it was. workbook::open() parses the workbook part, its relationships and the content types,
 * while sheets, styles and shared strings are parsed on first need and kept in workbook::state.
 * The setters, format() and select() go through state::sheet(), alter the parsed tree and set a
 * dirty flag. save() then clears cached formula results, asks for a full recalculation and hands
 * the changed parts to the package. Sheets are numbered from 1 throughout.
 */
#include "platform/xlsx.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <tuple>

#include "platform/codepage.h"
#include "platform/https.h"
#include "platform/ooxml.h"
#include "platform/process.h"

namespace platform::xlsx {

using ooxml::attribute;
using ooxml::child;
using ooxml::local;
using ooxml::prefix_of;

namespace {

// Both limits are inclusive: column 16384 is XFD (24*676 + 6*26 + 4). parse(), read_ref() and
// write_ref() all check against the same pair, so an address that one accepts can be written by
// the other.
constexpr int max_columns = 16384;
constexpr int max_rows = 1048576;

// A text as an XML string item: the characters XML cannot hold, and an
// underscore that would read as such an escape, written as _xHHHH_.
std::string xstring(std::string_view s) {
  // Escaping the underscore keeps the round trip through unescaped() exact. The literal text
  // _x0041_ is written as _x005F_x0041_ and reads back as _x0041_ and not as the letter A. A lone
  // underscore that starts no such pattern is copied unchanged.
  std::string out;
  auto hex4 = [](unsigned v) {
    static const char* d = "0123456789ABCDEF";
    std::string h = "_x";
    for (int i = 3; i >= 0; --i) h += d[(v >> (i * 4)) & 15];
    return h + "_";
  };
  // Tab, line feed and carriage return are allowed in XML and pass through. A vertical tab (0x0B)
  // becomes _x000B_, since XML 1.0 has no way to hold it. Bytes from 0x80 up are copied one by
  // one, which leaves UTF-8 sequences intact.
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += hex4(c);
    } else if (c == '_' && i + 6 < s.size() + 0 && s[i + 1] == 'x' &&
               std::all_of(s.begin() + static_cast<long>(i) + 2,
                           s.begin() + static_cast<long>(i) + 6,
                           [](char h) { return std::isxdigit(static_cast<unsigned char>(h)); }) &&
               s[i + 6] == '_') {
      out += hex4('_');
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

// Reads a plain address such as "AB12": letters count in base 26 with A as 1, so AB is 1*26 + 2 =
// 28, and the row is 12. Lower case is accepted; '$', a sheet name, a missing part or a row with a
// leading zero give nullopt.
std::optional<cell_address> cell_address::parse(std::string_view a1) {
  size_t i = 0;
  int col = 0;
  // Stopping after three letters bounds the column. A fourth letter is then met by the digit loop
  // below, which refuses it.
  while (i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i])) && i < 3) {
    col = col * 26 + (std::toupper(static_cast<unsigned char>(a1[i])) - 'A' + 1);
    ++i;
  }
  if (i == 0 || i == a1.size() || a1[i] == '0') return std::nullopt;
  long row = 0;
  for (; i < a1.size(); ++i) {
    // The row is compared with the limit before it is multiplied, so a long run of digits ends
    // here and cannot overflow.
    if (!std::isdigit(static_cast<unsigned char>(a1[i])) || row > max_rows) return std::nullopt;
    row = row * 10 + (a1[i] - '0');
  }
  if (col > max_columns || row < 1 || row > max_rows) return std::nullopt;
  return cell_address{col, static_cast<int>(row)};
}

std::string cell_address::text() const {
  std::string letters;
  // Column numbers have no zero digit, hence the minus one in both steps. For 28, (28-1)%26 = 1
  // gives B and (28-1)/26 = 1 leaves A, so the result is AB; for 26 the first step gives Z and
  // leaves 0, which ends the loop.
  for (int c = column; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

namespace {

std::string column_letters(int c) {
  // Row 1 adds exactly one character to the text, and that is the one cut off again.
  std::string s = cell_address{c, 1}.text();
  return s.substr(0, s.size() - 1);
}

bool ident_char(char c) {
  // '$' belongs to a token so that "$A$1" reaches read_ref() whole. Bytes from 0x80 up belong too:
  // if they split a token, the name "čA1" would leave "A1" behind to be moved as a reference.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
         c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

// A token of a formula read as a reference: "$A$1", "B7", "C" or "12" (the
// last two only beside ':').
struct ref_parts {
  bool col_abs = false, row_abs = false;
  int col = 0, row = 0;  // 0: not there
};

// Gives nullopt for a token that is a name, a function or out of the sheet's bounds;
// shift_formula() then copies it unchanged. in_range says that a ':' stands beside the token, and
// only then do "C" or "12" count as a whole column or row.
std::optional<ref_parts> read_ref(std::string_view t, bool in_range) {
  ref_parts r;
  size_t i = 0;
  if (i < t.size() && t[i] == '$') r.col_abs = true, ++i;
  size_t letters = 0;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) {
    r.col = r.col * 26 + (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 1);
    ++i, ++letters;
    // A fourth letter means a name such as Total, and leaving here also keeps the column from
    // growing without bound. The limit of seven digits below does the same for the row.
    if (letters > 3) return std::nullopt;
  }
  // Without letters, a leading '$' belongs to the row. For "$12" the scan starts over, so that the
  // next line reads the same '$' as row_abs.
  if (letters == 0) r.col_abs = false, i = 0;
  if (i < t.size() && t[i] == '$') r.row_abs = true, ++i;
  size_t digits = 0;
  long row = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
    row = row * 10 + (t[i] - '0');
    ++i, ++digits;
    if (digits > 7) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  if (letters == 0 && digits == 0) return std::nullopt;
  if (letters > 0 && r.col > max_columns) return std::nullopt;
  if (digits > 0 && (row < 1 || row > max_rows)) return std::nullopt;
  r.row = static_cast<int>(row);
  // A lone column or row is a reference only as one end of a range.
  if ((letters == 0 || digits == 0) && !in_range) return std::nullopt;
  if (letters == 0 && r.col_abs) return std::nullopt;
  return r;
}

// Moves the relative parts and keeps those marked '$': with rows 2 and columns 1, B7 becomes C9
// and $B7 becomes $B9. When a part leaves the sheet, `lost` is set and the returned text is of no
// use; the caller must check the flag. It is never cleared here, so it has to be false on entry.
std::string write_ref(const ref_parts& r, int rows, int columns, bool& lost) {
  std::string out;
  if (r.col) {
    int c = r.col_abs ? r.col : r.col + columns;
    if (c < 1 || c > max_columns) lost = true;
    out += (r.col_abs ? "$" : "") + (lost ? std::string("A") : column_letters(c));
  }
  if (r.row) {
    int w = r.row_abs ? r.row : r.row + rows;
    if (w < 1 || w > max_rows) lost = true;
    out += (r.row_abs ? "$" : "") + std::to_string(lost ? 1 : w);
  }
  return out;
}

}  // namespace

// Rewrites a formula as if it were copied `rows` down and `columns` to the right. With rows 1 and
// columns 0, "SUM(B2:B4)*$C$1" becomes "SUM(B3:B5)*$C$1": SUM is passed over because of its '(',
// B2 and B4 move, and $C$1 stays. The text is split into quoted parts, bracketed parts, name-like
// tokens and single characters, and only the tokens can change.
std::string shift_formula(std::string_view f, int rows, int columns) {
  std::string out;
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (c == '"' || c == '\'') {
      // A text, or a quoted sheet name; a doubled quote stays inside.
      size_t j = i + 1;
      while (j < f.size()) {
        if (f[j] == c) {
          if (j + 1 < f.size() && f[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // Steps past the closing quote. When the quote is never closed, j is held at the end and the
      // rest of the formula is copied as it is.
      j = std::min(j + 1, f.size());
      out.append(f.substr(i, j - i));
      i = j;
      continue;
    }
    if (c == '[') {
      // A workbook index or a structured reference: kept whole.
      int depth = 0;
      // Depth is counted because structured references nest, as in Table1[[#All],[Price]]; ending
      // at the first ']' would expose the remainder to shifting.
      size_t j = i;
      for (; j < f.size(); ++j) {
        if (f[j] == '[') ++depth;
        if (f[j] == ']' && --depth == 0) break;
      }
      j = std::min(j + 1, f.size());
      out.append(f.substr(i, j - i));
      i = j;
      continue;
    }
    if (!ident_char(c)) {
      out += c;
      ++i;
      continue;
    }
    size_t j = i;
    while (j < f.size() && ident_char(f[j])) ++j;
    std::string_view tok = f.substr(i, j - i);
    const bool after_colon = i > 0 && f[i - 1] == ':';
    const bool before_colon = j < f.size() && f[j] == ':';
    // A token starting with a digit is a constant such as 2.5 unless a ':' touches it. In "1:3"
    // both numbers are rows and do move.
    const bool number_start =
        std::isdigit(static_cast<unsigned char>(tok[0])) && !after_colon && !(before_colon);
    if ((j < f.size() && (f[j] == '(' || f[j] == '!')) || number_start ||
        (i > 0 && ident_char(f[i - 1]))) {
      out.append(tok);
      i = j;
      continue;
    }
    auto ref = read_ref(tok, after_colon || before_colon);
    if (!ref) {
      out.append(tok);
    } else {
      bool lost = false;
      std::string moved = write_ref(*ref, rows, columns, lost);
      // The whole reference is replaced, as a spreadsheet does on copying: A1 moved one row up has
      // no row 0 and becomes #REF!. Each end of a range is judged by itself.
      out += lost ? std::string("#REF!") : moved;
    }
    i = j;
  }
  return out;
}

namespace {

// One parsed worksheet. `data` and the nodes in `rows` are handles into `doc`, so they are valid
// only as long as that document lives, and a row added to the tree must also be entered in `rows`.
struct sheet_doc {
  pugi::xml_document doc;
  pugi::xml_node data;  // sheetData
  // Keyed by row number and so in ascending order, which cell_node() uses to find the place of a
  // new row and last_row() to search from the bottom.
  std::map<int, pugi::xml_node> rows;
  // Whoever changes the tree must set this, since save() writes a loaded sheet only when it is
  // set.
  bool dirty = false;
};

int number_attr(const pugi::xml_node& n, const char* name, int fallback) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return fallback;
  return a.as_int(fallback);
}

}  // namespace

struct workbook::state {
  ooxml::package pkg;
  std::string path;
  std::string main;  // "xl/workbook.xml"
  pugi::xml_document book, book_rels, types;
  std::string book_rels_name;
  struct sheet_entry {
    std::string name;
    std::string part;
  };
  // In the order of the workbook's own list; sheet number n of the public methods is element n -
  // 1.
  std::vector<sheet_entry> sheets;
  // Keyed by the sheet number, from 1. Entries are added but not removed, and each document sits
  // behind a unique_ptr, so the pointers sheet() hands out stay valid while the state lives.
  std::map<int, std::unique_ptr<sheet_doc>> loaded;
  std::string calc_chain;  // the part, when the workbook has one
  // The style sheet, read when a cell is first formatted.
  std::string styles_part;
  pugi::xml_document styles;
  // value() and format() share the parsed style sheet through styles_read. Whichever comes first
  // parses it, and the other must not parse again, or the styles format() has added would be lost.
  bool styles_read = false, styles_dirty = false;
  // The styles format() added: by the cell's own style and the format.
  std::map<std::tuple<int, bool, std::string, bool>, int> formatted;
  // What value() reads: the shared strings, the number format of each
  // cell format, the date system.
  std::string strings_part;
  std::vector<std::string> strings;
  bool strings_read = false;
  std::vector<number_format> xf_kinds;
  bool kinds_read = false;
  bool date1904 = false;

  // `path` is taken from the member `pkg` because `p` has been moved from by then. This relies on
  // `pkg` being declared before `path`, as members are initialised in that order.
  explicit state(ooxml::package p) : pkg(std::move(p)), path(pkg.path()) {}

  status damaged(const std::string& what) const { return pkg.damaged(what); }
  result<std::string> read(const std::string& name) { return pkg.read(name); }
  status parse(const std::string& name, pugi::xml_document& d) { return pkg.parse(name, d); }

  // Parses a sheet on first use and returns the same document afterwards. A number out of range
  // and a part whose root is no worksheet both give invalid_input, which save() relies on to pass
  // over chart sheets. Nothing is cached until the end, so a failed load leaves no half-built
  // entry.
  result<sheet_doc*> sheet(int n) {
    auto it = loaded.find(n);
    if (it != loaded.end()) return it->second.get();
    if (n < 1 || n > static_cast<int>(sheets.size()))
      return status(error_kind::invalid_input,
                    "Obrazac nema " + std::to_string(n) + ". list (ima ih " +
                        std::to_string(sheets.size()) + ").",
                    path);
    auto doc = std::make_unique<sheet_doc>();
    status st = parse(sheets[static_cast<size_t>(n - 1)].part, doc->doc);
    if (!st.ok()) return st;
    pugi::xml_node root = doc->doc.document_element();
    if (local(root.name()) != "worksheet")
      return status(error_kind::invalid_input, std::to_string(n) + ". list obrasca nije tablica.",
                    path);
    doc->data = child(root, "sheetData");
    if (!doc->data) {
      // A sheet without cells still has its (empty) sheetData in every
      // writer we know; add one where it belongs, before what follows it.
      pugi::xml_node after;
      // The names run from the nearest possible predecessor to the farthest, so the first one
      // found is the element that sheetData must follow. With just sheetPr and sheetViews present,
      // it goes after sheetViews.
      for (const char* name : {"cols", "sheetFormatPr", "sheetViews", "dimension", "sheetPr"})
        if ((after = child(root, name))) break;
      std::string tag = prefix_of(root) + "sheetData";
      doc->data =
          after ? root.insert_child_after(tag.c_str(), after) : root.prepend_child(tag.c_str());
    }
    int last = 0;
    for (pugi::xml_node r = doc->data.first_child(); r; r = r.next_sibling()) {
      if (r.type() != pugi::node_element || local(r.name()) != "row") continue;
      // The r attribute is optional in the format: a row without it follows the one before. After
      // a row with r="5", an unnumbered one is entered as 6.
      last = number_attr(r, "r", last + 1);
      doc->rows[last] = r;
    }
    sheet_doc* raw = doc.get();
    loaded.emplace(n, std::move(doc));
    return raw;
  }

  // The sheet of a cell to write and the cell's address: invalid_input for
  // an address that is no cell, then the errors of sheet().
  result<std::pair<sheet_doc*, cell_address>> cell_of(int n, std::string_view cell) {
    // The address is checked before the sheet is loaded, so a mistyped cell costs no parsing and
    // reports the address even when the sheet number is wrong too.
    auto a = cell_address::parse(cell);
    if (!a)
      return status(error_kind::invalid_input, "Ćelija " + std::string(cell) + " ne postoji.",
                    path);
    auto d = sheet(n);
    if (!d) return d.error();
    return std::pair<sheet_doc*, cell_address>(*d, *a);
  }
};

// The special members are defined here, where `state` is a complete type, as the unique_ptr needs
// that to destroy it. A workbook that has been moved from holds no state, and its other methods
// must not be called.
workbook::workbook(std::unique_ptr<state> s) : s_(std::move(s)) {}
workbook::workbook(workbook&&) noexcept = default;
workbook& workbook::operator=(workbook&&) noexcept = default;
workbook::~workbook() = default;

// Sheet names and their parts lie in two documents: the workbook lists each sheet with a
// relationship id, and the relationships part maps that id to a target. Both are read and joined
// here, while the sheets themselves wait for sheet().
result<workbook> workbook::open(const std::string& path) {
  auto pkg = ooxml::package::open(
      path, "Obrazac " + file_name(path) + " nije ispravna radna knjiga (.xlsx).");
  if (!pkg) return pkg.error();
  auto s = std::make_unique<state>(std::move(*pkg));
  auto main = s->pkg.main_part();
  if (!main) return main.error();
  s->main = *main;
  status st;
  if (!(st = s->parse(s->main, s->book)).ok()) return st;
  s->book_rels_name = ooxml::rels_of(s->main);
  if (!(st = s->parse(s->book_rels_name, s->book_rels)).ok()) return st;
  if (!(st = s->parse("[Content_Types].xml", s->types)).ok()) return st;

  std::map<std::string, std::string> targets;
  const std::string base = ooxml::dir_of(s->main);
  for (pugi::xml_node r : s->book_rels.document_element().children()) {
    if (local(r.name()) != "Relationship") continue;
    std::string target = ooxml::resolve_target(base, r.attribute("Target").value());
    // Types are compared by their ending, because the transitional and strict forms of the format
    // put different addresses before the same last word.
    if (std::string_view(r.attribute("Type").value()).ends_with("/calcChain"))
      s->calc_chain = target;
    if (std::string_view(r.attribute("Type").value()).ends_with("/styles")) s->styles_part = target;
    if (std::string_view(r.attribute("Type").value()).ends_with("/sharedStrings"))
      s->strings_part = target;
    targets[r.attribute("Id").value()] = target;
  }
  pugi::xml_node sheets = child(s->book.document_element(), "sheets");
  for (pugi::xml_node sh : sheets.children()) {
    if (local(sh.name()) != "sheet") continue;
    // A sheet whose id leads nowhere makes the whole open fail. Skipping it would shift the
    // numbers of the sheets after it.
    auto it = targets.find(attribute(sh, "id").value());
    if (it == targets.end())
      return s->damaged(std::string("sheet ") + sh.attribute("name").value());
    s->sheets.push_back({sh.attribute("name").value(), it->second});
  }
  if (s->sheets.empty()) return s->damaged("no sheets");
  if (pugi::xml_node pr = child(s->book.document_element(), "workbookPr")) {
    // The attribute is an XML boolean, which may be written either way. It decides which day
    // value() counts date serials from.
    const std::string_view d = pr.attribute("date1904").value();
    s->date1904 = d == "1" || d == "true";
  }
  return workbook(std::move(s));
}

int workbook::sheet_count() const { return static_cast<int>(s_->sheets.size()); }

std::string workbook::sheet_name(int sheet) const {
  if (sheet < 1 || sheet > sheet_count()) return {};
  return s_->sheets[static_cast<size_t>(sheet - 1)].name;
}

namespace {

// The cell node of `a`, made where it belongs when the sheet has none.
pugi::xml_node cell_node(sheet_doc& d, const cell_address& a) {
  // New elements must carry the same namespace prefix as the sheet's own: in a file that writes
  // x:sheetData, a plain "row" would belong to no known vocabulary.
  const std::string pre = prefix_of(d.data);
  pugi::xml_node row;
  // lower_bound gives the first row at or after the wanted one. With rows 1 and 5 present and row
  // 3 wanted, it gives 5, and the new row goes in before it, so that rows stay in ascending order.
  auto it = d.rows.lower_bound(a.row);
  if (it != d.rows.end() && it->first == a.row) {
    row = it->second;
  } else {
    row = it != d.rows.end() ? d.data.insert_child_before((pre + "row").c_str(), it->second)
                             : d.data.append_child((pre + "row").c_str());
    row.append_attribute("r") = a.row;
    d.rows[a.row] = row;
  }
  if (!row.attribute("r")) row.prepend_attribute("r") = a.row;
  int last = 0;
  pugi::xml_node before;
  for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || local(c.name()) != "c") continue;
    auto ca = c.attribute("r") ? cell_address::parse(c.attribute("r").value())
                               : std::optional<cell_address>(cell_address{last + 1, a.row});
    last = ca ? ca->column : last + 1;
    // A cell without an address takes its place from the one before it. It is written down before
    // anything is inserted, because a new cell in front would otherwise push it one column to the
    // right.
    if (!c.attribute("r")) c.prepend_attribute("r") = cell_address{last, a.row}.text().c_str();
    if (last == a.column) return c;
    if (last > a.column) {
      // The first cell beyond the wanted column; the new one goes in before it, as cells of a row
      // must stand in column order.
      before = c;
      break;
    }
  }
  pugi::xml_node c = before ? row.insert_child_before((pre + "c").c_str(), before)
                            : row.append_child((pre + "c").c_str());
  c.append_attribute("r") = a.text().c_str();
  // The row's span of columns is a hint its writer kept; it may no longer
  // hold.
  row.remove_attribute("spans");
  // The used range grows to take the cell in.
  pugi::xml_node dim = child(d.doc.document_element(), "dimension");
  // Reached only when a cell was made, since an existing one was returned above. With "B2:C5" and
  // a new cell E1 the range becomes "B1:E5"; a single address such as "A1" serves as both corners.
  // A range that cannot be read is left as it is.
  if (dim) {
    std::string ref = dim.attribute("ref").value();
    auto colon = ref.find(':');
    auto lo = cell_address::parse(ref.substr(0, colon));
    auto hi = colon == std::string::npos ? lo : cell_address::parse(ref.substr(colon + 1));
    if (lo && hi) {
      cell_address l{std::min(lo->column, a.column), std::min(lo->row, a.row)};
      cell_address h{std::max(hi->column, a.column), std::max(hi->row, a.row)};
      dim.attribute("ref") = (l.text() + ":" + h.text()).c_str();
    }
  }
  return c;
}

// The master of a shared formula is about to lose its formula: the next
// cell of the formula takes it, moved to its own place.
void hand_on_shared(sheet_doc& d, const pugi::xml_node& cell, const pugi::xml_node& f,
                    const cell_address& at) {
  // In a shared formula the master alone holds the text and the range; the other cells carry just
  // the index `si` and derive their formula from the master's text and their distance from it.
  // Overwriting the master without this step would leave them with nothing to derive from.
  const std::string si = f.attribute("si").value();
  const std::string formula = f.text().get();
  pugi::xml_node heir;
  cell_address heir_at, lo{max_columns, max_rows}, hi{0, 0};
  // Rows come in ascending order, so the heir is the first remaining cell from the top. The walk
  // continues past it to gather the corners of the new range; `lo` starts at the largest address
  // and `hi` at zero, so that the first cell found sets both.
  for (const auto& [r, row] : d.rows)
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (c == cell || local(c.name()) != "c") continue;
      pugi::xml_node g = child(c, "f");
      if (!g || std::string_view(g.attribute("t").value()) != "shared" ||
          si != g.attribute("si").value())
        continue;
      auto ca = cell_address::parse(c.attribute("r").value());
      if (!ca) continue;
      if (!heir) heir = c, heir_at = *ca;
      lo = {std::min(lo.column, ca->column), std::min(lo.row, ca->row)};
      hi = {std::max(hi.column, ca->column), std::max(hi.row, ca->row)};
    }
  if (!heir) return;
  pugi::xml_node g = child(heir, "f");
  // With master B2 holding "A2*2" and heir B3, the text becomes "A3*2". Cell B4 used to be two
  // rows from the master and is now one row from the heir, so it still means "A4*2".
  g.text() = shift_formula(formula, heir_at.row - at.row, heir_at.column - at.column).c_str();
  std::string ref = lo.text() + (lo.column == hi.column && lo.row == hi.row ? "" : ":" + hi.text());
  if (g.attribute("ref"))
    g.attribute("ref") = ref.c_str();
  else
    g.append_attribute("ref") = ref.c_str();
}

// The common first step of the setters: finds or makes the cell, hands on a shared formula, then
// empties the cell and marks the sheet for writing. The style attribute stays, so a value put into
// a template's cell keeps its look. The handing on must come before the emptying, as it reads the
// formula text from the cell.
pugi::xml_node prepare_cell(sheet_doc& d, const cell_address& a) {
  pugi::xml_node c = cell_node(d, a);
  pugi::xml_node f = child(c, "f");
  if (f && std::string_view(f.attribute("t").value()) == "shared" && f.attribute("ref") &&
      f.text().get()[0] != '\0')
    hand_on_shared(d, c, f, a);
  while (c.first_child()) c.remove_child(c.first_child());
  // These attributes describe the content just removed. A leftover t="s" would make a new number
  // be read as an index into the shared strings.
  c.remove_attribute("t");
  c.remove_attribute("cm");
  c.remove_attribute("vm");
  d.dirty = true;
  return c;
}

}  // namespace

namespace {

bool has_text(std::string_view code, std::string_view what) {
  return code.find(what) != std::string_view::npos;
}

// A literal of a format (quoted, escaped) that names a currency.
bool currency_literal(std::string_view lit) {
  for (std::string_view c : {"€", "$", "£", "¥", "kn", "HRK", "EUR"})
    if (has_text(lit, c)) return true;
  return false;
}

}  // namespace

// Sorts a number format into date, currency or plain number. Built-in ids are judged by number
// because files usually carry no code for them; otherwise the code is scanned with its literals
// set apart. "dd.mm.yyyy" is a date, and "#,##0.00 \"kn\"" is currency by its quoted text.
number_format kind_of_format(int id, std::string_view code) {
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
      (id >= 50 && id <= 58))
    return number_format::date_time;
  if ((id >= 5 && id <= 8) || id == 42 || id == 44) return number_format::currency;
  if (id < 164 && code.empty()) return number_format::number;
  bool date = false, money = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const size_t end = code.find('"', i + 1);
      const size_t stop = end == std::string_view::npos ? code.size() : end;
      if (currency_literal(code.substr(i + 1, stop - i - 1))) money = true;
      // Quoted text is tested for a currency only, since its letters are no date codes. The loop's
      // own increment then steps past the closing quote; an unclosed one ends the scan.
      i = stop;
    } else if (c == '\\' || c == '_' || c == '*') {
      // The next character is shown (or padded) as it is: a UTF-8
      // sequence whole.
      size_t n = i + 1;
      if (n < code.size()) {
        size_t len = 1;
        const unsigned char b = static_cast<unsigned char>(code[n]);
        if (b >= 0xF0)
          len = 4;
        else if (b >= 0xE0)
          len = 3;
        else if (b >= 0xC0)
          len = 2;
        // Only the backslash shows the next character. After '_' it merely sets a width and after
        // '*' it fills the cell, so a currency sign there does not count, though it is skipped all
        // the same.
        if (c == '\\' && currency_literal(code.substr(n, len))) money = true;
        i = n + len - 1;
      }
    } else if (c == '[') {
      const size_t end = code.find(']', i + 1);
      const size_t stop = end == std::string_view::npos ? code.size() : end;
      std::string_view inside = code.substr(i + 1, stop - i - 1);
      if (inside.starts_with("$")) {
        // "[$€-41A]": a currency symbol and a locale; "[$-41A]" a locale.
        std::string_view sym =
            inside.substr(1, inside.find('-') == std::string_view::npos ? std::string_view::npos
                                                                        : inside.find('-') - 1);
        if (!sym.empty()) money = true;
      } else if (!inside.empty() && std::all_of(inside.begin(), inside.end(), [](char h) {
                   const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(h)));
                   return l == 'h' || l == 'm' || l == 's';
                 })) {
        date = true;  // elapsed hours, minutes, seconds
      }
      // Other bracketed parts are skipped without effect. In "[Red]0.00" the d of Red would
      // otherwise turn an amount into a date.
      i = stop;
    } else if (currency_literal(code.substr(i, 1)) || code.substr(i).starts_with("€") ||
               code.substr(i).starts_with("£") || code.substr(i).starts_with("¥")) {
      // The single-byte test can match just "$" from the list; the other signs take several bytes
      // in UTF-8 and are therefore compared with the rest of the code.
      money = true;
    } else {
      const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') date = true;
    }
  }
  // "General" and its translations hold no code letters of their own.
  if (code == "General" || code == "general") return number_format::number;
  // Dates are tested first, so a code with both date letters and a currency sign counts as a date.
  if (date) return number_format::date_time;
  if (money) return number_format::currency;
  return number_format::number;
}

namespace {

// A string item's text with its _xHHHH_ escapes read back.
std::string unescaped(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
        std::all_of(s.begin() + static_cast<long>(i) + 2, s.begin() + static_cast<long>(i) + 6,
                    [](char h) { return std::isxdigit(static_cast<unsigned char>(h)); })) {
      // Four hex digits have been verified above, so stoul cannot throw. _x000A_ yields a line
      // feed, and the output is not scanned again, which is what lets _x005F_ protect a literal
      // underscore.
      platform::append_utf8(
          out, static_cast<char32_t>(std::stoul(std::string(s.substr(i + 2, 4)), nullptr, 16)));
      i += 6;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The text of a string item (<si> or <is>): its <t>, or the <t> of each of
// its runs; phonetic runs are no part of it.
std::string item_text(const pugi::xml_node& si) {
  std::string out;
  for (pugi::xml_node n = si.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    if (local(n.name()) == "t") out += n.text().get();
    if (local(n.name()) == "r")
      if (pugi::xml_node t = child(n, "t")) out += t.text().get();
  }
  return unescaped(out);
}

// A number as a cell stores it ("123.45", "-1.5E-3"), exactly.
std::optional<decimal> stored_number(std::string_view v) {
  // Collects the digits as one integer and counts the decimals in `scale`, so that no binary
  // fraction comes in between. "123.45" gives 12345 with scale 2; "-1.5E-3" gives 15 with scale 1,
  // which the exponent raises to 4, and so -0.0015. Text that is no complete number gives nullopt.
  size_t i = 0;
  bool neg = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
  __int128 units = 0;
  int digits = 0, scale = 0;
  bool point = false, any = false;
  for (; i < v.size(); ++i) {
    const char c = v[i];
    if (c >= '0' && c <= '9') {
      any = true;
      // Leading zeros before the point do not use up the digit limit. Those after it must be
      // counted: in "0.05" the zero raises the scale to 1 and the 5 to 2.
      if (digits == 0 && c == '0' && !point) continue;
      // Thirty-six digits fit in the 128-bit integer with room to spare. Further digits of the
      // whole part are dropped but each lowers the scale by one to keep the magnitude; further
      // decimals are dropped outright.
      if (digits >= 36) {
        if (!point) --scale;  // beyond what is kept: a power of ten
        continue;
      }
      units = units * 10 + (c - '0');
      ++digits;
      if (point) ++scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return std::nullopt;
  if (i < v.size()) {
    if (v[i] != 'e' && v[i] != 'E') return std::nullopt;
    ++i;
    bool eneg = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) eneg = v[i++] == '-';
    int e = 0;
    bool edigits = false;
    for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) {
      edigits = true;
      // The exponent stops growing at five digits, so a long one cannot overflow; above 300 it is
      // refused below.
      if (e < 10000) e = e * 10 + (v[i] - '0');
    }
    if (!edigits || i != v.size() || e > 300) return std::nullopt;
    scale += eneg ? e : -e;
  }
  if (scale < -30) return std::nullopt;
  return decimal::from_units(neg ? -units : units, scale);
}

}  // namespace

// Looks the cell up without making one, unlike cell_node(), so that reading does not add cells or
// mark the sheet for writing. A missing row or cell and a cell with just a style all give a
// default cell_value and no error.
result<cell_value> workbook::value(int sheet, std::string_view cell) {
  state& s = *s_;
  auto at = s.cell_of(sheet, cell);
  if (!at) return at.error();
  auto [d, a] = *at;
  cell_value out;
  auto row = d->rows.find(a.row);
  if (row == d->rows.end()) return out;
  pugi::xml_node c;
  int last = 0;
  for (pugi::xml_node n = row->second.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || local(n.name()) != "c") continue;
    auto ca = n.attribute("r") ? cell_address::parse(n.attribute("r").value())
                               : std::optional<cell_address>(cell_address{last + 1, a.row});
    // Cells without an address are placed as in cell_node(), so both methods find the same cell.
    last = ca ? ca->column : last + 1;
    if (last == a.column) {
      c = n;
      break;
    }
    if (last > a.column) break;
  }
  if (!c) return out;
  const std::string_view t = c.attribute("t").value();
  pugi::xml_node v = child(c, "v");
  const std::string_view text = v ? v.text().get() : "";
  // Inline text lies in <is> and has no <v>, so it must be handled before the exit for cells
  // without a value.
  if (t == "inlineStr") {
    out.kind = cell_kind::text;
    if (pugi::xml_node is = child(c, "is")) out.text = item_text(is);
    return out;
  }
  // A formula without a stored result ends here too: after set_formula() the cell reads as empty
  // until a spreadsheet program has calculated it and saved the file.
  if (!v) return out;
  if (t == "s") {
    // The shared strings are parsed when the first cell that needs them is read. Positions in the
    // list are the indexes cells refer to, so every <si> must be kept, even an empty one.
    if (!s.strings_read) {
      s.strings_read = true;
      if (!s.strings_part.empty()) {
        pugi::xml_document doc;
        if (status st = s.parse(s.strings_part, doc); !st.ok()) return st;
        for (pugi::xml_node si : doc.document_element().children())
          if (si.type() == pugi::node_element && local(si.name()) == "si")
            s.strings.push_back(item_text(si));
      }
    }
    const long n = std::strtol(std::string(text).c_str(), nullptr, 10);
    if (n < 0 || n >= static_cast<long>(s.strings.size()))
      return s.damaged("shared string " + std::string(text));
    out.kind = cell_kind::text;
    out.text = s.strings[static_cast<size_t>(n)];
    return out;
  }
  // The text result of a formula, stored in the cell itself and not in the shared strings.
  if (t == "str") {
    out.kind = cell_kind::text;
    out.text = unescaped(text);
    return out;
  }
  // The text stays as stored: "1" or "0" for a logical value, a code such as "#DIV/0!" for an
  // error.
  if (t == "b" || t == "e") {
    out.kind = t == "b" ? cell_kind::logical : cell_kind::error;
    out.text = std::string(text);
    return out;
  }
  if (t == "d") {
    // An ISO 8601 date and time.
    out.kind = cell_kind::date_time;
    // Year, month and day are cut out by position, as in "2024-03-15T10:30:00"; the time is not
    // taken over. If the parts form no date, `day` keeps its default while the kind still says
    // date_time.
    if (auto day = date::from_ymd(
            std::atoi(std::string(text.substr(0, 4)).c_str()),
            text.size() >= 7 ? std::atoi(std::string(text.substr(5, 2)).c_str()) : 0,
            text.size() >= 10 ? std::atoi(std::string(text.substr(8, 2)).c_str()) : 0))
      out.day = *day;
    return out;
  }
  // What remains is a number, with or without an explicit type. Dates and amounts are stored as
  // plain numbers too, and only the cell's number format tells them apart.
  auto number = stored_number(text);
  if (!number) return s.damaged(a.text() + ": " + std::string(text));
  out.number = *number;
  out.kind = cell_kind::number;
  if (!s.kinds_read) {
    s.kinds_read = true;
    if (!s.styles_part.empty()) {
      if (!s.styles_read) {
        if (status st = s.parse(s.styles_part, s.styles); !st.ok()) return st;
        s.styles_read = true;
      }
      pugi::xml_node root = s.styles.document_element();
      std::map<int, std::string> codes;
      // The file's own format codes by id. A cell format whose id has no entry here passes an
      // empty code to kind_of_format(), which then decides by the id alone.
      for (pugi::xml_node f : child(root, "numFmts").children())
        if (f.type() == pugi::node_element && local(f.name()) == "numFmt")
          codes[f.attribute("numFmtId").as_int(-1)] = f.attribute("formatCode").value();
      for (pugi::xml_node x : child(root, "cellXfs").children()) {
        if (x.type() != pugi::node_element || local(x.name()) != "xf") continue;
        const int id = x.attribute("numFmtId").as_int(0);
        auto code = codes.find(id);
        s.xf_kinds.push_back(kind_of_format(id, code == codes.end() ? "" : code->second));
      }
    }
  }
  const int style = c.attribute("s").as_int(0);
  const number_format kind = style >= 0 && style < static_cast<int>(s.xf_kinds.size())
                                 ? s.xf_kinds[static_cast<size_t>(style)]
                                 : number_format::number;
  if (kind == number_format::currency) out.kind = cell_kind::currency;
  if (kind == number_format::date_time) {
    out.kind = cell_kind::date_time;
    const double serial = std::strtod(std::string(text).c_str(), nullptr);
    if (serial >= 0 && serial < 2958466) {
      // The whole part of the serial is the day and the fraction the time of day, so 45000.75
      // falls on day 45000; out.number keeps the full value. In the 1900 system serial 1 is 1
      // January 1900 and 59 is 28 February, counted from 31 December 1899. From 61, which is 1
      // March, the base lies one day earlier to make up for the day that never was.
      const int64_t days = static_cast<int64_t>(std::floor(serial));
      // The 1900 system counts a 29 February 1900 that never was.
      date base = s.date1904               ? *date::from_ymd(1904, 1, 1)
                  : days >= 1 && days < 61 ? *date::from_ymd(1899, 12, 31)
                                           : *date::from_ymd(1899, 12, 30);
      out.day = base.plus_days(days);
    }
  }
  return out;
}

// Searches from the bottom for a row with a cell that holds a value or inline text. Rows that are
// merely formatted, or whose formulas have no stored result, do not count; 0 means that nothing
// was found.
result<int> workbook::last_row(int sheet) {
  auto d = s_->sheet(sheet);
  if (!d) return d.error();
  for (auto it = (*d)->rows.rbegin(); it != (*d)->rows.rend(); ++it)
    for (pugi::xml_node c = it->second.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element && local(c.name()) == "c" &&
          (child(c, "v") || child(c, "is")))
        return it->first;
  return 0;
}

status workbook::set_number(int sheet, std::string_view cell, const decimal& value) {
  // Tested before prepare_cell() empties the cell, so a refused amount leaves the old content in
  // place. The address is parsed here as well, so that a wrong one is still reported as such by
  // cell_of().
  if (value.overflowed() && cell_address::parse(cell))
    return status(error_kind::invalid_input,
                  "Iznos za ćeliju " + std::string(cell) + " je prevelik.", s_->path);
  auto at = s_->cell_of(sheet, cell);
  if (!at) return at.error();
  pugi::xml_node c = prepare_cell(*at->first, at->second);
  const std::string pre = prefix_of(c);
  // No type attribute is written: prepare_cell() has removed any old one, and a cell without it
  // holds a number.
  c.append_child((pre + "v").c_str()).text() = value.to_string().c_str();
  return {};
}

status workbook::set_text(int sheet, std::string_view cell, std::string_view utf8) {
  auto at = s_->cell_of(sheet, cell);
  if (!at) return at.error();
  pugi::xml_node c = prepare_cell(*at->first, at->second);
  const std::string pre = prefix_of(c);
  // The text is stored in the cell itself, which leaves the shared strings and their indexes
  // untouched.
  c.append_attribute("t") = "inlineStr";
  pugi::xml_node t = c.append_child((pre + "is").c_str()).append_child((pre + "t").c_str());
  // Without this, readers may drop blanks at the start and end of the text.
  t.append_attribute("xml:space") = "preserve";
  t.text() = xstring(utf8).c_str();
  return {};
}

status workbook::set_formula(int sheet, std::string_view cell, std::string_view formula) {
  auto at = s_->cell_of(sheet, cell);
  if (!at) return at.error();
  pugi::xml_node c = prepare_cell(*at->first, at->second);
  const std::string pre = prefix_of(c);
  // The formula is written as given, and the file format expects it without a leading "=". No
  // result is stored; the recalculation that save() asks for supplies it on opening.
  c.append_child((pre + "f").c_str()).text() = std::string(formula).c_str();
  return {};
}

namespace {

// Spreadsheet programs reserve the first two fills for "none" and "gray125", so both must be
// there; the first fill that format() adds then gets index 2. The single entry of cellXfs is style
// 0, which cells without a style attribute use.
constexpr const char* blank_styles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
    "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
    "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
    "builtinId=\"0\"/></cellStyles></styleSheet>";

// The elements of a list of the style sheet ("fonts", "fills", ...), made
// in the order the style sheet keeps them when it lacks the list.
pugi::xml_node style_list(pugi::xml_node root, const char* name) {
  // The order of the lists is fixed by the format. The last list present before the wanted one
  // becomes its neighbour: when "borders" is missing and both fonts and fills exist, it goes after
  // fills. With no predecessor it becomes the first child.
  if (pugi::xml_node n = child(root, name)) return n;
  static const char* order[] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs"};
  pugi::xml_node after;
  for (const char* o : order) {
    if (std::string_view(o) == name) break;
    if (pugi::xml_node n = child(root, o)) after = n;
  }
  const std::string tag = prefix_of(root) + name;
  return after ? root.insert_child_after(tag.c_str(), after) : root.prepend_child(tag.c_str());
}

// Positions in the result equal the ids used in the style sheet, which is why text, comments and
// foreign elements are left out.
std::vector<pugi::xml_node> items(pugi::xml_node list, const char* name) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && local(n.name()) == name) out.push_back(n);
  return out;
}

// Appends `item` to the list and sets its count; the new item's index.
int append_item(pugi::xml_node list, const pugi::xml_node& item, const char* name) {
  // append_copy makes a deep copy, so callers may build the item in a scratch document that ends
  // with their block. With two fills present, the new one gets index 2 and the count becomes 3.
  list.append_copy(item);
  int n = static_cast<int>(items(list, name).size());
  if (list.attribute("count"))
    list.attribute("count") = n;
  else
    list.append_attribute("count") = n;
  return n - 1;
}

void set_attr(pugi::xml_node n, const char* name, const std::string& v) {
  if (n.attribute(name))
    n.attribute(name) = v.c_str();
  else
    n.append_attribute(name) = v.c_str();
}

}  // namespace

// Adds bold, fill or borders to the styles cells already have, without touching their contents.
// Cells refer to a style by index and may share it with cells outside the range, so an existing
// style is not altered: a changed copy is appended and the cell pointed at it.
status workbook::format(int sheet, std::string_view range, const cell_format& f) {
  state& s = *s_;
  const auto colon = range.find(':');
  auto lo = cell_address::parse(range.substr(0, colon));
  // A single cell counts as a range with equal corners. Corners in the wrong order, as in "C3:A1",
  // are refused before anything is changed.
  auto hi = colon == std::string_view::npos ? lo : cell_address::parse(range.substr(colon + 1));
  if (!lo || !hi || hi->column < lo->column || hi->row < lo->row)
    return status(error_kind::invalid_input, "Raspon " + std::string(range) + " ne postoji.",
                  s.path);
  auto d = s.sheet(sheet);
  if (!d) return d.error();
  if (!s.styles_read) {
    if (s.styles_part.empty()) {
      // A workbook without a style sheet gets the blank one.
      s.styles_part = ooxml::dir_of(s.main) + "styles.xml";
      if (!s.styles.load_string(blank_styles)) return s.damaged("styles");
      pugi::xml_node rels = s.book_rels.document_element();
      pugi::xml_node r = rels.append_child((prefix_of(rels) + "Relationship").c_str());
      // Takes the first free number: with rId1 and rId2 in use, the new relationship becomes rId3.
      int id = 1;
      while (rels.find_child_by_attribute("Id", ("rId" + std::to_string(id)).c_str())) ++id;
      r.append_attribute("Id") = ("rId" + std::to_string(id)).c_str();
      r.append_attribute("Type") = (std::string(ooxml::relationship_types) + "/styles").c_str();
      // The target is relative to the folder of the workbook part, while PartName below starts at
      // the root of the package. Both must lead to styles_part, the name under which save() writes
      // the document.
      r.append_attribute("Target") = "styles.xml";
      pugi::xml_node types = s.types.document_element();
      pugi::xml_node o = types.append_child((prefix_of(types) + "Override").c_str());
      o.append_attribute("PartName") = ("/" + s.styles_part).c_str();
      o.append_attribute("ContentType") =
          "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
    } else if (status st = s.parse(s.styles_part, s.styles); !st.ok()) {
      return st;
    }
    s.styles_read = true;
  }
  pugi::xml_node root = s.styles.document_element();
  const std::string pre = prefix_of(root);
  pugi::xml_node fonts = style_list(root, "fonts"), fills = style_list(root, "fills"),
                 borders = style_list(root, "borders"), xfs = style_list(root, "cellXfs");
  // Style 0 has to exist: cells without a style use it, and restyled() falls back on it when a
  // cell's index is out of range.
  if (items(xfs, "xf").empty()) {
    pugi::xml_node x = xfs.append_child((pre + "xf").c_str());
    for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"}) x.append_attribute(a) = "0";
    set_attr(xfs, "count", "1");
  }

  // The style of `old` with the format added.
  auto restyled = [&](int old) {
    // Cells with the same old style share one new one: a range of a hundred equal cells adds a
    // single entry to the style sheet. The fill is part of the key, so another colour makes
    // another style.
    auto key = std::make_tuple(old, f.bold, f.fill, f.thin_borders);
    auto it = s.formatted.find(key);
    if (it != s.formatted.end()) return it->second;
    auto all = items(xfs, "xf");
    pugi::xml_document scratch;
    // Starting from a copy keeps what the format does not mention, such as the number format and
    // alignment. An amount that is made bold is still shown as an amount.
    pugi::xml_node x = scratch.append_copy(
        all[static_cast<size_t>(old >= 0 && old < static_cast<int>(all.size()) ? old : 0)]);
    if (f.bold) {
      auto list = items(fonts, "font");
      const int id = x.attribute("fontId").as_int(0);
      pugi::xml_document fd;
      // The font is copied as well, so that size, name and colour stay and only the bold mark is
      // added. An invalid font id gives an otherwise empty font.
      pugi::xml_node font = list.empty() || id < 0 || id >= static_cast<int>(list.size())
                                ? fd.append_child((pre + "font").c_str())
                                : fd.append_copy(list[static_cast<size_t>(id)]);
      if (!child(font, "b")) font.prepend_child((pre + "b").c_str());
      set_attr(x, "fontId", std::to_string(append_item(fonts, font, "font")));
      set_attr(x, "applyFont", "1");
    }
    if (!f.fill.empty()) {
      pugi::xml_document fd;
      pugi::xml_node fill = fd.append_child((pre + "fill").c_str());
      pugi::xml_node pattern = fill.append_child((pre + "patternFill").c_str());
      pattern.append_attribute("patternType") = "solid";
      // The attribute takes alpha before the colour, so a fill of "FFFF00" is written as
      // "FFFFFF00". A fill and a border replace the old ones whole, unlike the font.
      pattern.append_child((pre + "fgColor").c_str()).append_attribute("rgb") =
          ("FF" + f.fill).c_str();
      pattern.append_child((pre + "bgColor").c_str()).append_attribute("indexed") = "64";
      set_attr(x, "fillId", std::to_string(append_item(fills, fill, "fill")));
      set_attr(x, "applyFill", "1");
    }
    if (f.thin_borders) {
      pugi::xml_document bd;
      pugi::xml_node border = bd.append_child((pre + "border").c_str());
      for (const char* side : {"left", "right", "top", "bottom"}) {
        pugi::xml_node n = border.append_child((pre + side).c_str());
        n.append_attribute("style") = "thin";
        n.append_child((pre + "color").c_str()).append_attribute("indexed") = "64";
      }
      border.append_child((pre + "diagonal").c_str());
      set_attr(x, "borderId", std::to_string(append_item(borders, border, "border")));
      set_attr(x, "applyBorder", "1");
    }
    const int made = append_item(xfs, x, "xf");
    s.formatted[key] = made;
    return made;
  };

  for (int r = lo->row; r <= hi->row; ++r)
    for (int c = lo->column; c <= hi->column; ++c) {
      // Missing cells are made, so that borders and fills also cover the empty places of the
      // range. A second call on the same cell starts from the style the first one made, so formats
      // add up.
      pugi::xml_node cell = cell_node(**d, cell_address{c, r});
      const int old = cell.attribute("s") ? cell.attribute("s").as_int(0) : 0;
      set_attr(cell, "s", std::to_string(restyled(old)));
    }
  (*d)->dirty = true;
  s.styles_dirty = true;
  return {};
}

// Makes the cell the one selected in the sheet's first view, replacing the selections stored
// there. It changes neither the scroll position nor which sheet is shown on opening.
status workbook::select(int sheet, std::string_view cell) {
  auto at = s_->cell_of(sheet, cell);
  if (!at) return at.error();
  auto [d, a] = *at;
  pugi::xml_node root = d->doc.document_element();
  const std::string pre = prefix_of(root);
  pugi::xml_node views = child(root, "sheetViews");
  if (!views) {
    // In its place: after the sheet's properties and used range.
    pugi::xml_node after;
    for (const char* name : {"dimension", "sheetPr"})
      if ((after = child(root, name))) break;
    const std::string tag = pre + "sheetViews";
    views = after ? root.insert_child_after(tag.c_str(), after) : root.prepend_child(tag.c_str());
  }
  pugi::xml_node view = child(views, "sheetView");
  if (!view) {
    view = views.append_child((pre + "sheetView").c_str());
    view.append_attribute("workbookViewId") = "0";
  }
  for (pugi::xml_node n = view.first_child(); n;) {
    // The sibling is fetched first, because a removed node can no longer lead to the next one.
    pugi::xml_node next = n.next_sibling();
    if (n.type() == pugi::node_element && local(n.name()) == "selection") view.remove_child(n);
    n = next;
  }
  // A selection follows the view's pane, when it has one.
  pugi::xml_node pane = child(view, "pane");
  const std::string tag = pre + "selection";
  pugi::xml_node sel =
      pane ? view.insert_child_after(tag.c_str(), pane) : view.prepend_child(tag.c_str());
  // In a split or frozen view a selection belongs to a pane. Without the name it would apply to
  // the top left pane and not to the active one.
  if (pane && pane.attribute("activePane"))
    sel.append_attribute("pane") = pane.attribute("activePane").value();
  sel.append_attribute("activeCell") = a.text().c_str();
  sel.append_attribute("sqref") = a.text().c_str();
  d->dirty = true;
  return {};
}

namespace {

// Drops the cached results of every formula of a sheet; true when there
// were any.
bool clear_results(sheet_doc& d) {
  // Works on the parsed tree and keeps the formulas. The type goes with the value, since t="str"
  // or t="e" describes the result just removed. The return value lets save() leave a sheet
  // unwritten when there was nothing to clear.
  bool any = false;
  for (const auto& [r, row] : d.rows)
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || local(c.name()) != "c" || !child(c, "f")) continue;
      pugi::xml_node v = child(c, "v");
      if (!v && !c.attribute("t")) continue;
      if (v) c.remove_child(v);
      c.remove_attribute("t");
      any = true;
    }
  return any;
}

// Tells the program that opens the file to calculate every formula, which is needed because save()
// removes the stored results. A missing calcPr is put after the nearest predecessor found,
// definedNames first, as the order of the workbook's elements is fixed.
void mark_full_calculation(pugi::xml_document& book) {
  pugi::xml_node root = book.document_element();
  pugi::xml_node calc = child(root, "calcPr");
  if (!calc) {
    pugi::xml_node after;
    for (const char* name : {"definedNames", "externalReferences", "functionGroups", "sheets"})
      if ((after = child(root, name))) break;
    std::string tag = prefix_of(root) + "calcPr";
    calc = after ? root.insert_child_after(tag.c_str(), after) : root.append_child(tag.c_str());
  }
  if (calc.attribute("fullCalcOnLoad"))
    calc.attribute("fullCalcOnLoad") = "1";
  else
    calc.append_attribute("fullCalcOnLoad") = "1";
}

}  // namespace

status workbook::save(env& e, const std::string& path) {
  state& s = *s_;
  // Every sheet's cached results go, so that no reader shows a total of
  // the template's figures.
  for (int n = 1; n <= sheet_count(); ++n) {
    // A sheet not yet loaded is searched as raw text, which spares parsing those without formulas.
    // A loaded one is walked in any case, because its current content is in the tree and not in
    // the package.
    auto raw = s.loaded.count(n) ? result<std::string>(std::string("<f"))
                                 : s.read(s.sheets[static_cast<size_t>(n - 1)].part);
    if (!raw) return raw.error();
    // The second pattern catches formulas under a namespace prefix, as in <x:f>. Other elements
    // beginning with f also match, which costs a parse but changes nothing.
    if (raw->find("<f") == std::string::npos && raw->find(":f") == std::string::npos) continue;
    auto d = s.sheet(n);
    if (!d) {
      if (d.error().kind() == error_kind::invalid_input) continue;  // a chart sheet
      return d.error();
    }
    if (clear_results(**d)) (*d)->dirty = true;
  }
  mark_full_calculation(s.book);
  // The calculation chain lists the cells that hold formulas, and the setters may have removed or
  // added some. The part, its relationship and its content type entry must go together, as a
  // reference to a missing part makes the package invalid; spreadsheet programs build the chain
  // again.
  if (!s.calc_chain.empty()) {
    pugi::xml_node root = s.book_rels.document_element();
    for (pugi::xml_node r = root.first_child(); r;) {
      pugi::xml_node next = r.next_sibling();
      if (std::string_view(r.attribute("Type").value()).ends_with("/calcChain"))
        root.remove_child(r);
      r = next;
    }
    pugi::xml_node types = s.types.document_element();
    for (pugi::xml_node o = types.first_child(); o;) {
      pugi::xml_node next = o.next_sibling();
      if (local(o.name()) == "Override" && o.attribute("PartName").value() == "/" + s.calc_chain)
        types.remove_child(o);
      o = next;
    }
  }

  // The parts written anew.
  std::vector<ooxml::part> parts;
  auto add = [&](const std::string& name, const pugi::xml_document& d) {
    parts.emplace_back(name, ooxml::part_bytes(d));
  };
  // The workbook part has always changed by now through the calculation mark. The relationships
  // and content types may have lost the calculation chain or gained a style sheet, so all three
  // are written each time; sheets and styles only when marked.
  add(s.main, s.book);
  add(s.book_rels_name, s.book_rels);
  add("[Content_Types].xml", s.types);
  for (const auto& [n, d] : s.loaded)
    if (d->dirty) add(s.sheets[static_cast<size_t>(n - 1)].part, d->doc);
  if (s.styles_dirty) add(s.styles_part, s.styles);
  std::vector<std::string> dropped;
  if (!s.calc_chain.empty()) dropped.push_back(s.calc_chain);
  return s.pkg.save(e, path, parts, dropped);
}

// Writes the smallest workbook that open() and the setters can work on: one empty sheet and the
// default styles. The relationship ids tie it together: rId1 in the workbook must be the id of the
// worksheet's relationship, or open() reports the sheet as damaged.
status write_blank(env& e, const std::string& path) {
  const std::string sml = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string types = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  const std::string rel(ooxml::relationship_types);
  return ooxml::write_package(
      e, path,
      {{"xl/workbook.xml", types + "sheet.main+xml",
        "<workbook xmlns=\"" + sml + "\" xmlns:r=\"" + rel +
            "\"><sheets><sheet name=\"List1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
            "</workbook>"},
       {"xl/_rels/workbook.xml.rels", "application/vnd.openxmlformats-package.relationships+xml",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
            rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" " +
            "Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
       {"xl/styles.xml", types + "styles+xml",
        "<styleSheet xmlns=\"" + sml +
            "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
            "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
            "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
            "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\">"
            "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
            "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
            "builtinId=\"0\"/></cellStyles></styleSheet>"},
       {"xl/worksheets/sheet1.xml", types + "worksheet+xml",
        "<worksheet xmlns=\"" + sml +
            "\"><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
            "<sheetData/></worksheet>"}});
}

// Judges by the lock files that office programs put beside an open document, the first form being
// LibreOffice's and the others Excel's. For Obrazac.xlsx the shortened owner file is ~$razac.xlsx.
// The mere presence counts, so a lock left behind by a crash also gives true.
bool is_open_elsewhere(env& e, const std::string& path) {
  const std::string dir = parent_dir(path), name = file_name(path);
  if (e.exists(join_path(dir, ".~lock." + name + "#"))) return true;
  if (e.exists(join_path(dir, "~$" + name))) return true;
  // Excel shortens the owner file of a long name by its first two letters.
  return name.size() > 2 && e.exists(join_path(dir, "~$" + name.substr(2)));
}

result<std::string> convert_xls(programs& progs, env& e, const std::string& xls,
                                const std::string& folder) {
  auto soffice = progs.find("soffice");
  if (!soffice)
    return status(error_kind::refused,
                  "Obrazac .xls ne mogu pretvoriti: LibreOffice (soffice) nije instaliran. "
                  "Spremite obrazac kao .xlsx.",
                  xls);
  std::string base = file_name(xls);
  auto dot = base.rfind('.');
  // Only the last extension is cut, as soffice does when it names its output: "a.b.xls" becomes
  // "a.b.xlsx". The name must be worked out here because the converter is given a folder and not a
  // file name.
  if (dot != std::string::npos) base.resize(dot);
  const std::string target = join_path(folder, base + ".xlsx");
  run_options o;
  // Three minutes, as a first start has to create the whole user profile before it converts
  // anything.
  o.timeout_ms = 180000;
  o.working_dir = folder;
  // A profile of its own in the working folder keeps the conversion apart from a LibreOffice the
  // user has open; with a shared profile the request would go to the running instance. The setting
  // is a URL, hence the encoding of the path.
  auto r = progs.run(
      *soffice,
      {"-env:UserInstallation=file://" + percent_encoded(join_path(folder, "profil"), "/"),
       "--headless", "--norestore", "--nologo", "--convert-to", "xlsx", "--outdir", folder, xls},
      o);
  // The exit code alone is not taken as proof: the output file must exist as well. The error
  // carries either the program's own messages or the reason it could not be run.
  if (!r || !r->succeeded() || !e.exists(target))
    return status(error_kind::refused,
                  "Obrazac " + file_name(xls) + " nije moguće pretvoriti u .xlsx.",
                  xls + (r ? ": " + r->err : ": " + r.error().describe()));
  return target;
}

}  // namespace platform::xlsx
