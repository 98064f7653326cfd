// The tables of a sibling program in its own folder, over a pupils' data
// set written by Debian's python3-dbf; the marks written while that program
// holds the table open are read back by python3-dbf.
#include "data/sibling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf/named_fields.h"
#include "platform/env.h"
#include "platform/text.h"
#include "support/run.h"
#include "support/suc_tables.h"
#include "support/temp_dir.h"
#include "support/xbase.h"

namespace {

using testing_support::dump_suc;
using testing_support::make_suc;

namespace dbf = platform::dbf;
using platform::default_env;
using testing_support::run;

TEST(sibling, folder_settings_become_folders_and_an_empty_one_is_not_set) {
  testing_support::temp_dir tmp;
  const std::string dir = tmp.path() + "/suc";
  make_suc(dir, R"({"racun": []})");
  struct row {
    std::string setting, folder;
  } rows[] = {
      {"", ""},          {"   ", ""},       {dir, dir}, {"  " + dir + "/ ", dir},
      {dir + "\\", dir}, {dir + "//", dir},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("setting \"" + r.setting + "\"");
    std::string setting = r.setting;
    EXPECT_EQ(data::sibling_folder(setting), r.folder);
    EXPECT_EQ(setting, r.folder);  // the tidy form is kept
    const std::string path = data::sibling_table_path(default_env(), r.folder, "racun");
    EXPECT_EQ(path, r.folder.empty() ? "" : dir + "/racun.dbf");
  }
  EXPECT_EQ(data::sibling_table_path(default_env(), dir, "nema"), "");
  // Not set: no file is looked for at the root, nor in the current folder.
  EXPECT_EQ(data::sibling_table_path(default_env(), "", "racun"), "");
}

TEST(sibling, records_deleted_there_are_hidden_and_optional_fields_read_blank) {
  testing_support::temp_dir tmp;
  const std::string dir = tmp.path() + "/suc";
  make_suc(dir, R"({"ljudi_optional": false,
                "ljudi": [{"sifracov": "U1", "ime": "Ana"},
                          {"sifracov": "U2", "ime": "Bero", "_deleted": true},
                          {"sifracov": "U3", "ime": "Šime"}]})");
  data::sibling_set set;
  ASSERT_TRUE(
      set.open("LJUDI", default_env(), data::sibling_table_path(default_env(), dir, "ljudi")).ok());
  auto t = set.require("LJUDI");
  ASSERT_TRUE(t.ok());
  EXPECT_FALSE((*t)->has("napomena"));
  EXPECT_FALSE((*t)->has("sifratec"));
  EXPECT_TRUE((*t)->has("ime"));
  std::vector<std::string> seen;
  ASSERT_TRUE((*t)->each([&](const dbf::record_view& r) {
                    dbf::named_fields f(r);
                    seen.push_back(platform::trimmed(f.text("ime")) + "|" +
                                   platform::trimmed(f.text("napomena")));
                  })
                  .ok());
  EXPECT_EQ(seen, (std::vector<std::string>{"Ana|", "Šime|"}));

  // A name opened again holds the new table; a closed one is refused.
  set.close("LJUDI");
  auto gone = set.require("LJUDI");
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().message(), "Tablica LJUDI nije otvorena.");
  EXPECT_FALSE(set.open("RACUN", default_env(), "").ok());
  EXPECT_EQ(set.get("RACUN"), nullptr);
}

TEST(sibling, marks_go_in_record_by_record_while_the_other_program_holds_the_table) {
  REQUIRE_XBASE();
  testing_support::temp_dir tmp;
  const std::string dir = tmp.path() + "/suc";
  make_suc(dir, R"({"racun": [{"codedok": "R1", "brojrac": 1, "napomena": "prvi", "prehiceno": false},
                          {"codedok": "R2", "brojrac": 2, "napomena": "drugi", "prehiceno": false},
                          {"codedok": "R3", "brojrac": 3, "napomena": "treći", "prehiceno": false}]})");
  const std::string path = dir + "/racun.dbf";
  std::vector<std::string> want = dump_suc(dir, "racun");
  ASSERT_EQ(want.size(), 3u);
  for (size_t i : {0u, 2u}) {
    const size_t at = want[i].find("prehiceno=F");
    ASSERT_NE(at, std::string::npos) << want[i];
    want[i].replace(at, 11, "prehiceno=T");
  }
  {
    // The pupils' program has the table open and edits run 2 meanwhile.
    testing_support::xbase_running other({"hold", path, "2", "2"});
    ASSERT_EQ(other.first_line(), "held");
    auto t = data::sibling_table::open(default_env(), path);
    ASSERT_TRUE(t.ok()) << t.error().message();
    for (uint32_t n : {1u, 3u})
      ASSERT_TRUE((*t)->mark(n, [](dbf::record& r) { return r.set_flag("prehiceno", true); }).ok());
  }
  // Every other field and record as it was.
  EXPECT_EQ(dump_suc(dir, "racun"), want);
}

}  // namespace
