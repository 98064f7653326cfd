#include "platform/xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/codepage.h"
#include "platform/outside_file.h"
#include "platform/strict.h"
#include "platform/text.h"

namespace platform::xml {

struct document::impl {
  pugi::xml_document doc;
  // Where each line break of the parsed UTF-8 text stands, for the line of
  // a value; empty for the UTF-16 and UTF-32 forms pugixml converts itself.
  std::vector<size_t> breaks;
  bool lines = false;
};

namespace {

const char* parse_fault(pugi::xml_parse_status s) {
  switch (s) {
    case pugi::status_out_of_memory:
      return "nema dovoljno memorije";
    case pugi::status_unrecognized_tag:
      return "nepoznata oznaka";
    case pugi::status_bad_pi:
      return "neispravna uputa obradi (<?...?>)";
    case pugi::status_bad_comment:
      return "neispravan komentar";
    case pugi::status_bad_cdata:
      return "neispravan CDATA odjeljak";
    case pugi::status_bad_doctype:
      return "neispravna definicija tipa dokumenta";
    case pugi::status_bad_pcdata:
      return "neispravan tekst";
    case pugi::status_bad_start_element:
      return "neispravna početna oznaka elementa";
    case pugi::status_bad_attribute:
      return "neispravan atribut";
    case pugi::status_bad_end_element:
      return "neispravna završna oznaka elementa";
    case pugi::status_end_element_mismatch:
      return "završna oznaka ne odgovara početnoj";
    case pugi::status_no_document_element:
      return "nema korijenskog elementa";
    default:
      return "neispravan sadržaj";
  }
}

// The encoding named by the declaration at the start of `bytes`, in
// lower case; empty when the text does not begin with an ASCII declaration
// that names one (a byte order mark, UTF-16 without one, no declaration).
std::string declared_encoding(std::string_view bytes) {
  if (!bytes.starts_with("<?xml")) return {};
  const size_t end = bytes.find("?>");
  if (end == std::string_view::npos) return {};
  const std::string_view decl = bytes.substr(0, end);
  const size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  size_t i = at + 8;
  while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' ||
                             decl[i] == '\n' || decl[i] == '='))
    ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
  const char quote = decl[i];
  const size_t close = decl.find(quote, i + 1);
  if (close == std::string_view::npos) return {};
  return ascii_lower(decl.substr(i + 1, close - i - 1));
}

size_t line_of(std::string_view text, ptrdiff_t offset) {
  const size_t upto = offset < 0 ? 0 : std::min(text.size(), static_cast<size_t>(offset));
  size_t line = 1;
  for (size_t i = 0; i < upto; ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// One step of a path: an element's name and its position among the
// children of that name, or an attribute.
struct step {
  std::string_view name;
  size_t position = 0;
  bool attribute = false;
  bool valid = true;
};

step parse_step(std::string_view s) {
  step out;
  if (s.starts_with('@')) {
    out.attribute = true;
    out.name = s.substr(1);
    return out;
  }
  const size_t open = s.find('[');
  if (open == std::string_view::npos || !s.ends_with(']')) {
    out.name = s;
    return out;
  }
  out.name = s.substr(0, open);
  const std::string_view digits = s.substr(open + 1, s.size() - open - 2);
  if (digits.empty()) out.valid = false;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      out.valid = false;
      break;
    }
    out.position = out.position * 10 + static_cast<size_t>(c - '0');
  }
  return out;
}

struct found {
  pugi::xml_node node;
  pugi::xml_attribute attribute;
  explicit operator bool() const { return node || attribute; }
};

found follow(const pugi::xml_document& doc, std::string_view path) {
  found at{doc.document_element(), {}};
  if (!at.node) return {};
  size_t from = 0;
  while (from <= path.size()) {
    size_t slash = path.find('/', from);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view piece = path.substr(from, slash - from);
    from = slash + 1;
    if (piece.empty()) {
      if (slash == path.size()) break;
      continue;
    }
    if (at.attribute) return {};  // an attribute has no children
    const step s = parse_step(piece);
    if (!s.valid || s.name.empty()) return {};
    if (s.attribute) {
      pugi::xml_attribute a;
      for (pugi::xml_attribute x = at.node.first_attribute(); x; x = x.next_attribute())
        if (std::string_view(x.name()) == s.name) {
          a = x;
          break;
        }
      if (!a) return {};
      at = {{}, a};
      continue;
    }
    size_t seen = 0;
    pugi::xml_node next;
    for (pugi::xml_node c = at.node.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || std::string_view(c.name()) != s.name) continue;
      if (seen++ == s.position) {
        next = c;
        break;
      }
    }
    if (!next) return {};
    at.node = next;
  }
  return at;
}

}  // namespace

document::document() : p_(std::make_unique<impl>()) {}
document::~document() = default;
document::document(document&&) noexcept = default;
document& document::operator=(document&&) noexcept = default;

result<document> document::load_text(std::string_view text, size_t largest) {
  return load_named(text, largest, {});
}

