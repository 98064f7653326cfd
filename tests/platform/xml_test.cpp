/*
 * Feeds small XML texts and files to the document reader and checks what it finds, what it refuses
 * and the Croatian messages it refuses with. Most tests go through load, which records a failure
 * and hands back an empty document, while tests of refusals call load_text or load_file themselves
 * and look at the error. Files are written into a temporary directory first. Values, presence and
 * line numbers are all asked for by the same kind of path, which starts below the document
 * element; an empty path means that element itself.
 */
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

using platform::default_env;
using platform::error_kind;
using platform::xml::document;
using testing_support::temp_dir;

namespace {

// The text must begin right after the parenthesis, since an XML declaration may stand only at the
// very start. The line test counts on this layout too: a line added here shifts the numbers it
// expects.
const char* const invoice = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:primjer:Invoice-2"
         xmlns:cac="urn:cac" xmlns:cbc="urn:cbc">
  <cbc:ID>7-1-1</cbc:ID>
  <cbc:Note>prva</cbc:Note>
  <cbc:Note>druga &amp; treća</cbc:Note>
  <cbc:Note><![CDATA[<četvrta>]]></cbc:Note>
  <cac:AccountingSupplierParty><cac:Party>
    <cbc:EndpointID schemeID="9934">12345678901</cbc:EndpointID>
    <cac:PartyIdentification><cbc:ID>9934:12345678901</cbc:ID></cac:PartyIdentification>
  </cac:Party></cac:AccountingSupplierParty>
  <ID>bez prefiksa</ID>
</Invoice>)";

// ASSERT is not possible in a function that returns a value, so a text that fails to load is
// recorded, and the empty document keeps the caller from dereferencing an error.
document load(std::string_view text) {
  auto d = document::load_text(text);
  EXPECT_TRUE(d.ok()) << d.error().describe();
  return d.ok() ? std::move(*d) : document();
}

TEST(Xml, PathsMatchNamesLiterallyWithPositionsFromZero) {
  const document d = load(invoice);
  EXPECT_EQ(d.root_name(), "Invoice");
  // Each step goes down to a direct child, so leaving out cac:Party finds nothing. A missing
  // element, a missing attribute and a malformed position such as [x] or [] all give an empty
  // string; the last two do not fall back to the first element.
  const std::pair<const char*, const char*> cases[] = {
      {"cbc:ID", "7-1-1"},
      {"ID", "bez prefiksa"},          // the prefix is part of the name
      {"cbc:Note", "prva"},            // no position: the first
      {"cbc:Note[0]", "prva"},
      {"cbc:Note[1]", "druga & treća"},
      {"cbc:Note[2]", "<četvrta>"},
      {"cbc:Note[3]", ""},             // past the last
      {"cac:AccountingSupplierParty/cac:Party/cbc:EndpointID", "12345678901"},
      {"cac:AccountingSupplierParty/cac:Party/cbc:EndpointID/@schemeID", "9934"},
      {"cac:AccountingSupplierParty/cac:Party/cbc:EndpointID/@scheme", ""},
      {"cac:AccountingSupplierParty/cac:Party/cac:PartyIdentification/cbc:ID",
       "9934:12345678901"},
      {"AccountingSupplierParty/Party/EndpointID", ""},  // no namespace is resolved
      {"cac:AccountingSupplierParty/cbc:EndpointID", ""},
      {"Invoice/cbc:ID", ""},          // the document element is not a step
      {"cbc:Note[x]", ""},
      {"cbc:Note[]", ""},
  };
  for (const auto& [path, want] : cases) EXPECT_EQ(d.value(path), want) << path;
  // An empty value does not tell a missing element from one without text; has does.
  EXPECT_TRUE(d.has("cac:AccountingSupplierParty/cac:Party"));
  EXPECT_FALSE(d.has("AccountingSupplierParty"));
}

