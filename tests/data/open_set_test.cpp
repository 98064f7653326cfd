/*
 * Checks how data::open_set hands out open tables by alias. A table put in by hand and one opened
 * through its mirror are both found with require, and a name that is not open gives an error
 * naming it. open_folder prepares one table of each kind.
 */
#include "data/open_set.h"

#include <gtest/gtest.h>

#include "data/dataset.h"
#include "support/temp_dir.h"

using platform::default_env;
using platform::error_kind;
using testing_support::temp_dir;

namespace {

// A data folder with the tables kom (put by hand) and promet (through its
// mirror) open.
struct open_folder {
  temp_dir dir;
  data::open_set set{default_env()};
  std::shared_ptr<platform::dbf::table> kom;

  open_folder() {
    const std::string data_dir = dir.file("baza");
    EXPECT_TRUE(data::create_dataset(default_env(), data_dir, dir.file("program")).ok());
    auto t =
        platform::dbf::table::open(default_env(), data::table_path(default_env(), data_dir, "kom"));
    EXPECT_TRUE(t.ok());
    // EXPECT_TRUE does not leave the constructor, so this guard keeps a failed open from being
    // dereferenced.
    if (t) kom = *t;
    set.put("kom", kom);
    EXPECT_TRUE(set.promet().open(data_dir, "", {}).ok());
  }
};

TEST(open_set, require_gives_the_open_table_or_the_failure_that_names_it) {
  open_folder f;
  struct row {
    const char* alias;
    std::shared_ptr<platform::dbf::table> expected;  // nullptr: not open
  };
  const row rows[] = {
      {"kom", f.kom},
      {"KOM", f.kom},
      {"promet", f.set.promet().table()},
      {"Promet", f.set.promet().table()},
      {"kur", nullptr},  // a mirrored table not opened
      {"fpl", nullptr},
      {"", nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.alias);
    auto t = f.set.require(r.alias);
    if (r.expected) {
      ASSERT_TRUE(t.ok()) << t.error().describe();
      EXPECT_EQ(*t, r.expected);
      continue;
    }
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error().kind(), error_kind::not_found);
    // The alias is repeated as it was asked for; the empty one leaves two spaces in a row.
    EXPECT_EQ(t.error().message(), "Tablica " + std::string(r.alias) + " nije otvorena.");
    EXPECT_EQ(t.error().context(), r.alias);
  }

  // Closed tables are not open any more, mirrored or not.
  f.set.close_all();
  // f.kom still keeps its table object alive, so the refusal comes from the set having let go of
  // it.
  for (const char* alias : {"kom", "promet"}) {
    SCOPED_TRACE(alias);
    auto t = f.set.require(alias);
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error().describe(), data::not_open(alias).describe());
  }
}

}  // namespace