result<document> document::load_named(std::string_view text, size_t largest,
                                      std::string_view name) {
  const std::string named_file = name.empty() ? std::string() : " " + std::string(name);
  if (text.size() > largest)
    return status(error_kind::invalid_input, "XML datoteka je prevelika:" + named_file +
                                                 " ima više od " + size_text(largest) + ".");
  // The declared encoding: pugixml reads the Unicode forms by itself;
  // Latin-1 and the two Windows pages go through our own tables, so that
  // every form pugixml parses as UTF-8 has been checked byte by byte.
  std::string converted;
  std::string_view input = text;
  pugi::xml_encoding encoding = pugi::encoding_auto;
  const std::string named = declared_encoding(text);
  int page = 0;  // the single-byte page or UTF-8 the bytes must be valid in
  if (named.empty() || named == "utf-8" || named == "utf8" || named == "us-ascii" ||
      named == "ascii") {
    encoding = named.empty() ? pugi::encoding_auto : pugi::encoding_utf8;
    // Without a declaration the bytes are UTF-8 unless they begin as the
    // UTF-16 or UTF-32 forms do (a byte-order mark, or a NUL in the first
    // characters).
    const bool wide = text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE") ||
                      text.substr(0, 4).find('\0') != std::string_view::npos;
    if (!named.empty() || !wide) page = strict::utf8;
  } else if (named == "iso-8859-1" || named == "latin1" || named == "iso_8859-1" ||
             named == "latin-1") {
    converted.reserve(text.size());
    for (char c : text) append_utf8(converted, static_cast<unsigned char>(c));
  } else if (named == "windows-1250" || named == "cp1250" || named == "x-cp1250") {
    page = 1250;
  } else if (named == "windows-1252" || named == "cp1252" || named == "x-cp1252") {
    page = 1252;
  } else if (!named.starts_with("utf-16") && !named.starts_with("utf-32") && named != "ucs-2" &&
             named != "ucs-4") {
    return status(error_kind::unsupported,
                  "Kodna stranica XML datoteke nije podržana: " + named + ".");
  }
  if (page != 0) {
    if (auto st = strict::encoding(text, page, name); !st.ok()) return st;
    if (page != strict::utf8) converted = codepage::get(page).to_utf8(text);
  }
  if (!converted.empty()) {
    input = converted;
    encoding = pugi::encoding_utf8;
  }

  document d;
  const unsigned flags = pugi::parse_default | pugi::parse_doctype;
  const pugi::xml_parse_result r =
      d.p_->doc.load_buffer(input.data(), input.size(), flags, encoding);
  if (!r && r.status != pugi::status_no_document_element)
    return status(error_kind::invalid_input,
                  std::string("Neispravna XML datoteka: ") + parse_fault(r.status) + " (redak " +
                      std::to_string(line_of(input, r.offset)) + ").");
  for (pugi::xml_node n = d.p_->doc.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_doctype)
      return status(error_kind::invalid_input,
                    "XML datoteka s definicijom tipa dokumenta (DOCTYPE) nije dopuštena.");
  if (!d.p_->doc.document_element())
    return status(error_kind::invalid_input, std::string("Neispravna XML datoteka: ") +
                                                 parse_fault(pugi::status_no_document_element) +
                                                 ".");
  d.p_->lines = page == strict::utf8 || !converted.empty();
  if (d.p_->lines)
    for (size_t i = 0; i < input.size(); ++i)
      if (input[i] == '\n') d.p_->breaks.push_back(i);
  return d;
}

result<document> document::load_file(env& e, const std::string& path, size_t largest) {
  auto f = e.open(path, open_mode::read);
  if (!f) return f.error();
  auto size = (*f)->size();
  if (!size) return size.error();
  if (*size > largest)
    return status(error_kind::invalid_input,
                  "XML datoteka je prevelika: " + file_name(path) + " ima više od " +
                      size_text(largest) + ".",
                  path);
  std::string bytes(static_cast<size_t>(*size), '\0');
  auto n = (*f)->read_at(0, bytes.data(), bytes.size());
  if (!n) return n.error();
  bytes.resize(*n);
  auto d = load_named(bytes, largest, file_name(path));
  if (!d) return status(d.error()).with_context(path);
  return d;
}

std::string document::root_name() const {
  const pugi::xml_node root = p_->doc.document_element();
  return root ? root.name() : "";
}

std::string document::value(std::string_view path) const {
  const found at = follow(p_->doc, path);
  if (at.attribute) return at.attribute.value();
  if (!at.node) return {};
  std::string out;
  for (pugi::xml_node c = at.node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

bool document::has(std::string_view path) const { return static_cast<bool>(follow(p_->doc, path)); }

size_t document::line(std::string_view path) const {
  const found at = follow(p_->doc, path);
  if (!at.node || !p_->lines) return 0;
  const ptrdiff_t offset = at.node.offset_debug();
  if (offset < 0) return 0;
  const auto& b = p_->breaks;
  return static_cast<size_t>(std::upper_bound(b.begin(), b.end(), static_cast<size_t>(offset)) -
                             b.begin()) +
         1;
}

std::string document::text() const {
  std::ostringstream out;
  p_->doc.save(out, "", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

void document::remove_root_attributes() {
  pugi::xml_node root = p_->doc.document_element();
  while (root && root.first_attribute()) root.remove_attribute(root.first_attribute());
}

}  // namespace platform::xml
