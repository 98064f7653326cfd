// The records that hold a code, found from an order over the field instead
// of a pass over the table: exactly the pass's records, whatever the index
// file holds or lacks, and read back a run at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/code_match.h"
#include "data/listed_records.h"
#include "platform/env.h"
#include "platform/text.h"
#include "support/passing_env.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::default_env;
using testing_support::temp_dir;

namespace {

dbf::table_def postings() {
  dbf::table_def def;
  def.name = "promet";
  def.fields = {dbf::character("racun", 10), dbf::character("naziv", 10),
                dbf::numeric("duguje", 10, 2)};
  def.tags = {{"konto", "racun", "", false, false, ""}};
  return def;
}

// Codes that are prefixes of one another, with blanks and signs between
// them and their neighbours, windows-1250 letters in both cases, and
// stored padding of NULs as well as blanks.
const std::vector<std::string> stored = {
    "1", "10", "100", "1000", "10 0", "1!", "1 X", "Č1", "č1", "12", "", "2", "ČĆ",
    std::string("1\0\0", 3), std::string("10\0", 3), "1000000000"};

// The codes asked for: those stored, with trailing blanks, and some that
// no record holds.
std::vector<std::string> probes() {
  std::vector<std::string> out = {"1 ", "10   ", "0", "Č", "ž", "10000000000", "11", " 1"};
  for (const auto& s : stored)
    if (s.find('\0') == std::string::npos) out.push_back(s);
  return out;
}

std::shared_ptr<dbf::table> open(const std::string& path, bool index_file = true) {
  auto t = dbf::table::open(default_env(), path,
                            {.tags = postings().tags, .index_file = index_file});
  EXPECT_TRUE(t.ok()) << t.error().describe();
  return t ? *t : nullptr;
}

platform::status put(dbf::table& t, const std::string& code, int i) {
  auto r = t.blank();
  if (auto st = r.set_raw("racun", *data::in_page(t.fields().page(), code)); !st.ok()) return st;
  if (auto st = r.set_text("naziv", code); !st.ok()) return st;
  if (auto st = r.set_number("duguje", platform::decimal(i)); !st.ok()) return st;
  if (i % 7 == 3) r.set_deleted(true);
  auto a = t.append(r);
  return a ? platform::status() : a.error();
}

// The table of `n` postings, the codes in turn, every seventh deleted.
std::string made(const temp_dir& dir, int n) {
  const std::string path = dir.file("promet.dbf");
  auto t = dbf::table::create(default_env(), path, postings(), {.tags = postings().tags});
  EXPECT_TRUE(t.ok()) << t.error().describe();
  for (int i = 0; i < n; ++i) EXPECT_TRUE(put(**t, stored[i * 7 % stored.size()], i).ok());
  return path;
}

// What a pass over the table finds: live records whose field, trailing
// blanks and NULs left out, is the code.
std::vector<uint32_t> by_pass(dbf::table& t, std::string_view field, const std::string& code) {
  const int f = t.fields().find(field);
  const std::string key = *data::in_page(t.fields().page(), platform::trim_right(code, " "));
  std::vector<uint32_t> out;
  EXPECT_TRUE(t.scan([&](const dbf::record_view& r) {
                 if (!r.deleted() && platform::trim_right(r.raw(f), platform::field_padding) == key)
                   out.push_back(r.recno());
                 return true;
               }).ok());
  return out;
}

std::vector<uint32_t> holding(dbf::table& t, std::string_view field, const std::string& code) {
  std::vector<uint32_t> out;
  auto st = data::each_holding(t, field, code,
                               [&](const dbf::record_view& r) { out.push_back(r.recno()); });
  EXPECT_TRUE(st.ok()) << st.describe();
  return out;
}

// Whether the records came from the order, and then that they are a
// superset of the pass's.
bool from_order(dbf::table& t, std::string_view field, const std::string& code) {
  std::vector<uint32_t> listed;
  const std::string key = *data::in_page(t.fields().page(), platform::trim_right(code, " "));
  auto keyed = t.records_keyed(field, key, listed);
  EXPECT_TRUE(keyed.ok()) << keyed.error().describe();
  if (!keyed || !*keyed) return false;
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  for (uint32_t r : by_pass(t, field, code))
    EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), r)) << r;
  return true;
}

