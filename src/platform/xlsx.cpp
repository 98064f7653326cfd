#include "platform/xlsx.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <pugixml.hpp>

#include "platform/https.h"
#include "platform/process.h"

namespace platform::xlsx {

namespace {

constexpr int max_columns = 16384;
constexpr int max_rows = 1048576;

status damaged(const std::string& path, const std::string& what) {
  return status(error_kind::damaged,
                "Obrazac " + file_name(path) + " nije ispravna radna knjiga (.xlsx).",
                path + ": " + what);
}

std::string_view local(const char* name) {
  std::string_view n(name);
  auto colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

std::string prefix_of(const pugi::xml_node& n) {
  std::string_view name(n.name());
  auto colon = name.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

pugi::xml_node child(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && local(c.name()) == name) return c;
  return {};
}

// The attribute `name` in any namespace prefix ("r:id").
pugi::xml_attribute attribute(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (local(a.name()) == name) return a;
  return {};
}

constexpr unsigned parse_flags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_pi;

std::string serialize(const pugi::xml_document& d) {
  struct sink : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override {
      out.append(static_cast<const char*>(data), size);
    }
  } w;
  d.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(w.out);
}

// "xl/worksheets/sheet1.xml" from a relationship target seen from `base`
// ("xl/").
std::string resolve_target(const std::string& base, std::string_view target) {
  if (!target.empty() && target[0] == '/') return std::string(target.substr(1));
  std::string path = base + std::string(target);
  // Fold "a/../".
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

std::string rels_of(const std::string& part) {
  auto slash = part.rfind('/');
  std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return dir + "_rels/" + name + ".rels";
}

std::string dir_of(const std::string& part) {
  auto slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// A text as an XML string item: the characters XML cannot hold, and an
// underscore that would read as such an escape, written as _xHHHH_.
std::string xstring(std::string_view s) {
  std::string out;
  auto hex4 = [](unsigned v) {
    static const char* d = "0123456789ABCDEF";
    std::string h = "_x";
    for (int i = 3; i >= 0; --i) h += d[(v >> (i * 4)) & 15];
    return h + "_";
  };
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

std::optional<cell_address> cell_address::parse(std::string_view a1) {
  size_t i = 0;
  int col = 0;
  while (i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i])) && i < 3) {
    col = col * 26 + (std::toupper(static_cast<unsigned char>(a1[i])) - 'A' + 1);
    ++i;
  }
  if (i == 0 || i == a1.size() || a1[i] == '0') return std::nullopt;
  long row = 0;
  for (; i < a1.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(a1[i])) || row > max_rows) return std::nullopt;
    row = row * 10 + (a1[i] - '0');
  }
  if (col > max_columns || row < 1 || row > max_rows) return std::nullopt;
  return cell_address{col, static_cast<int>(row)};
}

std::string cell_address::text() const {
  std::string letters;
  for (int c = column; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

namespace {

std::string column_letters(int c) {
  std::string s = cell_address{c, 1}.text();
  return s.substr(0, s.size() - 1);
}

bool ident_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
         c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

// A token of a formula read as a reference: "$A$1", "B7", "C" or "12" (the
// last two only beside ':').
struct ref_parts {
  bool col_abs = false, row_abs = false;
  int col = 0, row = 0;  // 0: not there
};

std::optional<ref_parts> read_ref(std::string_view t, bool in_range) {
  ref_parts r;
  size_t i = 0;
  if (i < t.size() && t[i] == '$') r.col_abs = true, ++i;
  size_t letters = 0;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) {
    r.col = r.col * 26 + (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 1);
    ++i, ++letters;
    if (letters > 3) return std::nullopt;
  }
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
      j = std::min(j + 1, f.size());
      out.append(f.substr(i, j - i));
      i = j;
      continue;
    }
    if (c == '[') {
      // A workbook index or a structured reference: kept whole.
      int depth = 0;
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
      out += lost ? std::string("#REF!") : moved;
    }
    i = j;
  }
  return out;
}

namespace {

struct sheet_doc {
  pugi::xml_document doc;
  pugi::xml_node data;  // sheetData
  std::map<int, pugi::xml_node> rows;
  bool dirty = false;
};

int number_attr(const pugi::xml_node& n, const char* name, int fallback) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return fallback;
  return a.as_int(fallback);
}

}  // namespace

struct workbook::state {
  std::string path;
  zip_t* zip = nullptr;
  std::string main;  // "xl/workbook.xml"
  pugi::xml_document book, book_rels, types;
  std::string book_rels_name;
  struct sheet_entry {
    std::string name;
    std::string part;
  };
  std::vector<sheet_entry> sheets;
  std::map<int, std::unique_ptr<sheet_doc>> loaded;
  std::string calc_chain;  // the part, when the workbook has one

  ~state() {
    if (zip) zip_discard(zip);
  }

