// Damage in a table's .cdx is found and the file built anew, the user told,
// whatever the file's size: random bytes over each kind of page of an index
// file of some ten MiB, and headers of our own tags that do not hold a tag.
// The second engine of the family then reads every tag as it should.
#include <gtest/gtest.h>

#include <cstring>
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

bool rebuilt(const std::vector<std::string>& notices) {
  for (const auto& n : notices)
    if (n.find("izgrađena ponovo") != std::string::npos) return true;
  return false;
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
        if (c.at_open) EXPECT_TRUE(rebuilt(told)) << (told.empty() ? "nothing told" : told[0]);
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

}  // namespace
