// Orders and the table's structural .cdx: what loads from the file must be
// what building from the table gives, through every kind of write; opening
// reads the file, not the table; locks lie where the family's programs
// look for them.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "support/dbf_orders.h"
#include "support/faulty_env.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::default_env;
using platform::error_kind;
using platform::lock_kind;
using testing_support::records_in_order;
using testing_support::temp_dir;

namespace {

// Builds the definition most tests share: seven fields and eleven tags, covering text, number,
// date, logical, descending, unique, conditional and DELETED() keys. In each tag the two flags are
// descending, then unique, and the last string picks the collation. Only codepro is unique, so a
// row generator must give every record a code of its own, while the other fields may repeat
// freely. The record is 97 bytes long: a deletion mark, then 12 + 10 + 30 + 15 + 20 + 8 + 1.
dbf::table_def ledger_like() {
  dbf::table_def def;
  def.name = "stavke";
  def.fields = {dbf::character("codepro", 12), dbf::character("racun", 10),
                dbf::character("naziv", 30),   dbf::numeric("duguje", 15, 2),
                dbf::numeric("erbe", 20, 10),  dbf::date_field("datum"),
                dbf::logical("zaklj")};
  def.tags = {
      {"codepro", "codepro", "", false, true, ""},
      {"konto", "racun", "", false, false, ""},
      {"naziv", "naziv", "", false, false, ""},
      {"gornji", "UPPER(naziv)", "", false, false, "hr"},
      {"abeceda", "naziv", "", false, false, "hr"},  // case-blind: in memory only
      {"duguje", "duguje", "", false, false, ""},
      {"erbe", "erbe", "", false, false, ""},
      {"datumd", "datum", "", true, false, ""},
      {"zaklj", "zaklj", "", false, false, ""},
      {"brisani", "racun+IIF(DELETED(),\"*\",\" \")", "", false, false, ""},
      {"klase", "racun", "LEN(LTRIM(TRIM(racun)))=3 .AND. !DELETED()", false, false, ""},
  };
  return def;
}

// Twelve names for thousands of rows make equal keys certain, so comparing two orders also
// compares how ties are arranged. The set mixes upper and lower case, an empty name, leading
// spaces and letters such as Č, which Croatian sorts before D although its byte lies above the
// ASCII letters.
const char* const names[] = {"Plaća za siječanj",
                             "PLAĆA",
                             "račun 12",
                             "Čišćenje",
                             "Ćevapi",
                             "ćup",
                             "Đak",
                             "žiro",
                             "Zagreb",
                             "ana",
                             "",
                             "  razmak"};

// Fills every field but codepro, so an update through it cannot collide on the unique tag. It
// returns void because gtest's ASSERT macros need that; a failure here ends this function, not the
// calling one.
void set_row(dbf::record& r, std::mt19937& rng) {
  // About two rows in three get an account of exactly three digits, 100 to 999, which the
  // condition of "klase" lets in. The rest range from 0 to 99998, so updates move records into and
  // out of that tag.
  ASSERT_TRUE(
      r.set_text("racun", std::to_string(rng() % 3 ? rng() % 900 + 100 : rng() % 99999)).ok());
  ASSERT_TRUE(r.set_text("naziv", names[rng() % std::size(names)]).ok());
  // The units run from -1000000 to 1000000 at two decimals, so -10000.00 to 10000.00: keys of both
  // signs.
  ASSERT_TRUE(r.set_number("duguje",
                           decimal::from_units(static_cast<int64_t>(rng() % 2000001) - 1000000, 2))
                  .ok());
  // At ten decimals the largest value is 0.0000099999, so these keys differ only in their last
  // decimals.
  ASSERT_TRUE(
      r.set_number("erbe", decimal::from_units(static_cast<int64_t>(rng() % 100000), 10)).ok());
  // One row in five has an empty date. The day stops at 28, which every month has, so from_ymd
  // gives a date that can be dereferenced.
  ASSERT_TRUE(r.set_date("datum", rng() % 5 ? *date::from_ymd(2020 + rng() % 5, 1 + rng() % 12,
                                                              1 + rng() % 28)
                                            : date())
                  .ok());
  ASSERT_TRUE(r.set_flag("zaklj", rng() % 2).ok());
}

void append_rows(dbf::table& t, int n, std::mt19937& rng) {
  // The counter lives as long as the process and is shared by all tests, so no two calls give the
  // same code, even when they append to one table over several opens.
  static int next_code = 0;
  for (int i = 0; i < n; ++i) {
    auto r = t.blank();
    ASSERT_TRUE(r.set_text("codepro", "P" + std::to_string(++next_code)).ok());
    set_row(r, rng);
    auto st = t.append(r);
    ASSERT_TRUE(st.ok()) << st.error().describe() << " (" << i << ")";
  }
}

// Every order of a fresh open that loads from the file, against one that
// builds each order from the table.
void expect_file_agrees(const std::string& path) {
  // The writer must be closed by now, since this has to see what it left behind. With no notice at
  // opening, the file was accepted as it stood; a file rebuilt here would agree with the table too
  // and prove nothing about the writes before it.
  auto from_file = dbf::table::open(default_env(), path, {.tags = ledger_like().tags});
  ASSERT_TRUE(from_file.ok()) << from_file.error().describe();
  EXPECT_TRUE((*from_file)->take_notices().empty());
  // The reference: with index_file off the .cdx plays no part, and the keys come from the records
  // themselves.
  auto built = dbf::table::open(
      default_env(), path, {.read_only = true, .tags = ledger_like().tags, .index_file = false});
  ASSERT_TRUE(built.ok());
  for (const auto& tag : ledger_like().tags) {
    SCOPED_TRACE(tag.name);
    EXPECT_EQ(records_in_order(*from_file, tag.name), records_in_order(*built, tag.name));
  }
}

}  // namespace

