#include "platform/docx.h"

#include "platform/ooxml.h"

namespace platform::docx {

using ooxml::child;
using ooxml::local;

struct document::state {
  ooxml::package pkg;
  std::string main;  // "word/document.xml"
  pugi::xml_document doc;
  pugi::xml_node body;
  std::string w;  // the prefix of the main namespace, "w:"

  explicit state(ooxml::package p) : pkg(std::move(p)) {}

  std::string tag(const char* name) const { return w + name; }

  pugi::xml_node element(pugi::xml_node parent, const char* name) {
    return parent.append_child(tag(name).c_str());
  }
  void set(pugi::xml_node n, const char* name, const std::string& value) {
    n.append_attribute(tag(name).c_str()) = value.c_str();
  }
  pugi::xml_node valued(pugi::xml_node parent, const char* name, const std::string& value) {
    pugi::xml_node n = element(parent, name);
    set(n, "val", value);
    return n;
  }

  // A new child of the body, before its section properties.
  pugi::xml_node body_child(const char* name) {
    pugi::xml_node sect = child(body, "sectPr");
    return sect ? body.insert_child_before(tag(name).c_str(), sect) : element(body, name);
  }

  void run_properties(pugi::xml_node parent, const format& f) {
    pugi::xml_node r = element(parent, "rPr");
    if (!f.font.empty()) {
      pugi::xml_node fonts = element(r, "rFonts");
      for (const char* a : {"ascii", "hAnsi", "eastAsia", "cs"}) set(fonts, a, f.font);
    }
    // Bold off is written too, so that no bold of the template's styles
    // reaches the paragraph.
    valued(r, "b", f.bold ? "1" : "0");
    valued(r, "bCs", f.bold ? "1" : "0");
    if (f.size_pt > 0) {
      valued(r, "sz", std::to_string(f.size_pt * 2));
      valued(r, "szCs", std::to_string(f.size_pt * 2));
    }
  }

  // Fills `p` with the paragraph's properties and its text.
  void paragraph(pugi::xml_node p, std::string_view text, const format& f) {
    pugi::xml_node props = element(p, "pPr");
    pugi::xml_node spacing = element(props, "spacing");
    set(spacing, "before", std::to_string(f.space_before_pt * 20));
    set(spacing, "after", std::to_string(f.space_after_pt * 20));
    valued(props, "jc", f.align == alignment::center ? "center" : "left");
    // The paragraph mark's own properties: an empty line is as high as a
    // written one.
    run_properties(props, f);
    if (text.empty()) return;
    pugi::xml_node run = element(p, "r");
    run_properties(run, f);
    std::string piece;
    auto flush = [&] {
      if (piece.empty()) return;
      pugi::xml_node t = element(run, "t");
      t.append_attribute("xml:space") = "preserve";
      t.text() = piece.c_str();
      piece.clear();
    };
    for (char c : text) {
      if (c == '\n' || c == '\t') {
        flush();
        element(run, c == '\n' ? "br" : "tab");
      } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
        piece += c;
      }
    }
    flush();
  }

  void no_borders(pugi::xml_node parent, const char* name) {
    pugi::xml_node borders = element(parent, name);
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
      pugi::xml_node b = valued(borders, side, "nil");
      set(b, "sz", "0");
      set(b, "space", "0");
      set(b, "color", "auto");
    }
  }
};

document::document(std::unique_ptr<state> s) : s_(std::move(s)) {}
document::document(document&&) noexcept = default;
document& document::operator=(document&&) noexcept = default;
document::~document() = default;

result<document> document::open(const std::string& path) {
  auto pkg =
      ooxml::package::open(path, "Obrazac " + file_name(path) + " nije ispravan dokument (.docx).");
  if (!pkg) return pkg.error();
  auto s = std::make_unique<state>(std::move(*pkg));
  auto main = s->pkg.main_part();
  if (!main) return main.error();
  s->main = *main;
  if (status st = s->pkg.parse(s->main, s->doc); !st.ok()) return st;
  pugi::xml_node root = s->doc.document_element();
  if (local(root.name()) != "document") return s->pkg.damaged(s->main + ": no document");
  s->body = child(root, "body");
  if (!s->body) return s->pkg.damaged(s->main + ": no body");
  s->w = ooxml::prefix_of(s->body);
  return document(std::move(s));
}

void document::clear() {
  for (pugi::xml_node n = s_->body.first_child(); n;) {
    pugi::xml_node next = n.next_sibling();
    if (!(n.type() == pugi::node_element && local(n.name()) == "sectPr")) s_->body.remove_child(n);
    n = next;
  }
}

void document::add_paragraph(std::string_view text, const format& f) {
  s_->paragraph(s_->body_child("p"), text, f);
}

void document::add_table(const std::vector<std::vector<std::string>>& rows, int column_width_pt,
                         const format& f) {
  state& s = *s_;
  size_t columns = 0;
  for (const auto& r : rows) columns = std::max(columns, r.size());
  const std::string width = std::to_string(column_width_pt * 20);
  pugi::xml_node tbl = s.body_child("tbl");
  pugi::xml_node props = s.element(tbl, "tblPr");
  pugi::xml_node tw = s.element(props, "tblW");
  s.set(tw, "w", std::to_string(column_width_pt * 20 * static_cast<int>(columns)));
  s.set(tw, "type", "dxa");
  s.no_borders(props, "tblBorders");
  s.set(s.element(props, "tblLayout"), "type", "fixed");
  pugi::xml_node grid = s.element(tbl, "tblGrid");
  for (size_t c = 0; c < columns; ++c) s.set(s.element(grid, "gridCol"), "w", width);
  for (const auto& r : rows) {
    pugi::xml_node tr = s.element(tbl, "tr");
    for (size_t c = 0; c < columns; ++c) {
      pugi::xml_node tc = s.element(tr, "tc");
      pugi::xml_node cell_props = s.element(tc, "tcPr");
      pugi::xml_node cw = s.element(cell_props, "tcW");
      s.set(cw, "w", width);
      s.set(cw, "type", "dxa");
      // A cell ends with a paragraph, also when it holds no text.
      s.paragraph(s.element(tc, "p"), c < r.size() ? std::string_view(r[c]) : std::string_view(),
                  f);
    }
  }
}

status document::save(env& e, const std::string& path) {
  return s_->pkg.save(e, path, {{s_->main, ooxml::part_bytes(s_->doc)}});
}

status write_blank(env& e, const std::string& path) {
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  const std::string types = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  const std::string rel(ooxml::relationship_types);
  return ooxml::write_package(
      e, path,
      {{"word/document.xml", types + "document.main+xml",
        "<w:document xmlns:w=\"" + w + "\" xmlns:r=\"" + rel +
            "\"><w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
            "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" "
            "w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr></w:body>"
            "</w:document>"},
       {"word/_rels/document.xml.rels", "application/vnd.openxmlformats-package.relationships+xml",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
            rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
       {"word/styles.xml", types + "styles+xml",
        "<w:styles xmlns:w=\"" + w +
            "\"><w:docDefaults><w:rPrDefault><w:rPr>"
            "<w:rFonts w:ascii=\"Tahoma\" w:hAnsi=\"Tahoma\" w:eastAsia=\"Tahoma\" "
            "w:cs=\"Tahoma\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
            "<w:lang w:val=\"hr-HR\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
            "<w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr></w:pPrDefault></w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
            "<w:name w:val=\"Normal\"/></w:style>"
            "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
            "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblCellMar>"
            "<w:left w:w=\"108\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
            "</w:tblCellMar></w:tblPr></w:style></w:styles>"}});
}

}  // namespace platform::docx