void same_as_pass(dbf::table& t, std::string_view field = "racun") {
  for (const std::string& code : probes()) {
    SCOPED_TRACE("[" + code + "]");
    const auto pass = by_pass(t, field, code);
    EXPECT_EQ(holding(t, field, code), pass);
    auto numbers = data::records_holding(t, field, code);
    ASSERT_TRUE(numbers.ok()) << numbers.error().describe();
    EXPECT_EQ(*numbers, pass);
    // The records named, in record order: those of the pass among them,
    // and none when the pass finds none.
    auto named = data::records_named(t, field, code);
    ASSERT_TRUE(named.ok()) << named.error().describe();
    EXPECT_TRUE(std::is_sorted(named->begin(), named->end()));
    EXPECT_EQ(named->empty(), pass.empty());
    auto exact = data::exact_code::of(t, field, code);
    ASSERT_TRUE(exact.ok());
    std::vector<uint32_t> held;
    for (uint32_t n : *named)
      if (exact->holds(*t.peek(n))) held.push_back(n);
    EXPECT_EQ(held, pass);
  }
}

}  // namespace

TEST(keyed_records, the_records_of_a_code_are_those_a_pass_finds) {
  temp_dir dir;
  // Enough postings for the codes' keys to run over many leaves.
  const std::string path = made(dir, 6000);
  struct row {
    const char* what;
    bool index_file, order_loaded, keyed;
  } rows[] = {
      {"keys read from the index file", true, false, true},
      {"keys of the order loaded in memory", true, true, true},
      {"a table opened without its index file", false, false, false},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    auto t = open(path, c.index_file);
    ASSERT_TRUE(t);
    if (c.order_loaded) {
      ASSERT_TRUE(t->order_of("konto").ok());
    }
    same_as_pass(*t);
    for (const std::string& code : probes()) EXPECT_EQ(from_order(*t, "racun", code), c.keyed);
    // A field no order is over: the pass.
    EXPECT_FALSE(from_order(*t, "naziv", "10"));
    same_as_pass(*t, "naziv");
  }
}

TEST(keyed_records, writes_of_other_opens_are_found) {
  temp_dir dir;
  const std::string path = made(dir, 3000);
  auto mine = open(path);
  ASSERT_TRUE(mine);
  same_as_pass(*mine);
  ASSERT_TRUE(mine->order_of("konto").ok());
  // Another open appends, moves a posting from one account to another and
  // deletes one: the first open's order in memory no longer holds.
  {
    auto other = open(path);
    ASSERT_TRUE(other);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(put(*other, i % 2 ? "10" : "1", 7000 + i).ok());
    const uint32_t one = by_pass(*other, "racun", "1").front();
    ASSERT_TRUE(other->update(one, [](dbf::record& r) { return r.set_text("racun", "10"); }).ok());
    ASSERT_TRUE(other->remove(by_pass(*other, "racun", "100").back()).ok());
  }
  same_as_pass(*mine);
  EXPECT_TRUE(from_order(*mine, "racun", "10"));
  // An open that does not keep the index file appends: its records have no
  // keys there, so the index cannot name every record and the pass does.
  {
    auto bare = open(path, false);
    ASSERT_TRUE(bare);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(put(*bare, "10", 8000 + i * 7).ok());
  }
  same_as_pass(*mine);
  EXPECT_FALSE(from_order(*mine, "racun", "10"));
  const auto found = holding(*mine, "racun", "10");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.back(), mine->count());
}

// The index keeps the keys of deleted records: a code whose records are all
// deleted names none, and one with a live record all of them.
TEST(keyed_records, a_code_of_deleted_records_alone_names_none) {
  temp_dir dir;
  const std::string path = made(dir, 3000);
  auto t = open(path);
  ASSERT_TRUE(t);
  const std::vector<uint32_t> twelve = by_pass(*t, "racun", "12");
  ASSERT_GT(twelve.size(), 1u);
  for (uint32_t n : twelve) {
    if (n != twelve.back()) {
      ASSERT_TRUE(t->remove(n).ok());
    }
  }
  auto named = data::records_named(*t, "racun", "12");
  ASSERT_TRUE(named.ok());
  EXPECT_GE(named->size(), twelve.size());
  ASSERT_TRUE(t->remove(twelve.back()).ok());
  std::vector<uint32_t> listed;
  auto keyed = t->records_keyed("racun", "12", listed);
  ASSERT_TRUE(keyed.ok());
  EXPECT_TRUE(*keyed);
  EXPECT_GE(listed.size(), twelve.size());
  named = data::records_named(*t, "racun", "12");
  ASSERT_TRUE(named.ok());
  EXPECT_TRUE(named->empty());
  same_as_pass(*t);
}

