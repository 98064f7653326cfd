// The stored layouts of the invoice books and the offer table. Their record
// descriptions (data/records/) make the catalogue's field lists; the empty
// files a new data set gets must stay, byte for byte, what the other
// programs of the family read: the fixtures in cases/invoice_tables/ are
// those files as the catalogue made them before the descriptions existed.
#include <gtest/gtest.h>

#include <string>

#include "data/dataset.h"
#include "platform/env.h"
#include "support/temp_dir.h"

using testing_support::temp_dir;

namespace {

std::string fixture(const std::string& name) {
  return std::string(RUZUVIVA_SOURCE_DIR) + "/tests/data/cases/invoice_tables/" + name;
}

// Where two files first differ; for a table, the first field whose
// descriptor differs (named as the expected file names it) when one does,
// since a changed field also changes the record length in the header.
std::string first_difference(const std::string& expected, const std::string& made, bool table) {
  auto differs_from = [&](size_t at) {
    while (at < expected.size() && at < made.size() && expected[at] == made[at]) ++at;
    return at;
  };
  const size_t at = differs_from(0);
  std::string where = "byte " + std::to_string(at) + " (" + std::to_string(expected.size()) +
                      " expected, " + std::to_string(made.size()) + " made)";
  const size_t in_fields = table ? differs_from(32) : 0;
  if (table && in_fields < expected.size()) {
    const size_t start = 32 + (in_fields - 32) / 32 * 32;
    if (start + 11 <= expected.size() && expected[start] != '\r')
      where += ", the descriptor of field " + std::to_string((start - 32) / 32 + 1) + " \"" +
               std::string(expected.c_str() + start) + "\"";
  }
  return where;
}

}  // namespace

TEST(invoice_layouts, the_books_and_the_offers_are_created_byte_for_byte_as_before) {
  platform::env& e = platform::default_env();
  temp_dir dir;
  ASSERT_TRUE(data::create_dataset(e, dir.file("baza"), dir.file("program")).ok());
  for (const char* table : {"kir", "kur", "kpo"}) {
    for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
      const std::string name = std::string(table) + ext;
      SCOPED_TRACE(name);
      auto expected = e.read_file(fixture(name));
      ASSERT_TRUE(expected.ok()) << expected.error().describe();
      auto made = e.read_file(dir.file("baza/" + name));
      ASSERT_TRUE(made.ok()) << made.error().describe();
      std::string want = *expected, got = *made;
      const bool dbf = std::string(ext) == ".dbf";
      // The date of the last update (bytes 1 to 3 of a table's header) is
      // the day the file was made.
      if (dbf && want.size() > 3 && got.size() > 3)
        for (size_t i = 1; i <= 3; ++i) got[i] = want[i];
      EXPECT_TRUE(want == got) << first_difference(want, got, dbf) << "; made in "
                               << dir.file("baza");
    }
  }
}
