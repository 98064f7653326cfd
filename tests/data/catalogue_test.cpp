/*
 * Checks the catalogue's table definitions, then what data::create_dataset and data::open_table
 * make of them on disk. The first two tests walk data::catalogue() for names, orders and work
 * areas. The other two take one definition with data::find_table, put a table on disk that does
 * not match it or is damaged, and look at what open_table does. Each test that touches files makes
 * its own temp_dir, and tables are closed before the next step that needs them free.
 */
#include "data/catalogue.h"
#include "data/dataset.h"

#include <gtest/gtest.h>

#include <functional>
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
    // Lets go of the table before the same path is opened again, so the second open starts from
    // the files alone.
    t->reset();
    auto again = dbf::table::open(platform::default_env(), path, {.tags = e.def.tags});
    ASSERT_TRUE(again.ok()) << again.error().describe();
    EXPECT_EQ((*again)->count(), 1u);
  }
}

TEST(catalogue, the_start_up_tables_come_in_work_area_order_with_their_aliases) {
  // Starts above the areas in use, so the first entry passes the comparison below.
  int last = 1 << 30;
  std::set<int> areas;
  for (const auto& e : data::catalogue()) {
    if (e.area == 0) {
      // Entries without an area must come after those with one: once last is 0, a later entry with
      // area 5 fails, since 0 is not greater than 5.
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
  // The lower-case file has to go first, or a system that tells case apart would hold two promet
  // tables in the folder.
  ASSERT_TRUE(e.remove(dir.file("baza/promet.dbf")).ok());
  dbf::table_def old;
  old.name = "promet";
  // Has no codedok, which the refusal below must name, and a racun 8 wide, whose width is checked
  // after the fields are added.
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
    // The default open is enough to keep open_table from adding fields; holder lasts to the end of
    // this block, and the same call succeeds after it.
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
  // Record numbers start at 1. The values written before the fields were added must come through
  // unchanged.
  EXPECT_EQ((*t)->read(1)->text("racun"), "4000");
  EXPECT_EQ((*t)->read(1)->number("duguje"), platform::decimal(5));
}

// A table whose fields cannot be read from its header, or that cannot be
// opened for another reason, is refused with what opening it says: the
// check of its fields adds nothing of its own and opens nothing it leaves
// behind.
TEST(dataset, a_damaged_table_is_refused_with_what_its_open_says) {
  platform::env& e = platform::default_env();
  const auto* kir = data::find_table("kir");
  ASSERT_NE(kir, nullptr);
  struct row {
    const char* name;
    std::function<void(const std::string& dir)> spoil;
    // Text the message must contain, or null where comparing with the direct open is enough.
    const char* said;
  };
  const row rows[] = {
      {"not a table at all",
       [&](const std::string& dir) {
         ASSERT_TRUE(e.write_file_atomic(dir + "/kir.dbf", std::string(700, 'x')).ok());
       },
       nullptr},
      {"a header that counts more records than the file holds",
       [&](const std::string& dir) {
         auto f = e.open(dir + "/kir.dbf", platform::open_mode::read_write);
         ASSERT_TRUE(f.ok());
         // Low byte first, 0x2710 is 10,000; a table header keeps its record count at offset 4,
         // and this table was created with no records.
         const char many[4] = {0x10, 0x27, 0, 0};  // 10,000 records
         ASSERT_TRUE((*f)->write_at(4, many, 4).ok());
       },
       nullptr},
      {"a table without its memo file",
       [&](const std::string& dir) { ASSERT_TRUE(e.remove(dir + "/kir.fpt").ok()); },
       "nedostaje memo"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    temp_dir dir;
    // The created table is a temporary, closed at the end of this statement, so spoil works on
    // files nobody holds.
    ASSERT_TRUE(dbf::table::create(e, dir.file("kir.dbf"), kir->def).ok());
    r.spoil(dir.path());
    auto direct = dbf::table::open(e, dir.file("kir.dbf"));
    ASSERT_FALSE(direct.ok());
    auto t = data::open_table(e, dir.path(), *kir);
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error().kind(), direct.error().kind());
    EXPECT_EQ(t.error().message(), direct.error().message());
    if (r.said) EXPECT_NE(t.error().message().find(r.said), std::string::npos) << t.error().message();
    // Nothing of it is held open: the table can be taken exclusively.
    auto f = e.open(dir.file("kir.dbf"), platform::open_mode::read_write);
    ASSERT_TRUE(f.ok());
    // An exclusive lock would be refused if either failed open had left a handle with a lock
    // behind; direct and t are still alive here but hold only errors.
    EXPECT_TRUE((*f)->try_lock_file(platform::lock_kind::exclusive).ok());
  }
}
