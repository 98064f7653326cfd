// Damage in a table's .cdx is found and the file built anew, the user told,
// whatever the file's size: random bytes over each kind of page of an index
// file of some ten MiB, headers of our own tags that do not hold a tag, and
// what a crash leaves (kill -9 in the middle of appends, a write that never
// came after any write of an append or a change), found when the table
// next opens and built anew before anything is written. The second engine
// of the family then reads every tag as it should.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "platform/dbf/cdx.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "support/faulty_env.h"
#include "support/temp_dir.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;
using testing_support::xbase;

namespace {

// Four tags of long keys that hardly compress make an index file of some
// ten MiB from twenty thousand records; the other tags are of every kind.
dbf::table_def big_def() {
  dbf::table_def def;
  def.name = "velika";
  def.fields = {dbf::character("codepro", 12), dbf::character("opis1", 100),
                dbf::character("opis2", 100),  dbf::character("opis3", 100),
                dbf::character("opis4", 100),  dbf::numeric("iznos", 15, 2),
                dbf::date_field("datum"),      dbf::character("racun", 10)};
  def.tags = {
      {"codepro", "codepro", "", false, true, ""},
      {"opis1", "opis1", "", false, false, ""},
      {"opis2", "opis2", "", false, false, ""},
      {"opis3", "opis3", "", false, false, ""},
      {"opis4", "opis4", "", false, false, ""},
      {"iznos", "iznos", "", false, false, ""},
      {"datumd", "datum", "", true, false, ""},
      {"klase", "racun", "LEN(LTRIM(TRIM(racun)))=3 .AND. !DELETED()", false, false, ""},
  };
  return def;
}

std::string random_text(std::mt19937& rng, size_t n) {
  static const char letters[] = "ABCDEFGHIJKLMNOPRSTUVZ0123456789";
  std::string s(n, ' ');
  for (char& c : s) c = letters[rng() % (sizeof letters - 1)];
  return s;
}

void fill(dbf::record& r, const std::string& code, std::mt19937& rng) {
  ASSERT_TRUE(r.set_text("codepro", code).ok());
  for (const char* f : {"opis1", "opis2", "opis3", "opis4"})
    ASSERT_TRUE(r.set_text(f, random_text(rng, 100)).ok());
  ASSERT_TRUE(
      r.set_number("iznos", decimal::from_units(static_cast<int64_t>(rng() % 2000001) - 1000000, 2))
          .ok());
  ASSERT_TRUE(r.set_date("datum", *date::from_ymd(2024, 1 + rng() % 12, 1 + rng() % 28)).ok());
  ASSERT_TRUE(
      r.set_text("racun", std::to_string(rng() % 2 ? rng() % 900 + 100 : rng() % 99999)).ok());
}

std::string code_of(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "C%011d", n);
  return b;
}

