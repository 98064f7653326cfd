// XML documents written a line at a time, as the files for banks and the
// tax and e-invoice services are: one element per line, lines separated by
// CR LF with none after the last, the text escaped here.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether `c` (a byte of valid UTF-8 text) may stand in an XML 1.0
// document: of the control characters only tab, line feed and carriage
// return may.
inline bool xml_dopusta(unsigned char c) {
  return c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

// `text` escaped for element content, or with `atribut` for an attribute
// value in double quotes; control characters XML does not allow are left
// out.
inline std::string xml_tekst(std::string_view text, bool atribut = false) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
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
        if (atribut)
          out += "&quot;";
        else
          out += c;
        break;
      default:
        if (xml_dopusta(static_cast<unsigned char>(c))) out += c;
    }
  }
  return out;
}

// The document's lines, each after a CR LF but the first. Tag and
// attribute names are the caller's own and go in as they are.
class xml_redovi {
 public:
  void redak(std::string_view s) {
    if (!out_.empty()) out_ += "\r\n";
    out_ += s;
  }
  void otvori(std::string_view tag) { redak("<" + std::string(tag) + ">"); }
  void zatvori(std::string_view tag) { redak("</" + std::string(tag) + ">"); }
  void element(std::string_view tag, std::string_view text) {
    redak("<" + std::string(tag) + ">" + xml_tekst(text) + "</" + std::string(tag) + ">");
  }
  // An element with one attribute; its value is escaped, its name is ours.
  void element(std::string_view tag, std::string_view atribut, std::string_view vrijednost,
               std::string_view text) {
    redak("<" + std::string(tag) + " " + std::string(atribut) + "=\"" +
          xml_tekst(vrijednost, true) + "\">" + xml_tekst(text) + "</" + std::string(tag) + ">");
  }
  std::string& bajtovi() { return out_; }

 private:
  std::string out_;
};

}  // namespace platform