  result<std::string> read(const std::string& name) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return status(error_kind::not_found, "Obrazac nema dijela " + name + ".", path + ": " + name);
    zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
    if (!f) return damaged(path, name + ": " + zip_strerror(zip));
    std::string out(static_cast<size_t>(st.size), '\0');
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return damaged(path, name);
    return out;
  }

  status parse(const std::string& name, pugi::xml_document& d) {
    auto text = read(name);
    if (!text) return text.error();
    auto r = d.load_buffer(text->data(), text->size(), parse_flags, pugi::encoding_utf8);
    if (!r) return damaged(path, name + ": " + r.description());
    return {};
  }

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
      for (const char* name : {"cols", "sheetFormatPr", "sheetViews", "dimension", "sheetPr"})
        if ((after = child(root, name))) break;
      std::string tag = prefix_of(root) + "sheetData";
      doc->data =
          after ? root.insert_child_after(tag.c_str(), after) : root.prepend_child(tag.c_str());
    }
    int last = 0;
    for (pugi::xml_node r = doc->data.first_child(); r; r = r.next_sibling()) {
      if (r.type() != pugi::node_element || local(r.name()) != "row") continue;
      last = number_attr(r, "r", last + 1);
      doc->rows[last] = r;
    }
    sheet_doc* raw = doc.get();
    loaded.emplace(n, std::move(doc));
    return raw;
  }
};

workbook::workbook(std::unique_ptr<state> s) : s_(std::move(s)) {}
workbook::workbook(workbook&&) noexcept = default;
workbook& workbook::operator=(workbook&&) noexcept = default;
workbook::~workbook() = default;

result<workbook> workbook::open(const std::string& path) {
  auto s = std::make_unique<state>();
  s->path = path;
  int err = 0;
  s->zip = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!s->zip) {
    if (err == ZIP_ER_NOENT || err == ZIP_ER_OPEN)
      return status(error_kind::not_found, "Obrazac " + file_name(path) + " ne postoji.", path);
    return damaged(path, "zip " + std::to_string(err));
  }
  pugi::xml_document root_rels;
  status st = s->parse("_rels/.rels", root_rels);
  if (!st.ok()) return st;
  for (pugi::xml_node r : root_rels.document_element().children()) {
    std::string_view type = r.attribute("Type").value();
    if (local(r.name()) == "Relationship" && type.ends_with("/officeDocument"))
      s->main = resolve_target("", r.attribute("Target").value());
  }
  if (s->main.empty()) return damaged(path, "no officeDocument relationship");
  if (!(st = s->parse(s->main, s->book)).ok()) return st;
  s->book_rels_name = rels_of(s->main);
  if (!(st = s->parse(s->book_rels_name, s->book_rels)).ok()) return st;
  if (!(st = s->parse("[Content_Types].xml", s->types)).ok()) return st;

  std::map<std::string, std::string> targets;
  const std::string base = dir_of(s->main);
  for (pugi::xml_node r : s->book_rels.document_element().children()) {
    if (local(r.name()) != "Relationship") continue;
    std::string target = resolve_target(base, r.attribute("Target").value());
    if (std::string_view(r.attribute("Type").value()).ends_with("/calcChain"))
      s->calc_chain = target;
    targets[r.attribute("Id").value()] = target;
  }
  pugi::xml_node sheets = child(s->book.document_element(), "sheets");
  for (pugi::xml_node sh : sheets.children()) {
    if (local(sh.name()) != "sheet") continue;
    auto it = targets.find(attribute(sh, "id").value());
    if (it == targets.end())
      return damaged(path, std::string("sheet ") + sh.attribute("name").value());
    s->sheets.push_back({sh.attribute("name").value(), it->second});
  }
  if (s->sheets.empty()) return damaged(path, "no sheets");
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
  const std::string pre = prefix_of(d.data);
  pugi::xml_node row;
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
    if (!c.attribute("r")) c.prepend_attribute("r") = cell_address{last, a.row}.text().c_str();
    if (last == a.column) return c;
    if (last > a.column) {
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
  const std::string si = f.attribute("si").value();
  const std::string formula = f.text().get();
  pugi::xml_node heir;
  cell_address heir_at, lo{max_columns, max_rows}, hi{0, 0};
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
  g.text() = shift_formula(formula, heir_at.row - at.row, heir_at.column - at.column).c_str();
  std::string ref = lo.text() + (lo.column == hi.column && lo.row == hi.row ? "" : ":" + hi.text());
  if (g.attribute("ref"))
    g.attribute("ref") = ref.c_str();
  else
    g.append_attribute("ref") = ref.c_str();
}

pugi::xml_node prepare_cell(sheet_doc& d, const cell_address& a) {
  pugi::xml_node c = cell_node(d, a);
  pugi::xml_node f = child(c, "f");
  if (f && std::string_view(f.attribute("t").value()) == "shared" && f.attribute("ref") &&
      f.text().get()[0] != '\0')
    hand_on_shared(d, c, f, a);
  while (c.first_child()) c.remove_child(c.first_child());
  c.remove_attribute("t");
  c.remove_attribute("cm");
  c.remove_attribute("vm");
  d.dirty = true;
  return c;
}

}  // namespace

