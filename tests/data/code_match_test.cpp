// Codes as the tables hold them: exact, trailing blanks ignored, on the
// stored bytes in the table's code page.
#include "data/code_match.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::default_env;
using testing_support::temp_dir;

namespace {

// A register's codes: 1 a deleted "121", 2 " 121", 3 "121", 4 "1211",
// 5 "Č1", 6 an empty code.
std::shared_ptr<dbf::table> codes(const temp_dir& dir) {
  dbf::table_def def;
  def.name = "kom";
  def.fields = {dbf::character("skom", 10)};
  auto made = dbf::table::create(default_env(), dir.file("kom.dbf"), def);
  EXPECT_TRUE(made.ok()) << made.error().describe();
  for (const char* code : {"121", " 121", "121", "1211", "Č1", ""}) {
    auto r = (*made)->blank();
    EXPECT_TRUE(r.set_text("skom", code).ok());
    if ((*made)->count() == 0) r.set_deleted(true);
    EXPECT_TRUE((*made)->append(r).ok());
  }
  return *made;
}

TEST(code_match, a_code_names_the_records_that_hold_exactly_it) {
  temp_dir dir;
  auto t = codes(dir);
  struct row {
    const char* code;
    uint32_t live, any;  // record_holding without and with deleted records
    std::vector<uint32_t> visited;
  } rows[] = {
      {"121", 3, 1, {3}},  {"121       ", 3, 1, {3}},  // trailing blanks are no part of a code
      {" 121", 2, 2, {2}},                             // leading ones are
      {"12", 0, 0, {}},    {"1211", 4, 4, {4}},
      {"Č1", 5, 5, {5}},   {"č1", 0, 0, {}},  // capitals are not asked for here
      {"ж1", 0, 0, {}},                       // a letter the code page lacks is in no record
      {"", 6, 6, {6}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("[") + r.code + "]");
    auto live = data::record_holding(*t, "skom", r.code);
    ASSERT_TRUE(live.ok()) << live.error().describe();
    EXPECT_EQ(*live, r.live);
    auto any = data::record_holding(*t, "skom", r.code, true);
    ASSERT_TRUE(any.ok());
    EXPECT_EQ(*any, r.any);
    std::vector<uint32_t> visited;
    auto st = data::each_holding(*t, "skom", r.code,
                                 [&](const dbf::record_view& v) { visited.push_back(v.recno()); });
    ASSERT_TRUE(st.ok()) << st.describe();
    EXPECT_EQ(visited, r.visited);
  }
  // A field the table lacks: nothing found, and a pass over it is refused.
  auto none = data::record_holding(*t, "sifra", "121");
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(*none, 0u);
  auto refused = data::each_holding(*t, "sifra", "121", [](const dbf::record_view&) {});
  EXPECT_EQ(refused.kind(), platform::error_kind::invalid_input);
}

TEST(code_match, loose_codes_and_capitals_follow_the_code_page) {
  const auto& page = platform::codepage::cp1250();
  EXPECT_EQ(data::loose_code(page, *data::in_page(page, "  1aČ  ")), *data::in_page(page, "1AČ"));
  EXPECT_EQ(data::loose_code(page, *data::in_page(page, "č1")), *data::in_page(page, "Č1"));
  EXPECT_EQ(data::upper_utf8("čćžšđ abc"), "ČĆŽŠĐ ABC");
  EXPECT_EQ(data::upper_utf8("жa"), "жA");  // what the page lacks stays as it is
  EXPECT_FALSE(data::in_page(page, "ж").has_value());
}

}  // namespace