TEST(index_file, orders_loaded_from_the_file_are_the_orders_built_from_the_table) {
  temp_dir dir;
  const std::string path = dir.file("stavke.dbf");
  std::mt19937 rng(1);
  {
    auto t = dbf::table::create(default_env(), path, ledger_like());
    ASSERT_TRUE(t.ok()) << t.error().describe();
    EXPECT_TRUE(default_env().exists(dir.file("stavke.cdx")));
    append_rows(**t, 3000, rng);
  }
  expect_file_agrees(path);
  {
    auto t = dbf::table::open(default_env(), path, {.tags = ledger_like().tags});
    ASSERT_TRUE(t.ok());
    for (int i = 0; i < 800; ++i) {
      // Record numbers start at 1, hence 1 + a remainder below the count. Removing only marks a
      // record, so the count holds still throughout the loop and the numbers stay valid.
      uint32_t n = 1 + rng() % (*t)->count();
      // A quarter of the steps remove, a quarter recall and half rewrite a row. They hit records
      // at random, so the same one can be removed, updated and recalled in turn.
      switch (rng() % 4) {
        case 0:
          ASSERT_TRUE((*t)->remove(n).ok());
          break;
        case 1: {
          // Recalling may be refused for a code that is taken, as codepro is unique; any other
          // failure ends the test.
          auto st = (*t)->recall(n);
          ASSERT_TRUE(st.ok() || st.kind() == error_kind::duplicate_key);
          break;
        }
        default:
          ASSERT_TRUE((*t)->update(n,
                                   [&](dbf::record& r) {
                                     // set_row returns nothing, so the callback supplies the
                                     // status that update expects.
                                     set_row(r, rng);
                                     return platform::status();
                                   })
                          .ok());
      }
    }
    append_rows(**t, 500, rng);
  }
  expect_file_agrees(path);
  {
    auto t = dbf::table::open(default_env(), path,
                              {.mode = dbf::share_mode::exclusive, .tags = ledger_like().tags});
    ASSERT_TRUE(t.ok());
    // Adding a field changes the record length and pack renumbers the records that remain, so
    // entries made before either step no longer fit. The rows appended afterwards then go into
    // whatever index the two calls left.
    ASSERT_TRUE((*t)->add_fields({dbf::character("novo", 5)}).ok());
    ASSERT_TRUE((*t)->pack().ok());
    append_rows(**t, 100, rng);
  }
  expect_file_agrees(path);
  {
    auto t = dbf::table::open(default_env(), path,
                              {.mode = dbf::share_mode::exclusive, .tags = ledger_like().tags});
    // Emptying the table must empty the index as well: ten new rows reuse the record numbers from
    // 1, and a leftover key would show as an extra record.
    ASSERT_TRUE((*t)->zap().ok());
    append_rows(**t, 10, rng);
  }
  expect_file_agrees(path);
  // After all these rebuilds no file of this name may remain beside the table.
  EXPECT_FALSE(default_env().exists(dir.file("stavke.cdx.stari")));
}

