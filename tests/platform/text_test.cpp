#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/documents.h"
#include "platform/env.h"

namespace {

using namespace std::string_literals;

TEST(text, trims_only_the_given_blanks_and_keeps_inner_ones) {
  struct row {
    std::string in;
    std::string_view blanks;
    std::string both, right;
  };
  const row rows[] = {
      {"", platform::spaces, "", ""},
      {"     ", platform::spaces, "", ""},
      {"  Zagreb  ", platform::spaces, "Zagreb", "  Zagreb"},
      {" Ivo  Ivić ", platform::spaces, "Ivo  Ivić", " Ivo  Ivić"},
      // A tab is text to a field, a blank to a typed line.
      {"\t12 \t", platform::spaces, "\t12 \t", "\t12 \t"},
      {"\t12 \t", platform::spaces_and_tabs, "12", "\t12"},
      {"x\r\n", platform::white_space, "x", "x"},
      // Fields written by other programs may be padded with zero bytes.
      {"1200\0\0  "s, platform::field_padding, "1200", "1200"},
      {"\0\0"s, platform::field_padding, "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("[" + r.in + "]");
    EXPECT_EQ(platform::trim(r.in, r.blanks), r.both);
    EXPECT_EQ(platform::trim_right(r.in, r.blanks), r.right);
  }
}

}  // namespace

namespace {

TEST(text, counts_characters_and_changes_the_case_of_ascii_letters_only) {
  EXPECT_EQ(platform::char_count(""), 0u);
  EXPECT_EQ(platform::char_count("Račun 1200"), 10u);
  EXPECT_EQ(platform::char_count("ČćŽžŠš"), 6u);
  // A windows-1250 capital (Č is 0xC8 there) is left as it is, whatever the
  // locale: names are compared in ASCII.
  EXPECT_EQ(platform::ascii_lower("PROMET.DBF\xC8"), "promet.dbf\xC8");
  EXPECT_EQ(platform::ascii_upper("kom_1\xE8"), "KOM_1\xE8");
}

}  // namespace

// Documents are opened, anything the desktop would run is not: by the
// extension of the name alone, in any case.
TEST(documents, only_documents_are_opened) {
  struct row {
    const char* path;
    bool document;
  } rows[] = {
      {"/att/racun.pdf", true},     {"/att/Racun.PDF", true},
      {"dopis.docx", true},         {"/a.b/tablica.ods", true},
      {"/att/sken.tiff", true},     {"/reports/bilanca.html", true},
      {"/att/skripta.sh", false},   {"/att/pokreni.desktop", false},
      {"/att/program", false},      {"/att/program.exe", false},
      {"/att/makro.docm", false},   {"/att/.pdf", false},
      {"/att/racun.pdf.sh", false}, {"/att/racun.", false},
      {"/att/archive.jar", false},  {"/att/slika.svg", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(platform::is_document(r.path), r.document);
    const platform::status st = platform::only_documents(r.path);
    EXPECT_EQ(st.ok(), r.document);
    if (!r.document) { EXPECT_NE(st.message().find(platform::file_name(r.path)), std::string::npos); }
  }
}

namespace {

TEST(text, trimmed_drops_only_the_blanks_around_the_text) {
  struct row {
    const char* in;
    const char* out;
  } rows[] = {
      {"  Ana  ", "Ana"},
      {"Ana Marić   ", "Ana Marić"},
      {"   ", ""},
      {"", ""},
      // A tab is no blank of a padded field: it stays.
      {"\tAna\t", "\tAna\t"},
      {" \t1200 ", "\t1200"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(platform::trimmed(r.in), r.out);
  }
}

TEST(text, codes_as_lists_show_sort_and_join_them) {
  struct row {
    std::string code;
    int64_t number;
    std::string padded;  // to 6 characters
  };
  const row rows[] = {
      {"", 0, "      "},
      {"120", 120, "120   "},
      {"  7a", 7, "  7a  "},
      {"A12", 0, "A12   "},
      {"-5", 0, "-5    "},
      {"0012", 12, "0012  "},
      // Past the eighteenth digit nothing more is counted.
      {"1234567890123456789", 123456789012345678, "1234567890123456789"},
      // Characters, not bytes, fill a field.
      {"Čšž", 0, "Čšž   "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("[" + r.code + "]");
    EXPECT_EQ(platform::code_number(r.code), r.number);
    EXPECT_EQ(platform::padded(r.code, 6), r.padded);
  }

  struct pair {
    std::string a, b, joined;
  };
  const pair pairs[] = {
      {"7    ", "Papirnica d.o.o.   ", "7 Papirnica d.o.o."},
      {"", "Papirnica", "Papirnica"},
      {"7\0\0"s, "  ", "7"},
      {"   ", "", ""},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE("[" + p.a + "][" + p.b + "]");
    EXPECT_EQ(platform::joined_by_blank(p.a, p.b), p.joined);
  }

  EXPECT_EQ(platform::unique_texts({"b", "a", "b", "", "a", ""}),
            (std::vector<std::string>{"b", "a", ""}));
}

}  // namespace
