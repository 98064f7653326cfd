#include "data/catalogue.h"
#include "data/dataset.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/dbf/table.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using testing_support::temp_dir;

TEST(catalogue, every_table_can_be_created_with_its_orders_and_reopened) {
  temp_dir dir;
  std::set<std::string> names;
  for (const auto& e : data::catalogue()) {
    SCOPED_TRACE(e.def.name);
    EXPECT_TRUE(names.insert(e.def.name).second) << "listed twice";
    if (e.def.fields.empty()) continue;  // a file of the set that nothing reads
    const std::string path = dir.file(e.def.name + ".dbf");
    auto t = dbf::table::create(platform::default_env(), path, e.def);
    ASSERT_TRUE(t.ok()) << t.error().describe();
    auto r = (*t)->blank();
    ASSERT_TRUE((*t)->append(r).ok());
    for (const auto& tag : e.def.tags) {
      SCOPED_TRACE(tag.name);
      auto o = (*t)->order_of(tag.name);
      EXPECT_TRUE(o.ok()) << o.error().describe();
    }
    t->reset();
    auto again = dbf::table::open(platform::default_env(), path, {.tags = e.def.tags});
    ASSERT_TRUE(again.ok()) << again.error().describe();
    EXPECT_EQ((*again)->count(), 1u);
  }
}

TEST(catalogue, the_start_up_tables_come_in_work_area_order_with_their_aliases) {
  int last = 1 << 30;
  std::set<int> areas;
  for (const auto& e : data::catalogue()) {
    if (e.area == 0) {
      last = 0;
      continue;
    }
    SCOPED_TRACE(e.def.name);
    EXPECT_GT(last, e.area) << "areas must come highest first, each once";
    EXPECT_FALSE(e.alias.empty());
    EXPECT_TRUE(areas.insert(e.area).second);
    last = e.area;
  }
  for (const char* name : {"promet", "tem", "kpl", "kom", "oje", "poz", "vod", "kur", "kir",
                           "virman", "fakture", "fpl", "pr42", "pr169"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(data::find_table(name), nullptr);
  }
  ASSERT_NE(data::find_table("PROMET"), nullptr);
  EXPECT_EQ(data::find_table("promet")->area, 7);
  EXPECT_EQ(data::find_table("virman")->where, data::location::program_folder);
  EXPECT_EQ(data::find_table("nema_je"), nullptr);
}

TEST(dataset, a_new_data_set_opens_and_old_tables_gain_the_fields_they_lack) {
  temp_dir dir;
  platform::env& e = platform::default_env();
  ASSERT_TRUE(data::create_dataset(e, dir.file("baza"), dir.file("program")).ok());
  EXPECT_TRUE(e.exists(dir.file("baza/promet.dbf")));
  EXPECT_TRUE(e.exists(dir.file("program/virman.dbf")));
  EXPECT_FALSE(e.exists(dir.file("baza/virman.dbf")));

  // An older promet of another installation: fewer fields, other widths,
  // an upper-case file name.
  const auto* promet = data::find_table("promet");
  ASSERT_NE(promet, nullptr);
  ASSERT_TRUE(e.remove(dir.file("baza/promet.dbf")).ok());
  dbf::table_def old;
  old.name = "promet";
  old.fields = {dbf::character("codepro", 10), dbf::character("racun", 8),
                dbf::numeric("duguje", 12, 2)};
  {
    auto t = dbf::table::create(e, dir.file("baza/PROMET.DBF"), old);
    ASSERT_TRUE(t.ok());
    auto r = (*t)->blank();
    ASSERT_TRUE(r.set_text("racun", "4000").ok());
    ASSERT_TRUE(r.set_number("duguje", platform::decimal(5)).ok());
    ASSERT_TRUE((*t)->append(r).ok());
  }
  EXPECT_EQ(data::table_path(e, dir.file("baza"), "promet"), dir.file("baza/PROMET.DBF"));

  // While another program has it open the fields cannot be added: the
  // open says which are missing, and the table stays as it was.
  {
    auto holder = dbf::table::open(e, dir.file("baza/PROMET.DBF"));
    ASSERT_TRUE(holder.ok());
    auto t = data::open_table(e, dir.file("baza"), *promet);
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().message().find("codedok"), std::string::npos) << t.error().message();
  }
  auto t = data::open_table(e, dir.file("baza"), *promet);
  ASSERT_TRUE(t.ok()) << t.error().describe();
  for (const auto& f : promet->def.fields) EXPECT_GE((*t)->fields().find(f.name), 0) << f.name;
  EXPECT_EQ((*t)->fields()[(*t)->fields().find("racun")].width, 8);  // kept as it was
  EXPECT_EQ((*t)->read(1)->text("racun"), "4000");
  EXPECT_EQ((*t)->read(1)->number("duguje"), platform::decimal(5));
}