TEST(index_file, orders_read_in_bulk_are_the_orders_built_over_every_kind_of_tag) {
  // Each tag alone over tables of no record, one leaf and a tree of several
  // levels: the order read from the file's leaves in one pass gives the
  // records in the order the table's keys give them, without reading the
  // table.
  struct row {
    const char* what;
    dbf::tag_def tag;
  } rows[] = {
      {"text", {"t", "naziv", "", false, false, ""}},
      {"text, descending", {"t", "naziv", "", true, false, ""}},
      {"text, descending, with a condition",
       {"t", "racun", "VAL(racun) > 300 .AND. !DELETED()", true, false, ""}},
      {"capitals in the family's Croatian order", {"t", "UPPER(naziv)", "", false, false, "hr"}},
      {"capitals in the family's Croatian order, descending",
       {"t", "UPPER(naziv)", "", true, false, "hr"}},
      {"number with negatives", {"t", "duguje", "", false, false, ""}},
      {"number with negatives, descending", {"t", "duguje", "", true, false, ""}},
      {"number of ten decimals", {"t", "erbe", "", false, false, ""}},
      {"date with empty ones", {"t", "datum", "", false, false, ""}},
      {"date, descending", {"t", "datum", "", true, false, ""}},
      {"logical", {"t", "zaklj", "", false, false, ""}},
      {"logical, descending", {"t", "zaklj", "", true, false, ""}},
      {"text and deletion mark", {"t", "racun+IIF(DELETED(),\"*\",\" \")", "", false, false, ""}},
      {"a condition no record meets", {"t", "racun", "racun = \"#\"", false, false, ""}},
      {"unique", {"t", "codepro", "", false, true, ""}},
  };
  for (const auto& c : rows) {
    for (int n : {0, 1, 60, 6000}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(n) + " records");
      temp_dir dir;
      const std::string path = dir.file("stavke.dbf");
      dbf::table_def def = ledger_like();
      def.tags = {c.tag};
      std::mt19937 rng(static_cast<unsigned>(n) + 11);
      {
        auto t = dbf::table::create(default_env(), path, def, {.mode = dbf::share_mode::exclusive});
        ASSERT_TRUE(t.ok()) << t.error().describe();
        append_rows(**t, n, rng);
        // The division keeps the remainder defined: for 0 records and for 1 the loop does not run,
        // so nothing is taken modulo 0. For 60 it removes 6 times, for 6000 600 times. A record
        // may be drawn twice, so removing a removed one has to succeed.
        for (int i = 0; i < n / 10; ++i) ASSERT_TRUE((*t)->remove(1 + rng() % n).ok());
      }
      // No fault is armed here; the environment serves only to count the bytes read from each
      // file.
      testing_support::faulty_env counting;
      auto from_file = dbf::table::open(counting, path, {.tags = def.tags});
      ASSERT_TRUE(from_file.ok()) << from_file.error().describe();
      // Orders load at first use, so without this request the count below would cover the opening
      // alone.
      ASSERT_TRUE((*from_file)->order_of("t").ok());
      // The bound makes sense only for a big table. With 60 records the file has about 6,340
      // bytes, and a twentieth, 317, is less than its 520-byte header. With 6000 it has about
      // 582,500, which leaves some 29,000 for the header and little else.
      if (!c.tag.unique && n > 1000) {
        const uint64_t table_bytes =
            *(*default_env().open(path, platform::open_mode::read))->size();
        EXPECT_LT(counting.bytes_read("stavke.dbf"), table_bytes / 20);
      }
      auto built = dbf::table::open(default_env(), path,
                                    {.read_only = true, .tags = def.tags, .index_file = false});
      ASSERT_TRUE(built.ok());
      EXPECT_EQ(records_in_order(*from_file, "t"), records_in_order(*built, "t"));
      EXPECT_TRUE((*from_file)->take_notices().empty());
    }
  }
}

TEST(index_file, an_order_loads_from_the_file_without_reading_the_table) {
  temp_dir dir;
  const std::string path = dir.file("stavke.dbf");
  std::mt19937 rng(2);
  {
    auto t = dbf::table::create(default_env(), path, ledger_like());
    ASSERT_TRUE(t.ok());
    append_rows(**t, 20000, rng);
  }
  const uint64_t table_bytes = *(*default_env().open(path, platform::open_mode::read))->size();
  // The second pass is the control: the same steps without the .cdx must read at least the whole
  // table. That shows the counter does see table reads, so the low figure of the first pass means
  // something.
  for (bool index_file : {true, false}) {
    SCOPED_TRACE(index_file ? "from the .cdx" : "from the table");
    testing_support::faulty_env counting;
    auto t =
        dbf::table::open(counting, path, {.tags = ledger_like().tags, .index_file = index_file});
    ASSERT_TRUE(t.ok());
    dbf::view v(*t);
    ASSERT_TRUE(v.set_order("konto").ok());
    // Asking for the first record makes the view really use the order before the bytes are
    // counted.
    ASSERT_TRUE(v.first().ok());
    const uint64_t read = counting.bytes_read("stavke.dbf");
    if (index_file) {
      EXPECT_LT(read, table_bytes / 20) << "the order was built from the table";
      EXPECT_GT(counting.bytes_read("stavke.cdx"), 0u);
    } else {
      EXPECT_GE(read, table_bytes);
    }
  }
}