TEST(keyed_records, a_damaged_index_file_does_not_change_what_is_found) {
  temp_dir dir;
  const std::string path = made(dir, 6000);
  std::vector<std::vector<uint32_t>> before;
  {
    auto t = open(path);
    ASSERT_TRUE(t);
    for (const std::string& code : probes()) before.push_back(by_pass(*t, "racun", code));
  }
  // Leaves of the tag overwritten with other bytes.
  const std::string cdx = dir.file("promet.cdx");
  {
    auto f = default_env().open(cdx, platform::open_mode::read_write);
    ASSERT_TRUE(f.ok());
    auto size = (*f)->size();
    ASSERT_TRUE(size.ok());
    const std::string junk(512 * 4, '\x5A');
    ASSERT_TRUE((*f)->write_at(*size / 2 / 512 * 512, junk.data(), junk.size()).ok());
  }
  auto t = open(path);
  ASSERT_TRUE(t);
  const auto codes = probes();
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE("[" + codes[i] + "]");
    EXPECT_EQ(holding(*t, "racun", codes[i]), before[i]);
    EXPECT_EQ(*data::records_holding(*t, "racun", codes[i]), before[i]);
  }
  (void)t->take_notices();
}

TEST(keyed_records, listed_records_come_in_order_with_their_bytes) {
  temp_dir dir;
  const std::string path = made(dir, 5000);
  auto t = open(path);
  ASSERT_TRUE(t);
  const int duguje = t->fields().find("duguje");
  // Neighbours, records a few apart, far apart, the first and the last.
  std::vector<uint32_t> list = {1, 2, 3, 5, 9, 40, 41, 1000, 1003, 4999, 5000};
  for (uint32_t r = 1100; r < 4900; r += 1 + r % 13) list.push_back(r);
  std::sort(list.begin(), list.end());
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::vector<uint32_t> seen;
    auto st = data::each_listed(
        *t, list,
        [&](const dbf::record_view& r) {
          seen.push_back(r.recno());
          // The bytes are the record's own: its amount is its number less one.
          EXPECT_EQ(r.number(duguje), platform::decimal(static_cast<int64_t>(r.recno()) - 1));
          return true;
        },
        threads);
    ASSERT_TRUE(st.ok()) << st.describe();
    EXPECT_EQ(seen, list);
    // A visit that says stop is the last.
    size_t visits = 0;
    ASSERT_TRUE(data::each_listed(
                    *t, list, [&](const dbf::record_view&) { return ++visits < 100; }, threads)
                    .ok());
    EXPECT_EQ(visits, 100u);
    // Shared among the workers: each record once, with its own bytes.
    std::vector<std::vector<uint32_t>> by_worker(8);
    ASSERT_TRUE(data::each_listed_shared(
                    *t, list,
                    [&](size_t w, const dbf::record_view& r) {
                      ASSERT_LT(w, by_worker.size());
                      by_worker[w].push_back(r.recno());
                      EXPECT_EQ(r.number(duguje),
                                platform::decimal(static_cast<int64_t>(r.recno()) - 1));
                    },
                    threads)
                    .ok());
    std::vector<uint32_t> all;
    for (const auto& w : by_worker) all.insert(all.end(), w.begin(), w.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, list);
    // With their places in the list, each place once, on a worker within
    // the count the list is shared among: a short list and one long
    // enough for every worker asked for.
    std::vector<uint32_t> every(5000);
    for (uint32_t r = 1; r <= 5000; ++r) every[r - 1] = r;
    for (const auto* l : {&list, &every}) {
      const size_t workers = data::listed_workers(l->size(), threads);
      EXPECT_EQ(workers, l == &every ? static_cast<size_t>(threads) : 1u);
      std::vector<uint32_t> at_place(l->size(), 0);
      ASSERT_TRUE(data::each_listed_at(
                      *t, *l,
                      [&](size_t w, size_t at, const dbf::record_view& r) {
                        ASSERT_LT(w, workers);
                        ASSERT_LT(at, l->size());
                        EXPECT_EQ(at_place[at], 0u);
                        at_place[at] = r.recno();
                      },
                      threads)
                      .ok());
      EXPECT_EQ(at_place, *l);
    }
  }
  // A list out of order or past the table is refused.
  for (const std::vector<uint32_t>& bad :
       {std::vector<uint32_t>{3, 2}, std::vector<uint32_t>{0, 1}, std::vector<uint32_t>{5001}}) {
    auto st = data::each_listed(*t, bad, [](const dbf::record_view&) { return true; });
    EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
    st = data::each_listed_shared(*t, bad, [](size_t, const dbf::record_view&) {});
    EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
  }
}