// A table of `n` records with its index file, written once at the end.
void make_table(const std::string& path, int n) {
  std::mt19937 rng(47);
  dbf::table_def plain = big_def();
  plain.tags.clear();
  {
    auto t = dbf::table::create(default_env(), path, plain);
    ASSERT_TRUE(t.ok()) << t.error().describe();
    for (int i = 0; i < n; ++i) {
      auto r = (*t)->blank();
      fill(r, code_of(i), rng);
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }
  auto t = dbf::table::open(default_env(), path, {.tags = big_def().tags});
  ASSERT_TRUE(t.ok()) << t.error().describe();
}

uint64_t file_size(const std::string& path) {
  auto f = default_env().open(path, platform::open_mode::read);
  return f ? (*f)->size().value_or(0) : 0;
}

// Opens the table as the program does; what the engine told on the way.
std::vector<std::string> open_and_take_notices(const std::string& path) {
  auto t = dbf::table::open(default_env(), path, {.tags = big_def().tags});
  EXPECT_TRUE(t.ok()) << t.error().describe();
  return t ? (*t)->take_notices() : std::vector<std::string>{};
}

// The second engine reads every tag: keys, order, counts.
void expect_verified(const std::string& path) {
  auto v = xbase({"verify", path});
  EXPECT_EQ(v.code, 0) << v.out.substr(0, 2000);
}

// Each tag of every record (no condition, not unique) holds as many keys
// as the table has records.
void expect_key_counts(const std::string& path, uint32_t records) {
  auto tags = xbase({"tags", path});
  ASSERT_EQ(tags.code, 0) << tags.out;
  for (const auto& l : testing_support::lines(tags.out)) {
    std::vector<std::string> part;
    size_t a = 0;
    for (size_t b; (b = l.find('|', a)) != std::string::npos; a = b + 1)
      part.push_back(l.substr(a, b - a));
    part.push_back(l.substr(a));
    if (part.size() < 4 || !part[2].empty() || l.find("|unique") != std::string::npos) continue;
    EXPECT_EQ(std::stoul(part[3]), records) << l;
  }
}

// Each code of the table and how many records have it.
std::map<std::string, int> codes_in(const std::string& path) {
  std::map<std::string, int> out;
  auto t = dbf::table::open(default_env(), path, {.read_only = true, .index_file = false});
  EXPECT_TRUE(t.ok());
  if (!t) return out;
  EXPECT_TRUE((*t)->scan([&](const dbf::record_view& r) {
                    ++out[std::string(r.raw_text(r.fields().find("codepro")))];
                    return true;
                  })
                  .ok());
  return out;
}

bool rebuilt(const std::vector<std::string>& notices) {
  for (const auto& n : notices)
    if (n.find("izgrađena ponovo") != std::string::npos) return true;
  return false;
}

// What a kill left, as the next opens see it: the first finds the damage
// and builds the index file anew (true when it did), a second finds nothing
// more to do; every acknowledged record is there once, no code twice, and
// every tag holds a key of every record.
bool expect_whole_after_kill(const std::string& path, const std::set<std::string>& acknowledged) {
  const bool found = rebuilt(open_and_take_notices(path));
  EXPECT_TRUE(open_and_take_notices(path).empty());
  const auto codes = codes_in(path);
  for (const auto& c : acknowledged) EXPECT_EQ(codes.count(c) ? codes.at(c) : 0, 1) << c;
  uint32_t records = 0;
  for (const auto& [c, n] : codes) {
    EXPECT_EQ(n, 1) << "code " << c << " twice";
    records += static_cast<uint32_t>(n);
  }
  expect_key_counts(path, records);
  return found;
}

// Where the pages of each kind lie in an index file, found with the
// engine's own reading of the directory and raw reads of the pages.
struct page_places {
  uint32_t tag_header = 0;  // of the tag asked for
  uint32_t root = 0;
  uint32_t interior = 0;  // a page below the root that is not a leaf
  uint32_t leaf = 0;      // a leaf in the middle of the tag
};

uint16_t le16_at(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t be32_at(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

page_places places_of(const std::string& cdx_path, const std::string& tag) {
  page_places p;
  auto f = default_env().open(cdx_path, platform::open_mode::read);
  EXPECT_TRUE(f.ok());
  dbf::cdx_file cf(std::move(*f), "x.cdx");
  EXPECT_TRUE(cf.load().ok());
  const int j = cf.find(tag);
  EXPECT_GE(j, 0) << tag;
  if (j < 0) return p;
  const auto& t = cf.tags()[static_cast<size_t>(j)];
  p.tag_header = t.header;
  p.root = t.root;
  const std::string bytes = default_env().read_file(cdx_path).value_or("");
  // Down the first child of each interior page; the first interior page
  // below the root, and the leaf reached through the middle child.
  uint32_t at = t.root;
  while (!(le16_at(bytes, at) & 2)) {
    const size_t n = le16_at(bytes, at + 2);
    const size_t pick = at == t.root ? n / 2 : 0;
    const uint32_t child = be32_at(bytes, at + 12 + pick * (t.key_length + 8u) + t.key_length + 4);
    if (at != t.root && !p.interior) p.interior = at;
    at = child;
  }
  p.leaf = at;
  return p;
}

void spoil(const std::string& path, uint64_t at, size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string junk(n, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  auto f = default_env().open(path, platform::open_mode::read_write);
  ASSERT_TRUE(f.ok());
  ASSERT_TRUE((*f)->write_at(at, junk.data(), junk.size()).ok());
}

TEST(damage, random_bytes_over_each_kind_of_page_of_a_large_index_are_found_and_the_file_rebuilt) {
  REQUIRE_XBASE();
  temp_dir dir;
  const std::string pristine = dir.file("izvor/velika.dbf");
  ASSERT_TRUE(default_env().make_dirs(dir.file("izvor")).ok());
  make_table(pristine, 20000);
  ASSERT_GT(file_size(dir.file("izvor/velika.cdx")), 8u << 20);
  const page_places opis1 = places_of(dir.file("izvor/velika.cdx"), "opis1");
  const page_places iznos = places_of(dir.file("izvor/velika.cdx"), "iznos");
  ASSERT_NE(opis1.interior, 0u);
  struct row {
    const char* what;
    uint64_t at;
    bool at_open;  // found when the table opens, before any order is used
  } rows[] = {
      {"the directory's header", 0, true},
      {"the directory's list of tags", 1024, true},
      {"a tag's header page", opis1.tag_header, true},
      {"a tag's expressions", opis1.tag_header + 512u, true},
      {"the expressions of a tag of numbers", iznos.tag_header + 512u, true},
      {"a tag's root", opis1.root, false},
      {"an interior page", opis1.interior, false},
      {"a leaf", opis1.leaf, false},
      {"a leaf of a tag of numbers", iznos.leaf, false},
  };
  for (const auto& c : rows) {
    {
      const uint32_t seed = static_cast<uint32_t>(c.at);
      SCOPED_TRACE(c.what);
      temp_dir work;
      const std::string path = work.file("velika.dbf");
      for (const char* ext : {".dbf", ".cdx"})
        ASSERT_TRUE(default_env()
                        .copy_file(dir.file(std::string("izvor/velika") + ext),
                                   work.file(std::string("velika") + ext))
                        .ok());
      spoil(work.file("velika.cdx"), c.at, 512, seed);
      {
        auto t = dbf::table::open(default_env(), path, {.tags = big_def().tags});
        ASSERT_TRUE(t.ok()) << t.error().describe();
        auto told = (*t)->take_notices();
        if (c.at_open) {
          EXPECT_TRUE(rebuilt(told)) << (told.empty() ? "nothing told" : told[0]);
        }
        // Every order in use, as the windows would use them.
        for (const auto& tag : big_def().tags) {
          auto o = (*t)->order_of(tag.name);
          EXPECT_TRUE(o.ok()) << tag.name << ": " << o.error().describe();
        }
        for (auto& n : (*t)->take_notices()) told.push_back(std::move(n));
        EXPECT_TRUE(rebuilt(told)) << (told.empty() ? "nothing told" : told[0]);
      }
      expect_verified(path);
      expect_key_counts(path, 20000);
      EXPECT_TRUE(open_and_take_notices(path).empty());
    }
  }
}

void copy_table(const temp_dir& from, const temp_dir& to) {
  for (const char* ext : {".dbf", ".cdx"})
    ASSERT_TRUE(
        default_env()
            .copy_file(from.file(std::string("velika") + ext), to.file(std::string("velika") + ext))
            .ok());
}

void put_le16(const std::string& path, uint64_t at, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  auto f = default_env().open(path, platform::open_mode::read_write);
  ASSERT_TRUE(f.ok());
  ASSERT_TRUE((*f)->write_at(at, b, 2).ok());
}

void put_bytes(const std::string& path, uint64_t at, const std::string& bytes) {
  auto f = default_env().open(path, platform::open_mode::read_write);
  ASSERT_TRUE(f.ok());
  ASSERT_TRUE((*f)->write_at(at, bytes.data(), bytes.size()).ok());
}

TEST(damage, a_header_of_our_own_tag_that_does_not_hold_a_tag_is_damage_not_another_programs) {
  REQUIRE_XBASE();
  temp_dir source;
  make_table(source.file("velika.dbf"), 300);
  const page_places opis1 = places_of(source.file("velika.cdx"), "opis1");
  const page_places iznos = places_of(source.file("velika.cdx"), "iznos");
  struct row {
    const char* what;
    const char* tag;
    std::function<void(const std::string& cdx)> spoil;
  } rows[] = {
      {"its expression overwritten with random bytes", "OPIS1",
       [&](const std::string& cdx) { spoil(cdx, opis1.tag_header + 512u, 512, 3); }},
      {"the expression of a tag of numbers overwritten", "IZNOS",
       [&](const std::string& cdx) { spoil(cdx, iznos.tag_header + 512u, 512, 4); }},
      {"its expression without its end", "OPIS1",
       [&](const std::string& cdx) { put_bytes(cdx, opis1.tag_header + 512u, "opis1x"); }},
      {"the place of its expression outside the header", "OPIS1",
       [&](const std::string& cdx) {
         put_le16(cdx, opis1.tag_header + 508u, 500);
         put_le16(cdx, opis1.tag_header + 510u, 40);
       }},
      {"a direction that is neither", "OPIS1",
       [&](const std::string& cdx) { put_le16(cdx, opis1.tag_header + 502u, 7); }},
      {"our key with a key of another length", "IZNOS",
       [&](const std::string& cdx) { put_le16(cdx, iznos.tag_header + 12u, 9); }},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    temp_dir work;
    copy_table(source, work);
    c.spoil(work.file("velika.cdx"));
    const auto told = open_and_take_notices(work.file("velika.dbf"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(rebuilt(told)) << told[0];
    EXPECT_NE(told[0].find(c.tag), std::string::npos) << told[0];
    expect_verified(work.file("velika.dbf"));
    auto tags = xbase({"tags", work.file("velika.dbf")});
    EXPECT_NE(tags.out.find("OPIS1|opis1||300"), std::string::npos) << tags.out;
    EXPECT_NE(tags.out.find("IZNOS|iznos||300"), std::string::npos) << tags.out;
    EXPECT_TRUE(open_and_take_notices(work.file("velika.dbf")).empty());
  }
}

TEST(damage, a_tag_of_another_program_under_our_name_that_we_cannot_evaluate_is_kept) {
  REQUIRE_XBASE();
  temp_dir dir;
  const std::string path = dir.file("velika.dbf");
  make_table(path, 300);
  // The other program's tag takes the name of one of ours; its expression
  // is one this engine has no function for.
  ASSERT_EQ(xbase({"index", path, "OPIS4", "CHR(65)+opis4"}).code, 0);
  const std::string before = default_env().read_file(dir.file("velika.cdx")).value_or("");
  const auto told = open_and_take_notices(path);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("ne može održavati"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("OPIS4"), std::string::npos) << told[0];
  EXPECT_EQ(default_env().read_file(dir.file("velika.cdx")).value_or(""), before);
  auto tags = xbase({"tags", path});
  EXPECT_NE(tags.out.find("OPIS4|CHR(65)+opis4||300"), std::string::npos) << tags.out;
  expect_verified(path);
}

// A crash at the n-th write of an operation: every write from the n-th on
// fails, as none reaches the disk after the process is gone.
TEST(crash, a_crash_after_any_write_of_an_append_or_a_change_is_found_at_the_next_open) {
  REQUIRE_XBASE();
  temp_dir source;
  make_table(source.file("velika.dbf"), 300);
  std::mt19937 rng(9);
  struct row {
    const char* what;
    std::function<platform::status(dbf::table&)> run;
    int records;  // after it, when it went through
  } rows[] = {
      {"an append",
       [&](dbf::table& t) {
         auto r = t.blank();
         fill(r, "NOVI", rng);
         auto a = t.append(r);
         return a ? platform::status() : a.error();
       },
       301},
      {"three appends of one batch",
       [&](dbf::table& t) {
         t.begin_batch();
         for (const char* code : {"NOVI1", "NOVI2", "NOVI3"}) {
           auto r = t.blank();
           fill(r, code, rng);
           if (auto a = t.append(r); !a) {
             (void)t.end_batch();
             return a.error();
           }
         }
         return t.end_batch();
       },
       303},
      // Forty records at once go in as two parts, alone and in a batch.
      {"forty appends at once",
       [&](dbf::table& t) {
         std::vector<dbf::record> rs;
         for (int i = 0; i < 40; ++i) {
           rs.push_back(t.blank());
           fill(rs.back(), "SKUP" + std::to_string(i), rng);
         }
         return t.append_many(rs);
       },
       340},
      {"forty appends at once in one batch",
       [&](dbf::table& t) {
         std::vector<dbf::record> rs;
         for (int i = 0; i < 40; ++i) {
           rs.push_back(t.blank());
           fill(rs.back(), "SERIJA" + std::to_string(i), rng);
         }
         t.begin_batch();
         auto st = t.append_many(rs);
         auto ended = t.end_batch();
         return st.ok() ? ended : st;
       },
       340},
      {"a change of keys",
       [&](dbf::table& t) {
         return t.update(17, [&](dbf::record& r) {
           if (auto st = r.set_text("opis2", random_text(rng, 100)); !st.ok()) return st;
           return r.set_number("iznos", decimal(7));
         });
       },
       300},
      {"a deletion", [](dbf::table& t) { return t.remove(33); }, 300},
  };
  for (const auto& c : rows) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(c.what) + ", crash at write " + std::to_string(n));
      ASSERT_LT(n, 400) << "the operation never ended";
      temp_dir work;
      copy_table(source, work);
      const std::string path = work.file("velika.dbf");
      bool finished = false;
      {
        testing_support::faulty_env e;
        auto t = dbf::table::open(e, path, {.tags = big_def().tags});
        ASSERT_TRUE(t.ok()) << t.error().describe();
        const int before = e.writes_seen();
        e.fill_after(n);
        (void)c.run(**t);
        finished = e.writes_seen() - before < n;
        t->reset();
      }
      // The next open finds what the crash left and builds the file anew.
      (void)open_and_take_notices(path);
      EXPECT_TRUE(open_and_take_notices(path).empty());
      expect_verified(path);
      const auto codes = codes_in(path);
      uint32_t records = 0;
      for (const auto& [code, k] : codes) records += static_cast<uint32_t>(k);
      expect_key_counts(path, records);
      if (finished) {
        EXPECT_EQ(records, static_cast<uint32_t>(c.records));
        break;
      }
      if (HasFailure()) return;
    }
  }
}

TEST(crash, appends_whose_keys_go_in_after_later_ones_are_no_crash_to_another_open) {
  REQUIRE_XBASE();
  // One open's batch holds its records' keys back while another open's
  // appends after them go in at once, a few or hundreds: the records
  // lacking keys are not the last ones. An open meanwhile takes them for
  // appends under way, not for what a crash left, and its own writes reach
  // the index file.
  for (int later : {5, 300}) {
    SCOPED_TRACE(std::to_string(later) + " appends after the batch");
    temp_dir dir;
    const std::string path = dir.file("velika.dbf");
    make_table(path, 300);
    std::mt19937 rng(11);
    auto append = [&](dbf::table& t, const std::string& code) {
      auto r = t.blank();
      fill(r, code, rng);
      auto a = t.append(r);
      ASSERT_TRUE(a.ok()) << a.error().describe();
    };
    auto batched = dbf::table::open(default_env(), path, {.tags = big_def().tags});
    auto direct = dbf::table::open(default_env(), path, {.tags = big_def().tags});
    ASSERT_TRUE(batched.ok() && direct.ok());
    (*batched)->begin_batch();
    for (const char* code : {"SERIJA1", "SERIJA2", "SERIJA3"}) append(**batched, code);
    for (int i = 0; i < later; ++i) append(**direct, "ODMAH" + std::to_string(i));
    {
      auto third = dbf::table::open(default_env(), path, {.tags = big_def().tags});
      ASSERT_TRUE(third.ok()) << third.error().describe();
      auto notices = (*third)->take_notices();
      EXPECT_TRUE(notices.empty()) << notices[0];
      ASSERT_TRUE((*third)
                      ->update(17, [&](dbf::record& r) { return r.set_text("opis1", "PROMJENA"); })
                      .ok());
    }
    ASSERT_TRUE((*batched)->end_batch().ok());
    batched->reset();
    direct->reset();
    EXPECT_TRUE(open_and_take_notices(path).empty());
    expect_verified(path);
    expect_key_counts(path, static_cast<uint32_t>(303 + later));
  }
}

TEST(crash, a_rebuild_cut_short_by_a_crash_is_done_again_once_at_the_next_open) {
  REQUIRE_XBASE();
  temp_dir source;
  const std::string original = source.file("velika.dbf");
  make_table(original, 300);
  // What needs the rebuild: a record counted whose keys never came.
  {
    auto t = dbf::table::open(default_env(), original, {.index_file = false});
    ASSERT_TRUE(t.ok());
    std::mt19937 rng(3);
    auto r = (*t)->blank();
    fill(r, "BEZKLJUCA", rng);
    ASSERT_TRUE((*t)->append(r).ok());
  }
  for (int n = 1;; ++n) {
    SCOPED_TRACE("crash at write " + std::to_string(n) + " of the rebuild");
    ASSERT_LT(n, 200) << "the rebuild never ended";
    temp_dir work;
    copy_table(source, work);
    const std::string path = work.file("velika.dbf");
    bool finished = false;
    {
      testing_support::faulty_env e;
      e.fill_after(n);
      auto t = dbf::table::open(e, path, {.tags = big_def().tags});
      finished = e.writes_seen() < n;
    }
    // What a killed rebuild leaves beside the file.
    if (!finished) {
      ASSERT_TRUE(default_env().write_file_atomic(work.file("velika.cdx.nova~"), "pola").ok());
    }
    const auto told = open_and_take_notices(path);
    EXPECT_EQ(rebuilt(told), !finished) << (told.empty() ? "nothing told" : told[0]);
    EXPECT_TRUE(open_and_take_notices(path).empty());
    EXPECT_FALSE(default_env().exists(work.file("velika.cdx.nova~")));
    expect_key_counts(path, 301);
    expect_verified(path);
    if (finished || HasFailure()) break;
  }
}

// A child that appends records until it is killed, writing each code to
// `out` once its append has returned.
[[noreturn]] void append_until_killed(const std::string& path, int out, int first) {
  std::mt19937 rng(static_cast<uint32_t>(first));
  auto t = dbf::table::open(default_env(), path, {.tags = big_def().tags});
  if (!t) ::_exit(3);
  for (int i = first;; ++i) {
    auto r = (*t)->blank();
    const std::string code = code_of(i);
    fill(r, code, rng);
    if (!(*t)->append(r).ok()) ::_exit(4);
    if (::write(out, code.data(), code.size()) != static_cast<ssize_t>(code.size())) ::_exit(5);
  }
}

// A child that appends vouchers of two to six records, each one batch,
// writing the codes of a voucher to `out` once its batch has finished:
// until it is killed (`vouchers` < 0), or `vouchers` of them and then exits 0.
[[noreturn]] void append_vouchers(const std::string& path, int out, int first, int vouchers) {
  std::mt19937 rng(static_cast<uint32_t>(first));
  auto t = dbf::table::open(default_env(), path, {.tags = big_def().tags});
  if (!t) ::_exit(3);
  int next = first;
  for (int v = 0; vouchers < 0 || v < vouchers; ++v) {
    std::string codes;
    dbf::append_batch batch(t->get());
    for (int k = 2 + static_cast<int>(rng() % 5); k > 0; --k) {
      auto r = (*t)->blank();
      const std::string code = code_of(next++);
      fill(r, code, rng);
      if (!(*t)->append(r).ok()) ::_exit(4);
      codes += code;
    }
    if (!batch.finish().ok()) ::_exit(5);
    if (::write(out, codes.data(), codes.size()) != static_cast<ssize_t>(codes.size())) ::_exit(6);
  }
  ::_exit(0);
}

TEST(crash, kill_9_in_the_middle_of_a_batch_while_another_process_appends_loses_nothing) {
  REQUIRE_XBASE();
  // Two processes append vouchers in batches into one table at once; one is
  // killed at a random moment (its batch's keys waiting, half written or
  // just in) while the other goes on. No voucher either acknowledged is
  // lost or doubled, every append of the survivor goes through (what it
  // finds of the other's half-done batch it tells), the next open finds
  // what the kill left and builds the file anew, and the second engine then
  // reads every tag as it should.
  temp_dir dir;
  const std::string path = dir.file("velika.dbf");
  make_table(path, 20000);
  std::mt19937 rng(73);
  std::set<std::string> acknowledged;
  int rebuilds = 0;
  // Twelve rounds, and more until a kill has landed inside a batch: how
  // often one does depends on how the two take turns at the locks.
  for (int round = 0; round < 12 || (rebuilds == 0 && round < 100); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int killed_out[2], survivor_out[2];
    ASSERT_EQ(::pipe(killed_out), 0);
    ASSERT_EQ(::pipe(survivor_out), 0);
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
      ::close(killed_out[0]);
      append_vouchers(path, killed_out[1], 1000000 * (round + 1), -1);
    }
    const pid_t survivor = ::fork();
    ASSERT_GE(survivor, 0);
    if (survivor == 0) {
      ::close(survivor_out[0]);
      append_vouchers(path, survivor_out[1], 1000000 * (round + 1) + 500000, 300);
    }
    ::close(killed_out[1]);
    ::close(survivor_out[1]);
    std::string acks[2];
    char buf[4096];
    const int fds[2] = {killed_out[0], survivor_out[0]};
    bool open[2] = {true, true};
    const auto read_acks = [&] {
      fd_set in;
      FD_ZERO(&in);
      int top = -1;
      for (int i = 0; i < 2; ++i)
        if (open[i]) {
          FD_SET(fds[i], &in);
          top = std::max(top, fds[i]);
        }
      if (top < 0) return;
      timeval tv{0, 5000};
      if (::select(top + 1, &in, nullptr, nullptr, &tv) <= 0) return;
      for (int i = 0; i < 2; ++i)
        if (open[i] && FD_ISSET(fds[i], &in)) {
          ssize_t n = ::read(fds[i], buf, sizeof buf);
          if (n > 0)
            acks[i].append(buf, static_cast<size_t>(n));
          else
            open[i] = false;
        }
    };
    // Killed once both are at work, some time into its vouchers.
    const auto first_by = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((acks[0].empty() || acks[1].empty()) && std::chrono::steady_clock::now() < first_by)
      read_acks();
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(20 + static_cast<int>(rng() % 200));
    while (std::chrono::steady_clock::now() < until) read_acks();
    ::kill(killed, SIGKILL);
    int status = 0;
    ::waitpid(killed, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << WEXITSTATUS(status);
    while (open[0] || open[1]) read_acks();
    ::waitpid(survivor, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the survivor ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ::close(fds[0]);
    ::close(fds[1]);
    for (const auto& a : acks)
      for (size_t i = 0; i + 12 <= a.size(); i += 12) acknowledged.insert(a.substr(i, 12));

    const bool found = expect_whole_after_kill(path, acknowledged);
    if (found) ++rebuilds;
    if (round % 3 == 2 || found) expect_verified(path);
    if (HasFailure()) break;
  }
  // A kill in the middle of a batch leaves records without their keys.
  EXPECT_GT(rebuilds, 0);
}

TEST(crash, kill_9_during_appends_is_found_at_the_next_open_and_no_acknowledged_record_is_lost) {
  REQUIRE_XBASE();
  temp_dir dir;
  const std::string path = dir.file("velika.dbf");
  make_table(path, 20000);
  ASSERT_GT(file_size(dir.file("velika.cdx")), 8u << 20);
  std::mt19937 rng(71);
  std::set<std::string> acknowledged;
  int rebuilds = 0;
  // Twenty rounds, and more until a kill has landed between a record and
  // its keys: how often one does depends on how busy the machine is.
  for (int round = 0; round < 20 || (rebuilds == 0 && round < 200); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      append_until_killed(path, fds[1], 100000 * (round + 1));
    }
    ::close(fds[1]);
    // Acknowledgements are read as they come, so the child never waits on
    // a full pipe; it is killed in the middle of whatever it is doing. The
    // time it is given counts from its first append: on a busy machine its
    // open alone can take longer than that, and a child killed before it
    // appends anything leaves nothing to find.
    std::string acks;
    char buf[4096];
    const auto read_acks = [&] {
      fd_set in;
      FD_ZERO(&in);
      FD_SET(fds[0], &in);
      timeval tv{0, 5000};
      if (::select(fds[0] + 1, &in, nullptr, nullptr, &tv) > 0) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0) acks.append(buf, static_cast<size_t>(n));
      }
    };
    const auto first_by = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (acks.empty() && std::chrono::steady_clock::now() < first_by) read_acks();
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(60 + static_cast<int>(rng() % 240));
    while (std::chrono::steady_clock::now() < until) read_acks();
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << WEXITSTATUS(status);
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
      acks.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    for (size_t i = 0; i + 12 <= acks.size(); i += 12) acknowledged.insert(acks.substr(i, 12));

    // The next open finds what the crash left and builds the file anew.
    const bool found = expect_whole_after_kill(path, acknowledged);
    if (found) ++rebuilds;
    // Every key of every tag read back by the second engine now and then
    // (it takes a second or two over this file).
    if ((round < 20 && round % 5 == 4) || (round >= 20 && found)) expect_verified(path);
    if (HasFailure()) break;
  }
  // Most kills fall between a record's count and its keys.
  EXPECT_GT(rebuilds, 0);
}

}  // namespace