TEST(index_file, lock_bytes_lie_where_the_family_looks_for_them) {
  for (bool with_index : {true, false}) {
    SCOPED_TRACE(with_index ? "with a .cdx" : "without");
    temp_dir dir;
    const std::string path = dir.file("stavke.dbf");
    dbf::table_def def = ledger_like();
    // Without tags there is no .cdx, and the record locks then follow the other scheme.
    if (!with_index) def.tags.clear();
    std::mt19937 rng(3);
    {
      auto t = dbf::table::create(default_env(), path, def);
      ASSERT_TRUE(t.ok());
      append_rows(**t, 5, rng);
    }
    auto t = dbf::table::open(default_env(), path, {.tags = def.tags});
    ASSERT_TRUE(t.ok());
    // Another open of the file, as another program would have it.
    auto other = default_env().open(path, platform::open_mode::read_write);
    ASSERT_TRUE(other.ok());
    // Tests a byte by trying to lock it through the other open. A lock it gets is given back at
    // once, or the probe itself would block the table's own locks further down. Every failure
    // counts as held, whatever its kind.
    auto held = [&](uint64_t at, uint64_t length = 1) {
      auto st = (*other)->try_lock(at, length, lock_kind::exclusive);
      if (st.ok()) (void)(*other)->unlock(at, length);
      return !st.ok();
    };
    // The header's size: 32 bytes, 32 for each field, one end mark and the 263 bytes Visual FoxPro
    // adds. Seven fields give 32 + 224 + 1 + 263 = 520.
    const uint64_t header = 32 + 32 * (*t)->fields().size() + 1 + 263;
    // With an index, locks count down from 0x7FFFFFFE by record number, so record 3 is at
    // 0x7FFFFFFB. Without one, they lie at 0x40000000 plus the record's offset in the file: 520 +
    // 2 * 97 = 714, so 0x400002CA. Programs that disagree on this would not see each other's
    // locks.
    const uint64_t record3 =
        with_index ? 0x7FFFFFFE - 3 : 0x40000000 + header + 2 * (*t)->record_length();
    EXPECT_FALSE(held(record3));
    ASSERT_TRUE((*t)->lock_record(3).ok());
    EXPECT_TRUE(held(record3));
    EXPECT_FALSE(held(record3 + (with_index ? -1 : (*t)->record_length())));
    ASSERT_TRUE((*t)->unlock_record(3).ok());
    EXPECT_FALSE(held(record3));
    // The whole file: every record's byte, not the header's.
    ASSERT_TRUE((*t)->lock_file().ok());
    // The range ends at 0x7FFFFFFD in both schemes; only its start differs. The probes check both
    // ends and the byte just outside each, so a range one byte too long or too short fails.
    const uint64_t first = with_index ? 0x77FFFFFF : 0x40000001;
    EXPECT_TRUE(held(first));
    EXPECT_TRUE(held(0x7FFFFFFD));
    EXPECT_FALSE(held(first - 1));
    EXPECT_FALSE(held(0x7FFFFFFE));
    ASSERT_TRUE((*t)->unlock_file().ok());
    EXPECT_FALSE(held(0x7FFFFFFD));
    // Shared use is a shared flock() on the table, and on its index.
    EXPECT_TRUE((*other)->try_lock_file(lock_kind::shared).ok());
    // The same handle now asks for more than its shared lock. It is refused because the table
    // keeps a shared lock of its own for as long as it is open.
    EXPECT_EQ((*other)->try_lock_file(lock_kind::exclusive).kind(), error_kind::locked);
    if (with_index) {
      auto idx = default_env().open(dir.file("stavke.cdx"), platform::open_mode::read);
      ASSERT_TRUE(idx.ok());
      EXPECT_EQ((*idx)->try_lock_file(lock_kind::exclusive).kind(), error_kind::locked);
    }
  }
}