status workbook::set_number(int sheet, std::string_view cell, const decimal& value) {
  auto a = cell_address::parse(cell);
  if (!a)
    return status(error_kind::invalid_input, "Ćelija " + std::string(cell) + " ne postoji.",
                  s_->path);
  if (value.overflowed())
    return status(error_kind::invalid_input,
                  "Iznos za ćeliju " + std::string(cell) + " je prevelik.", s_->path);
  auto d = s_->sheet(sheet);
  if (!d) return d.error();
  pugi::xml_node c = prepare_cell(**d, *a);
  const std::string pre = prefix_of(c);
  c.append_child((pre + "v").c_str()).text() = value.to_string().c_str();
  return {};
}

status workbook::set_text(int sheet, std::string_view cell, std::string_view utf8) {
  auto a = cell_address::parse(cell);
  if (!a)
    return status(error_kind::invalid_input, "Ćelija " + std::string(cell) + " ne postoji.",
                  s_->path);
  auto d = s_->sheet(sheet);
  if (!d) return d.error();
  pugi::xml_node c = prepare_cell(**d, *a);
  const std::string pre = prefix_of(c);
  c.append_attribute("t") = "inlineStr";
  pugi::xml_node t = c.append_child((pre + "is").c_str()).append_child((pre + "t").c_str());
  t.append_attribute("xml:space") = "preserve";
  t.text() = xstring(utf8).c_str();
  return {};
}

namespace {

// Drops the cached results of every formula of a sheet; true when there
// were any.
bool clear_results(sheet_doc& d) {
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
    auto raw = s.loaded.count(n) ? result<std::string>(std::string("<f"))
                                 : s.read(s.sheets[static_cast<size_t>(n - 1)].part);
    if (!raw) return raw.error();
    if (raw->find("<f") == std::string::npos && raw->find(":f") == std::string::npos) continue;
    auto d = s.sheet(n);
    if (!d) {
      if (d.error().kind() == error_kind::invalid_input) continue;  // a chart sheet
      return d.error();
    }
    if (clear_results(**d)) (*d)->dirty = true;
  }
  mark_full_calculation(s.book);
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

  // The parts written anew, with their XML declaration.
  std::vector<std::pair<std::string, std::string>> parts;
  auto add = [&](const std::string& name, const pugi::xml_document& d) {
    parts.emplace_back(
        name, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" + serialize(d));
  };
  add(s.main, s.book);
  add(s.book_rels_name, s.book_rels);
  add("[Content_Types].xml", s.types);
  for (const auto& [n, d] : s.loaded)
    if (d->dirty) add(s.sheets[static_cast<size_t>(n - 1)].part, d->doc);

  const std::string temp = join_path(parent_dir(path), "." + file_name(path) + ".novi");
  if (e.exists(temp)) (void)e.remove(temp);
  status st = e.copy_file(s.path, temp);
  if (!st.ok()) return std::move(st).with_context(temp);
  int err = 0;
  zip_t* out = zip_open(temp.c_str(), 0, &err);
  auto fail = [&](const std::string& what) {
    if (out) zip_discard(out);
    (void)e.remove(temp);
    return status(error_kind::io, "Popunjeni obrazac " + file_name(path) + " nije spremljen.",
                  path + ": " + what);
  };
  if (!out) return fail("zip_open " + std::to_string(err));
  for (const auto& [name, bytes] : parts) {
    zip_source_t* src = zip_source_buffer(out, bytes.data(), bytes.size(), 0);
    if (!src) return fail(zip_strerror(out));
    zip_int64_t i = zip_name_locate(out, name.c_str(), 0);
    if ((i >= 0 ? zip_file_replace(out, static_cast<zip_uint64_t>(i), src, 0)
                : zip_file_add(out, name.c_str(), src, 0)) < 0) {
      zip_source_free(src);
      return fail(name + ": " + zip_strerror(out));
    }
  }
  if (!s.calc_chain.empty()) {
    zip_int64_t i = zip_name_locate(out, s.calc_chain.c_str(), 0);
    if (i >= 0 && zip_delete(out, static_cast<zip_uint64_t>(i)) != 0)
      return fail(s.calc_chain + ": " + zip_strerror(out));
  }
  if (zip_close(out) != 0) return fail(zip_strerror(out));
  out = nullptr;
  st = e.rename(temp, path);
  if (!st.ok()) {
    (void)e.remove(temp);
    return st;
  }
  return {};
}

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
  if (dot != std::string::npos) base.resize(dot);
  const std::string target = join_path(folder, base + ".xlsx");
  run_options o;
  o.timeout_ms = 180000;
  o.working_dir = folder;
  auto r = progs.run(
      *soffice,
      {"-env:UserInstallation=file://" + percent_encoded(join_path(folder, "profil"), "/"),
       "--headless", "--norestore", "--nologo", "--convert-to", "xlsx", "--outdir", folder, xls},
      o);
  if (!r || !r->succeeded() || !e.exists(target))
    return status(error_kind::refused,
                  "Obrazac " + file_name(xls) + " nije moguće pretvoriti u .xlsx.",
                  xls + (r ? ": " + r->err : ": " + r.error().describe()));
  return target;
}

}  // namespace platform::xlsx
