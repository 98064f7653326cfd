// Every table of the catalogue, kept by us, read by the second dBase engine
// of the family: its .cdx holds the tags the table is defined with, in the
// order we keep them, through appends, key changes, deletions, recalls,
// pack and zap.
#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "support/dbf_orders.h"
#include "support/temp_dir.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::default_env;
using testing_support::dumped_records;
using testing_support::records_in_order;
using testing_support::temp_dir;
using testing_support::xbase;

namespace {

// Capitals with the Croatian letters that the second engine's own check
// compares as its index does (it sees Ć, and small letters, elsewhere).
const char* const words[] = {"ČAKOVEC", "ŠIBENIK", "ŽUPANJA", "ĐAKOVO", "DRNIŠ", "ZADAR",
                             "CAVTAT",  "SISAK",   "OSIJEK",  "ČAZMA",  "ŽMINJ", "STON",
                             "VIS",     "PAG",     "KRK",     "RAB",    "HVAR",  "BRAČ"};

// Cuts UTF-8 text to at most width characters, not bytes, since a letter such as Č takes two bytes
// here but one in the table's code page. "ŽUPANJA 20" at width 6 gives "ŽUPANJ", seven bytes long.
std::string fitted(std::string s, int width) {
  // Cut at a character, not inside one.
  std::string out;
  int n = 0;
  for (size_t i = 0; i < s.size() && n < width;) {
    // One or two bytes covers ASCII and the Croatian letters of words; a longer sequence would be
    // split.
    size_t len = (static_cast<unsigned char>(s[i]) < 0x80) ? 1 : 2;
    out += s.substr(i, len);
    i += len;
    ++n;
  }
  return out;
}

// Values for every field of a record, different for every `seed`.
void fill(dbf::record& r, int seed) {
  const dbf::layout& l = r.fields();
  for (int f = 0; f < l.size(); ++f) {
    const auto& fi = l[f];
    switch (fi.type) {
      case dbf::field_type::character: {
        std::string v = std::to_string(seed * 37 % 1000);
        // Wider fields get a word and the seed: seed 20 takes words[2], giving "ŽUPANJA 20". Once
        // cut to a narrow field, seeds 2 and 20 can give equal keys, so the order among ties is
        // compared too.
        if (fi.width > 5)
          v = std::string(words[seed % std::size(words)]) + " " + std::to_string(seed);
        ASSERT_TRUE(r.set_text(f, fitted(v, fi.width)).ok());
        break;
      }
      case dbf::field_type::numeric:
      case dbf::field_type::floating: {
        // Whole digits that fit, less the point, the decimals and one spare place. Width 10 with 2
        // decimals leaves 6, so seed 1 gives 7919, then 791911 units, which is 7919.11. A field of
        // width 1 leaves none, so top stays 1 and the value is 0.
        int digits = fi.width - (fi.decimals ? fi.decimals + 1 : 0) - 1;
        int64_t top = 1;
        for (int i = 0; i < std::min(digits, 6); ++i) top *= 10;
        int64_t units = (seed * 7919) % top;
        for (int i = 0; i < fi.decimals && i < 2; ++i) units = units * 10 + seed % 10;
        ASSERT_TRUE(r.set_number(f, decimal::from_units(units, std::min(fi.decimals, 2))).ok());
        break;
      }
      case dbf::field_type::date:
        // Every ninth seed leaves the date empty, so blank dates are among the keys; days stop at
        // 28 to be valid in any month.
        ASSERT_TRUE(
            r.set_date(f, seed % 9 ? *date::from_ymd(2024, 1 + seed % 12, 1 + seed % 28) : date())
                .ok());
        break;
      case dbf::field_type::logical:
        ASSERT_TRUE(r.set_flag(f, seed % 3 == 0).ok());
        break;
      // Other types, memo fields among them, stay as blank() or the earlier record left them.
      default:
        break;
    }
  }
}

// Tags a .cdx holds: all but those of names sorted case-blind in memory.
std::vector<std::string> held_tags(const dbf::table_def& def) {
  std::vector<std::string> out;
  // A tag with the "hr" collation counts only when its key begins with UPPER(. The definition's
  // order is kept, because the caller compares the lists position by position.
  for (const auto& t : def.tags)
    if (t.collation != "hr" || t.key.rfind("UPPER(", 0) == 0) {
      std::string n = t.name;
      for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      out.push_back(n);
    }
  return out;
}

// Compares the files at path as the second engine and our own table read them: first its verify,
// then the tag names, then the record order under each tag. Callers close their table first, so
// what is read is what was left on disk.
void expect_read_alike(const std::string& path, const dbf::table_def& def) {
  auto verify = xbase({"verify", path});
  EXPECT_EQ(verify.code, 0) << verify.out;
  auto tags = xbase({"tags", path});
  std::vector<std::string> listed;
  for (const auto& l : testing_support::lines(tags.out)) listed.push_back(l.substr(0, l.find('|')));
  EXPECT_EQ(listed, held_tags(def));
  auto t = dbf::table::open(default_env(), path, {.read_only = true, .tags = def.tags});
  ASSERT_TRUE(t.ok()) << t.error().describe();
  // Tags missing from the listing have no keys in the .cdx to compare, so they are passed over;
  // the check above has already failed if one of them should be there.
  for (const auto& tag : def.tags) {
    if (std::find(listed.begin(), listed.end(), [&] {
          std::string n = tag.name;
          for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return n;
        }()) == listed.end())
      continue;
    SCOPED_TRACE(tag.name);
    auto d = xbase({"dump", path, tag.name});
    EXPECT_EQ(dumped_records(d.out, tag.unique), records_in_order(*t, tag.name, tag.unique));
  }
}

}  // namespace