TEST(index_file, an_append_whose_keys_could_not_be_written_keeps_the_record_and_says_it_is_saved) {
  struct row {
    const char* what;
    bool other_open;     // another open has the table meanwhile
    bool disk_full;      // every write fails from the index's first page on
    bool built_at_once;  // the file is built anew during the append
  } rows[] = {
      {"alone: the file is built anew at once", false, false, true},
      {"another open has the table: at the next open alone", true, false, false},
      {"the disk is full: the file cannot be built either", false, true, false},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    const std::string path = dir.file("stavke.dbf");
    std::mt19937 rng(4);
    {
      auto t = dbf::table::create(default_env(), path, ledger_like());
      ASSERT_TRUE(t.ok());
      append_rows(**t, 50, rng);
    }
    {
      testing_support::faulty_env e;
      auto t = dbf::table::open(e, path, {.tags = ledger_like().tags});
      ASSERT_TRUE(t.ok());
      std::shared_ptr<dbf::table> other;
      // The second open stays until the end of this block. While it lives the index may not be
      // replaced under it, so the rebuild has to wait; the open after the block is alone and can
      // do it.
      if (c.other_open)
        other = *dbf::table::open(default_env(), path, {.tags = ledger_like().tags});
      // The record and the count are the first two writes; the index's pages follow.
      if (c.disk_full)
        e.fill_after(3);
      else
        e.arm_write(3);
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text("codepro", "NOVI").ok());
      set_row(r, rng);
      auto st = (*t)->append(r);
      // Append has to report success: the record and the count are already on disk, and a caller
      // told of failure would enter the record a second time.
      ASSERT_TRUE(st.ok()) << st.error().describe();
      EXPECT_EQ((*t)->count(), 51u);
      e.arm_write(0);
      // Its orders see the record whatever became of the file.
      dbf::view v(*t);
      ASSERT_TRUE(v.set_order("codepro").ok());
      EXPECT_TRUE(*v.seek("NOVI"));
      // The trouble reaches the user as exactly one notice. It says the record is saved ("Zapis je
      // spremljen") and names the index file, and it says the file was rebuilt ("izgrađena
      // ponovo") only where that happened during the append.
      auto told = (*t)->take_notices();
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find("Zapis je spremljen"), std::string::npos) << told[0];
      EXPECT_NE(told[0].find("stavke.cdx"), std::string::npos) << told[0];
      EXPECT_EQ(told[0].find("izgrađena ponovo") != std::string::npos, c.built_at_once) << told[0];
    }
    auto t = dbf::table::open(default_env(), path, {.tags = ledger_like().tags});
    ASSERT_TRUE(t.ok());
    auto notices = (*t)->take_notices();
    // An index already rebuilt during the append opens silently. In the other two cases this open
    // does the rebuilding, now with a healthy disk and no second user, and says so once.
    if (c.built_at_once) {
      // gtest evaluates the streamed text only when the check fails, so notices[0] is not touched
      // while the list is empty.
      EXPECT_TRUE(notices.empty()) << notices[0];
    } else {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find("izgrađena ponovo"), std::string::npos) << notices[0];
    }
    t->reset();
    expect_file_agrees(path);
  }
}

TEST(index_file, a_tag_of_another_program_with_the_name_of_ours_stays_theirs) {
  temp_dir dir;
  const std::string path = dir.file("stavke.dbf");
  std::mt19937 rng(5);
  dbf::table_def theirs = ledger_like();
  // The same name as one of ledger_like's tags, but keyed on racun instead of naziv. Matching tags
  // by name alone would take this one for ours.
  theirs.tags = {{"naziv", "racun", "", false, false, ""}};
  {
    auto t = dbf::table::create(default_env(), path, theirs);
    ASSERT_TRUE(t.ok());
    append_rows(**t, 20, rng);
  }
  {
    // Our "naziv" is another key: it lives in memory, theirs in the file.
    auto t = dbf::table::open(default_env(), path, {.tags = ledger_like().tags});
    ASSERT_TRUE(t.ok());
    // These rows must reach both: our order in memory and the foreign tag in the file, which has
    // to stay true for the program that owns it.
    append_rows(**t, 20, rng);
    auto built = dbf::table::open(
        default_env(), path, {.read_only = true, .tags = ledger_like().tags, .index_file = false});
    EXPECT_EQ(records_in_order(*t, "naziv"), records_in_order(*built, "naziv"));
  }
  auto t = dbf::table::open(default_env(), path, {.tags = theirs.tags});
  ASSERT_TRUE(t.ok());
  // Silence here means the earlier open neither replaced their tag nor left the file in need of a
  // rebuild.
  EXPECT_TRUE(t.ok() && (*t)->take_notices().empty());
  auto built = dbf::table::open(default_env(), path,
                                {.read_only = true, .tags = theirs.tags, .index_file = false});
  EXPECT_EQ(records_in_order(*t, "naziv"), records_in_order(*built, "naziv"));
  // 20 rows from their open and 20 from ours. The figure also rules out two lists that agree only
  // because both are short.
  EXPECT_EQ(records_in_order(*t, "naziv").size(), 40u);
}