namespace {

// The real system's files, whose reads from memory hold as much as `mode`
// says: everything, nothing, everything at first and then nothing (a list
// whose first runs are in memory and the rest on the disk), or every third
// read half of what it was asked with the other half of the buffer
// scribbled over. Each read from the file is counted.
enum class in_memory { all, none, first_only, halves };

class memory_env final : public testing_support::passing_env {
 public:
  explicit memory_env(in_memory m) : mode_(m) {}
  std::atomic<uint64_t> file_reads{0};

  platform::result<std::unique_ptr<platform::file>> open(const std::string& path,
                                                         platform::open_mode mode) override {
    auto f = real().open(path, mode);
    if (!f) return f.error();
    return std::unique_ptr<platform::file>(new memory_file(std::move(*f), *this));
  }

 private:
  class memory_file final : public testing_support::passing_file {
   public:
    memory_file(std::unique_ptr<platform::file> f, memory_env& e)
        : testing_support::passing_file(std::move(f)), e_(e) {}
    platform::result<size_t> read_at(uint64_t o, void* b, size_t n) override {
      ++e_.file_reads;
      return f_->read_at(o, b, n);
    }
    size_t read_in_memory_at(uint64_t o, void* b, size_t n) override {
      const uint64_t call = e_.memory_reads_++;
      switch (e_.mode_) {
        case in_memory::all:
          return f_->read_in_memory_at(o, b, n);
        case in_memory::none:
          return 0;
        case in_memory::first_only:
          return call < 3 ? f_->read_in_memory_at(o, b, n) : 0;
        case in_memory::halves: {
          const size_t got = f_->read_in_memory_at(o, b, n);
          if (call % 3 != 1 || got < 2) return got;
          std::memset(static_cast<char*>(b) + got / 2, 'X', got - got / 2);
          return got / 2;
        }
      }
      return 0;
    }

   private:
    memory_env& e_;
  };

  in_memory mode_;
  std::atomic<uint64_t> memory_reads_{0};
};

}  // namespace

// The records of a list come with their own bytes whether their runs are
// read from memory, from the file, or part from one and part from the
// other; with the whole file in memory the file itself is not read. The
// records of a code are found from the index file in each case alike.
TEST(keyed_records, listed_records_read_from_memory_or_from_the_file_alike) {
  temp_dir dir;
  const std::string path = made(dir, 5000);
  std::vector<uint32_t> list = {1, 2, 3, 5, 9, 40, 41, 1000, 1003, 4999, 5000};
  for (uint32_t r = 1100; r < 4900; r += 1 + r % 13) list.push_back(r);
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  for (in_memory mode :
       {in_memory::all, in_memory::none, in_memory::first_only, in_memory::halves}) {
    SCOPED_TRACE(static_cast<int>(mode));
    memory_env e(mode);
    auto t = dbf::table::open(e, path, {.tags = postings().tags});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    const int duguje = (*t)->fields().find("duguje");
    const uint64_t reads_before = e.file_reads;
    std::vector<uint32_t> at_place(list.size(), 0);
    std::atomic<size_t> wrong{0};
    ASSERT_TRUE(data::each_listed_at(
                    **t, list,
                    [&](size_t, size_t at, const dbf::record_view& r) {
                      at_place[at] = r.recno();
                      if (r.number(duguje) !=
                          platform::decimal(static_cast<int64_t>(r.recno()) - 1))
                        ++wrong;
                    },
                    4)
                    .ok());
    EXPECT_EQ(at_place, list);
    EXPECT_EQ(wrong, 0u);
    // Where the system reads from memory at all (the file was just
    // written, so it is there).
    auto probe = platform::default_env().open(path, platform::open_mode::read);
    ASSERT_TRUE(probe.ok());
    char head[64];
    if (mode == in_memory::all && (*probe)->read_in_memory_at(0, head, sizeof head) == sizeof head)
      EXPECT_EQ(e.file_reads, reads_before);
    if (mode == in_memory::none) EXPECT_GT(e.file_reads, reads_before);
    // The keys of each code walked in the index file, its pages read from
    // memory or asked for ahead from the disk alike.
    same_as_pass(**t);
    for (const std::string& code : probes()) EXPECT_TRUE(from_order(**t, "racun", code));
  }
}