TEST(catalogue_index, every_table_reads_the_same_in_the_other_program) {
  REQUIRE_XBASE();
  temp_dir dir;
  for (const auto& e : data::catalogue()) {
    // Without tags there is no order to compare, and without fields no table to create.
    if (e.def.tags.empty() || e.def.fields.empty()) continue;
    SCOPED_TRACE(e.def.name);
    const std::string path = dir.file(e.def.name + ".dbf");
    {
      auto t = dbf::table::create(default_env(), path, e.def);
      ASSERT_TRUE(t.ok()) << t.error().describe();
      for (int i = 1; i <= 60; ++i) {
        auto r = (*t)->blank();
        fill(r, i);
        auto st = (*t)->append(r);
        ASSERT_TRUE(st.ok()) << st.error().describe();
      }
      // Steps of 7 around 60 reach 25 different records: 1, 8, 15 and so on, with i = 9 coming
      // round to record 4. Seeds from 100 up are apart from the 1 to 60 used above, so keys move
      // within the orders.
      for (int i = 0; i < 25; ++i)
        ASSERT_TRUE((*t)->update(1 + i * 7 % 60,
                                 [&](dbf::record& r) {
                                   fill(r, 100 + i);
                                   return platform::status();
                                 })
                        .ok());
      // Leaves 3, 27, 30 and 44 deleted once 9 is recalled, so the first comparison covers records
      // marked as deleted but not yet removed.
      for (uint32_t n : {3u, 9u, 27u, 30u, 44u}) ASSERT_TRUE((*t)->remove(n).ok());
      ASSERT_TRUE((*t)->recall(9).ok());
    }
    expect_read_alike(path, e.def);
    {
      auto t = dbf::table::open(default_env(), path,
                                {.mode = dbf::share_mode::exclusive, .tags = e.def.tags});
      ASSERT_TRUE(t.ok());
      // Drops the four deleted records, leaving 56 and moving later ones down: record 4 becomes 3.
      // The orders must name the new numbers.
      ASSERT_TRUE((*t)->pack().ok());
    }
    expect_read_alike(path, e.def);
    {
      auto t = dbf::table::open(default_env(), path,
                                {.mode = dbf::share_mode::exclusive, .tags = e.def.tags});
      ASSERT_TRUE((*t)->zap().ok());
    }
    // With no records left, the tags must still be listed and each order must come out empty in
    // both programs.
    expect_read_alike(path, e.def);
  }
}