TEST(index_file, a_file_left_unfinished_or_damaged_opens_without_tags_given) {
  // An open that names no tags of its own (a copy, a tool) knows only the
  // file's: it rebuilds the file from them when it can read them, else
  // keeps its orders in memory and says so, and never loops either way.
  struct row {
    const char* what;
    std::function<void(platform::file&, uint64_t size)> damage;
    bool rebuilt;
  } rows[] = {
      {"left unfinished",
       [](platform::file& f, uint64_t) {
         char one = 1;
         // In this test a single 1 at offset 24 of the index is what stands for a writer that did
         // not finish.
         ASSERT_TRUE(f.write_at(24, &one, 1).ok());
       },
       true},
      {"a page overwritten",
       [](platform::file& f, uint64_t size) {
         std::string junk(512, '\x5A');
         // The last 512-byte page of the file; the list of tags near its start stays readable, so
         // there is something to rebuild from.
         ASSERT_TRUE(f.write_at(size - 512, junk.data(), junk.size()).ok());
       },
       true},
      {"its list of tags overwritten",
       [](platform::file& f, uint64_t) {
         // The page after the file's 1,024-byte header.
         std::string junk(512, '\x5A');
         ASSERT_TRUE(f.write_at(1024, junk.data(), junk.size()).ok());
       },
       false},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    const std::string path = dir.file("stavke.dbf");
    std::mt19937 rng(8);
    {
      auto t = dbf::table::create(default_env(), path, ledger_like());
      ASSERT_TRUE(t.ok());
      append_rows(**t, 300, rng);
    }
    {
      auto f = default_env().open(dir.file("stavke.cdx"), platform::open_mode::read_write);
      ASSERT_TRUE(f.ok());
      c.damage(**f, *(*f)->size());
    }
    {
      auto t = dbf::table::open(default_env(), path);
      ASSERT_TRUE(t.ok()) << t.error().describe();
      // The file's tags load at their first use.
      for (const auto& tag : ledger_like().tags) {
        auto o = (*t)->order_of(tag.name);
        // A tag may be absent, since this open knows only what the file told it, and with the list
        // destroyed that may be nothing. An error of another kind would mean that the damage
        // leaked out to the caller.
        if (!o) {
          ASSERT_EQ(o.error().kind(), error_kind::not_found) << o.error().describe();
        }
      }
      auto notices = (*t)->take_notices();
      // Eleven orders were asked for, yet the damage is reported once, not once for each.
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find("stavke.cdx"), std::string::npos) << notices[0];
      EXPECT_EQ(notices[0].find("izgrađena ponovo") != std::string::npos, c.rebuilt) << notices[0];
      // What it appends still reaches the orders it has.
      append_rows(**t, 5, rng);
      EXPECT_EQ((*t)->count(), 305u);
    }
    // An open with the tags then has a file that fits.
    auto t = dbf::table::open(default_env(), path, {.tags = ledger_like().tags});
    ASSERT_TRUE(t.ok());
    // Closing first matters: expect_file_agrees accepts no notice at opening, so the open above
    // must already have put the file right on disk.
    t->reset();
    expect_file_agrees(path);
  }
}

namespace {

// `n` rows with codes from `from` on, the same rows for the same seed.
std::vector<dbf::record> rows_for(dbf::table& t, int from, int n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<dbf::record> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(t.blank());
    EXPECT_TRUE(out.back().set_text("codepro", "Z" + std::to_string(from + i)).ok());
    set_row(out.back(), rng);
  }
  return out;
}

// Whether another program could not take the lock of record `recno`.
bool record_held(const std::string& path, uint32_t recno) {
  auto other = default_env().open(path, platform::open_mode::read_write);
  EXPECT_TRUE(other.ok());
  auto st = (*other)->try_lock(0x7FFFFFFE - recno, 1, lock_kind::exclusive);
  if (st.ok()) (void)(*other)->unlock(0x7FFFFFFE - recno, 1);
  return !st.ok();
}

}  // namespace

