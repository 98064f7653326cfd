// An index file cut short at any point (a copy that stopped, a crash of a
// program that was extending it) is found when its table opens, before
// any order is used: the open builds it anew and says so, and the second
// dBase engine reads the table and its new index as sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "platform/dbf/table.h"
#include "support/temp_dir.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

namespace {

dbf::table_def postings() {
  dbf::table_def d;
  d.name = "promet";
  d.fields = {dbf::character("codepro", 10), dbf::character("racun", 8),
              dbf::numeric("duguje", 15, 2)};
  d.tags = {{"codepro", "codepro", "", false, false, ""},
            {"racun", "racun", "", false, false, ""},
            {"duguje", "duguje", "", false, false, ""}};
  return d;
}

}  // namespace

TEST(cut_index, an_index_file_cut_at_any_point_is_found_when_its_table_opens) {
  temp_dir made;
  {
    auto t = dbf::table::create(default_env(), made.file("promet.dbf"), postings());
    ASSERT_TRUE(t.ok()) << t.error().describe();
    std::vector<dbf::record> rs;
    for (int i = 0; i < 20000; ++i) {
      rs.push_back((*t)->blank());
      ASSERT_TRUE(rs.back().set_text("codepro", "P" + std::to_string(i * 7919 % 100000)).ok());
      ASSERT_TRUE(rs.back().set_text("racun", std::to_string(1000 + i % 997)).ok());
      ASSERT_TRUE(rs.back().set_number("duguje", decimal(i % 1234)).ok());
    }
    ASSERT_TRUE((*t)->append_many(rs).ok());
  }
  const std::string dbf_bytes = *default_env().read_file(made.file("promet.dbf"));
  const std::string cdx_bytes = *default_env().read_file(made.file("promet.cdx"));
  ASSERT_GT(cdx_bytes.size(), 100000u);
  std::mt19937 rng(6);
  for (int trial = 0; trial < 24; ++trial) {
    // Cuts at whole pages and inside pages, from just past the directory to
    // the last page.
    size_t at = 1536 + rng() % (cdx_bytes.size() - 1536);
    if (trial % 2 == 0) at -= at % 512;
    SCOPED_TRACE("cut at " + std::to_string(at) + " of " + std::to_string(cdx_bytes.size()));
    temp_dir d;
    ASSERT_TRUE(default_env().write_file_atomic(d.file("promet.dbf"), dbf_bytes).ok());
    ASSERT_TRUE(default_env().write_file_atomic(d.file("promet.cdx"), cdx_bytes.substr(0, at)).ok());
    {
      auto t = dbf::table::open(default_env(), d.file("promet.dbf"), {.tags = postings().tags});
      ASSERT_TRUE(t.ok()) << t.error().describe();
      // Told at the open itself, no order used yet.
      auto notices = (*t)->take_notices();
      ASSERT_FALSE(notices.empty());
      EXPECT_NE(notices[0].find("promet.cdx"), std::string::npos) << notices[0];
      auto o = (*t)->order_of("codepro");
      ASSERT_TRUE(o.ok());
      EXPECT_TRUE((*t)->take_notices().empty());
    }
    if (!testing_support::xbase_program().empty()) {
      auto v = testing_support::xbase({"verify", d.file("promet.dbf")});
      EXPECT_EQ(v.code, 0) << v.out;
    }
  }
}