TEST(Xml, ExternalEntitiesResolveNothing) {
  temp_dir dir;
  const std::string secret = dir.file("tajna.txt");
  ASSERT_TRUE(default_env().write_file_atomic(secret, "TAJNA-LOZINKA").ok());
  // One entity points to a file and the other is plain text inside the document. The DOCTYPE alone
  // is enough for refusal, so neither gets as far as being resolved.
  const std::string with_doctype =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE Invoice [\n  <!ENTITY xxe SYSTEM \"file://" + secret +
      "\">\n  <!ENTITY lol \"lol\">\n]>\n<Invoice><ID>&xxe;</ID><Note>&lol;</Note></Invoice>";
  auto d = document::load_text(with_doctype);
  ASSERT_FALSE(d.ok());
  EXPECT_EQ(d.error().kind(), error_kind::invalid_input);
  EXPECT_EQ(d.error().message(),
            "XML datoteka s definicijom tipa dokumenta (DOCTYPE) nije dopuštena.");
  // The error must not carry anything of the file the entity points to.
  EXPECT_EQ(d.error().message().find("TAJNA"), std::string::npos);

  // The same from a file, and a DOCTYPE naming an outside DTD only.
  const std::string path = dir.file("xxe.xml");
  ASSERT_TRUE(default_env().write_file_atomic(path, with_doctype).ok());
  EXPECT_FALSE(document::load_file(default_env(), path).ok());
  EXPECT_FALSE(document::load_text("<!DOCTYPE a SYSTEM \"file://" + secret + "\"><a>x</a>").ok());

  // Without a declaration an entity reference is no more than its text.
  const document plain = load("<Invoice><ID>&xxe;</ID><N>&#269;&lt;</N></Invoice>");
  // A reference nobody declared stays as written, while numeric and predefined ones are decoded:
  // 269 is the code point of č.
  EXPECT_EQ(plain.value("ID"), "&xxe;");
  EXPECT_EQ(plain.value("N"), "č<");
}

TEST(Xml, RefusesWhatIsNotAWellFormedDocumentInCroatian) {
  const std::pair<const char*, const char*> cases[] = {
      {"<a>\n<b>\n</a>", "Neispravna XML datoteka: završna oznaka ne odgovara početnoj (redak 3)."},
      {"", "Neispravna XML datoteka: nema korijenskog elementa."},
      {"ovo nije XML", "Neispravna XML datoteka: nema korijenskog elementa."},
      {"<a x=1/>", "Neispravna XML datoteka: neispravan atribut (redak 1)."},
  };
  for (const auto& [text, message] : cases) {
    auto d = document::load_text(text);
    ASSERT_FALSE(d.ok()) << text;
    EXPECT_EQ(d.error().message(), message) << text;
  }
  auto unknown = document::load_text("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><a/>");
  ASSERT_FALSE(unknown.ok());
  // An encoding that is not supported has its own kind of error, so a caller can tell it from a
  // malformed file.
  EXPECT_EQ(unknown.error().kind(), error_kind::unsupported);
}

TEST(Xml, SizeLimitHoldsForFilesAndTexts) {
  temp_dir dir;
  // The text is 3 + 2000 + 4 = 2007 bytes long, between the two limits of 1000 and 4000 tried
  // below.
  const std::string big = "<a>" + std::string(2000, 'x') + "</a>";
  EXPECT_FALSE(document::load_text(big, 1000).ok());
  EXPECT_TRUE(document::load_text(big, 4000).ok());
  const std::string path = dir.file("velika.xml");
  ASSERT_TRUE(default_env().write_file_atomic(path, big).ok());
  auto d = document::load_file(default_env(), path, 1000);
  ASSERT_FALSE(d.ok());
  // rfind with position 0 can match only at the start, so this checks how the message begins.
  EXPECT_EQ(d.error().message().rfind("XML datoteka je prevelika", 0), 0u);
  EXPECT_NE(d.error().message().find("velika.xml"), std::string::npos) << d.error().message();
  EXPECT_TRUE(document::load_file(default_env(), path, 4000).ok());
  EXPECT_FALSE(document::load_file(default_env(), dir.file("nema.xml")).ok());
}

TEST(Xml, ReadsTheEncodingTheDeclarationNames) {
  // "Čačak d.o.o." in windows-1250, ISO-8859-1 and UTF-16 with its mark.
  const std::string cp1250 = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>\xC8\x61\xE8\x61k</a>";
  EXPECT_EQ(load(cp1250).value(""), "Čačak");
  const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xE9</a>";
  EXPECT_EQ(load(latin1).value(""), "café");
  // The mark FF FE means that the low byte comes first, so each ASCII character is followed by a
  // zero byte. No declaration names the encoding here; the mark alone has to tell it.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<a>ok</a>")) utf16 += std::string{c, '\0'};
  EXPECT_EQ(load(utf16).value(""), "ok");
  // The UTF-8 mark must be dropped before parsing, as it is no part of the document.
  const std::string bom8 = "\xEF\xBB\xBF<a>\xC4\x8D</a>";
  EXPECT_EQ(load(bom8).value(""), "č");
}

TEST(Xml, GivesTheDocumentBackOneElementALine) {
  document d = load("<r xmlns=\"urn:x\" a=\"1\"><b>1</b><c><d>2</d></c></r>");
  // This takes away the namespace declaration along with the attribute a, so the root is written
  // as a bare <r>.
  d.remove_root_attributes();
  const std::string text = d.text();
  EXPECT_NE(text.find("<r>\n"), std::string::npos) << text;
  // An element that holds only text stays on one line with it; line breaks go between elements.
  EXPECT_NE(text.find("\n<b>1</b>\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n<d>2</d>\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("xmlns"), std::string::npos) << text;
}

TEST(Xml, BytesTheEncodingDoesNotAllowAreRefused) {
  // "Osnovna škola Kovačić" written in windows-1250 (š 0x9A, č 0xE8).
  const std::string name = "Osnovna \x9Akola Kova\xE8i\xE6";
  struct row {
    const char* why;
    std::string text;
    const char* said;  // the message's start; nullptr: loaded
  } rows[] = {
      {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n<b>" + name + "</b></a>",
       "Datoteka nije ispravno zapisana u kodnoj stranici UTF-8: redak 3 ima bajt 0x9A"},
      {"UTF-8 by default", "<a>" + name + "</a>",
       "Datoteka nije ispravno zapisana u kodnoj stranici UTF-8: redak 1 ima bajt 0x9A"},
      {"a sequence cut short", "<a>\xC4</a>", "Datoteka nije ispravno zapisana"},
      {"overlong", "<a>\xC0\xBC</a>", "Datoteka nije ispravno zapisana"},
      {"undefined in windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>\x98</a>",
       "Datoteka nije ispravno zapisana u kodnoj stranici windows-1250"},
      {"declared as it is", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>" + name + "</a>",
       nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    auto d = document::load_text(r.text);
    // The same bytes that fail as UTF-8 load once the declaration names their real encoding.
    if (!r.said) {
      ASSERT_TRUE(d.ok()) << d.error().describe();
      EXPECT_EQ(d->value(""), "Osnovna škola Kovačić");
      continue;
    }
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().kind(), error_kind::invalid_input);
    EXPECT_EQ(d.error().message().rfind(r.said, 0), 0u) << d.error().message();
  }
  // A file is named in the message.
  temp_dir dir;
  const std::string path = dir.file("racun.xml");
  ASSERT_TRUE(default_env().write_file_atomic(path, "<a>" + name + "</a>").ok());
  auto f = document::load_file(default_env(), path);
  ASSERT_FALSE(f.ok());
  // The message gives the name of the file without its directory.
  EXPECT_EQ(f.error().message().rfind("Datoteka racun.xml nije ispravno zapisana", 0), 0u)
      << f.error().message();
}

TEST(Xml, TellsTheLineOfAnElement) {
  const document d = load(invoice);
  EXPECT_EQ(d.line("cbc:ID"), 4u);
  EXPECT_EQ(d.line("cbc:Note[2]"), 7u);
  EXPECT_EQ(d.line("cac:AccountingSupplierParty/cac:Party/cbc:EndpointID"), 9u);
  // Lines count from 1, so 0 is free to mean that the path finds nothing.
  EXPECT_EQ(d.line("cbc:Missing"), 0u);
  EXPECT_EQ(d.line(""), 2u);
  // Through the windows-1250 page the lines stay the file's.
  const document w = load("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<a>\n\x9A\n<b/></a>");
  EXPECT_EQ(w.line("b"), 4u);
}

}  // namespace