TEST(index_file, records_appended_together_are_the_records_appended_one_by_one) {
  enum class way { exclusive, shared, batch, batch_after_one };
  const std::pair<way, const char*> ways[] = {{way::exclusive, "exclusive"},
                                              {way::shared, "shared"},
                                              {way::batch, "in a batch"},
                                              {way::batch_after_one, "in a batch after one"}};
  for (auto [w, what] : ways)
    for (int n : {1, 31, 32, 33, 64, 65, 100}) {
      SCOPED_TRACE(std::string(what) + ", " + std::to_string(n) + " records");
      temp_dir dir;
      // Both tables begin with the same records.
      for (const char* name : {"jedan.dbf", "skupa.dbf"}) {
        auto t = dbf::table::create(default_env(), dir.file(name), ledger_like());
        ASSERT_TRUE(t.ok());
        for (auto& r : rows_for(**t, 1, 20, 2)) ASSERT_TRUE((*t)->append(r).ok());
      }
      const dbf::open_options o{
          .mode = w == way::exclusive ? dbf::share_mode::exclusive : dbf::share_mode::shared,
          .tags = ledger_like().tags};
      auto one = dbf::table::open(default_env(), dir.file("jedan.dbf"), o);
      auto together = dbf::table::open(default_env(), dir.file("skupa.dbf"), o);
      ASSERT_TRUE(one.ok() && together.ok());
      const bool batch = w == way::batch || w == way::batch_after_one;
      if (batch) (*together)->begin_batch();
      if (w == way::batch_after_one) {
        // Here the batch already holds a record when append_many starts. The single-record table
        // gets the same row, code Z999, so both stay equal and the codes from Z1000 on remain
        // free.
        auto first = rows_for(**together, 999, 1, 5);
        auto alone = rows_for(**one, 999, 1, 5);
        ASSERT_TRUE((*together)->append(first[0]).ok());
        ASSERT_TRUE((*one)->append(alone[0]).ok());
      }
      auto singles = rows_for(**one, 1000, n, 5);
      for (auto& r : singles) ASSERT_TRUE((*one)->append(r).ok());
      auto rows = rows_for(**together, 1000, n, 5);
      size_t appended = 0;
      auto st = (*together)->append_many(rows, &appended);
      ASSERT_TRUE(st.ok()) << st.describe();
      EXPECT_EQ(appended, static_cast<size_t>(n));
      if (batch) {
        // The batch has to end before the tables are compared and before the locks are probed, as
        // what it holds back is settled only then.
        ASSERT_TRUE((*together)->end_batch().ok());
      }
      ASSERT_EQ((*together)->count(), (*one)->count());
      // append_many also writes the new record number into each record of the caller, just as
      // append does.
      for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].recno(), singles[i].recno());
      for (uint32_t i = 1; i <= (*one)->count(); ++i) {
        auto a = (*one)->read(i);
        auto b = (*together)->read(i);
        ASSERT_TRUE(a.ok() && b.ok());
        // Comparing raw bytes catches what field values would hide, such as different padding or a
        // different deletion mark.
        ASSERT_EQ(a->bytes(), b->bytes()) << "record " << i;
      }
      for (const auto& tag : ledger_like().tags)
        EXPECT_EQ(records_in_order(*together, tag.name), records_in_order(*one, tag.name))
            << tag.name;
      // Every new record is free for other programs once its keys are in.
      if (w != way::exclusive) {
        // The tables began with 20 records, so 21 is the first one appended here.
        for (uint32_t r = 21; r <= (*together)->count(); ++r)
          ASSERT_FALSE(record_held(dir.file("skupa.dbf"), r)) << r;
      }
      EXPECT_TRUE((*together)->take_notices().empty());
      together->reset();
      expect_file_agrees(dir.file("skupa.dbf"));
    }
}

TEST(index_file, records_appended_together_stop_at_a_taken_unique_key_and_keep_those_before) {
  // A record whose code another record holds, in the table or earlier in
  // the same part: the records before it are stored, it and those after
  // it are not, and the orders know no key of theirs.
  struct row {
    const char* what;
    int at;  // the record that takes a code already held
    // The table holds Z1 to Z20, and the new rows have Z1000 + their index. So Z1 clashes with a
    // stored record, and Z1039 with the row at index 39, ten before the one at 49, whose key was
    // not yet in the table when the call began.
    std::string code;
  } rows[] = {{"a code of the table", 44, "Z1"}, {"a code of the same part", 49, "Z1039"}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    const std::string path = dir.file("stavke.dbf");
    std::mt19937 rng(12);
    {
      auto t = dbf::table::create(default_env(), path, ledger_like());
      ASSERT_TRUE(t.ok());
      auto first = rows_for(**t, 1, 20, 3);
      ASSERT_TRUE((*t)->append_many(first).ok());
    }
    auto t = dbf::table::open(default_env(), path, {.tags = ledger_like().tags});
    ASSERT_TRUE(t.ok());
    auto recs = rows_for(**t, 1000, 70, 4);
    ASSERT_TRUE(recs[static_cast<size_t>(c.at)].set_text("codepro", c.code).ok());
    // A starting value that fits neither case, so a call that fails without setting the count is
    // noticed.
    size_t appended = 99;
    auto st = (*t)->append_many(recs, &appended);
    EXPECT_EQ(st.kind(), error_kind::duplicate_key);
    EXPECT_NE(st.message().find("već postoji"), std::string::npos) << st.message();
    // The index of the refused record is also the number stored before it, so the caller knows
    // where to resume. The table then has 20 + 44 = 64 records, or 20 + 49 = 69.
    EXPECT_EQ(appended, static_cast<size_t>(c.at));
    EXPECT_EQ((*t)->count(), 20u + static_cast<uint32_t>(c.at));
    // Each record stored once in the order of codes, and no other.
    const auto by_code = records_in_order(*t, "codepro");
    // A key left behind by a refused record would make this list longer than the table.
    EXPECT_EQ(by_code.size(), (*t)->count());
    // The rest goes in once the code is another.
    std::vector<dbf::record> rest;
    for (size_t i = static_cast<size_t>(c.at); i < recs.size(); ++i) {
      rest.push_back((*t)->blank());
      // Only the code is carried over, as raw bytes from field 0, which is codepro; the other
      // fields stay blank. Had the failed call left any of these codes in the unique order, the
      // append below would be refused.
      ASSERT_TRUE(rest.back().set_raw("codepro", recs[i].view().raw(0)).ok());
    }
    ASSERT_TRUE(rest[0].set_text("codepro", "DRUGI").ok());
    ASSERT_TRUE((*t)->append_many(rest).ok());
    EXPECT_EQ((*t)->count(), 90u);
    EXPECT_EQ(records_in_order(*t, "codepro").size(), 90u);
    t->reset();
    expect_file_agrees(path);
  }
}

TEST(index_file, a_record_another_program_holds_stops_records_appended_together_at_their_part) {
  temp_dir dir;
  const std::string path = dir.file("stavke.dbf");
  std::mt19937 rng(13);
  {
    auto t = dbf::table::create(default_env(), path, ledger_like());
    ASSERT_TRUE(t.ok());
    append_rows(**t, 10, rng);
  }
  // The short timeout makes the call give up on the held record after 200 ms.
  auto t =
      dbf::table::open(default_env(), path, {.tags = ledger_like().tags, .lock_timeout_ms = 200});
  ASSERT_TRUE(t.ok());
  // Another program holds the number the 41st record would get.
  auto other = default_env().open(path, platform::open_mode::read_write);
  ASSERT_TRUE(other.ok());
  // The table has 10 records, so the 41st new one would be number 51, and its lock byte is
  // 0x7FFFFFFE - 51.
  ASSERT_TRUE((*other)->try_lock(0x7FFFFFFE - 51, 1, lock_kind::exclusive).ok());
  auto recs = rows_for(**t, 1000, 70, 6);
  size_t appended = 0;
  auto st = (*t)->append_many(recs, &appended);
  EXPECT_EQ(st.kind(), error_kind::locked);
  EXPECT_NE(st.message().find("koristi drugi korisnik"), std::string::npos) << st.message();
  // The first part is in, whole; nothing of the second.
  EXPECT_EQ(appended, dbf::table::append_part);
  EXPECT_EQ((*t)->count(), 10u + dbf::table::append_part);
  EXPECT_TRUE((*t)->take_notices().empty());
  {
    // A separate open must find the same count and an index that needs no repair, so the stop left
    // nothing half done on disk.
    auto fresh = dbf::table::open(default_env(), path, {.tags = ledger_like().tags});
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ((*fresh)->count(), 10u + dbf::table::append_part);
    EXPECT_TRUE((*fresh)->take_notices().empty());
  }
  ASSERT_TRUE((*other)->unlock(0x7FFFFFFE - 51, 1).ok());
  // Resumes at the first record not stored. The second call sets appended afresh, so it counts
  // this span only, and the total comes to 10 + 70 = 80.
  std::span<dbf::record> rest(recs.begin() + static_cast<long>(appended), recs.end());
  ASSERT_TRUE((*t)->append_many(rest, &appended).ok());
  EXPECT_EQ(appended, rest.size());
  EXPECT_EQ((*t)->count(), 80u);
  t->reset();
  expect_file_agrees(path);
}
