// The compound index file on its own: trees built whole and changed key by
// key must read back as the keys they were given, in order, whatever the
// key length and however often pages split and empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/dbf/cdx.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::default_env;
using platform::error_kind;
using testing_support::temp_dir;

namespace {

using entry = std::pair<std::string, uint32_t>;

// Entries as the tree orders them: by weights of the key, then record.
struct by_tree_order {
  const dbf::cdx_key_form* form;
  bool operator()(const entry& a, const entry& b) const {
    for (size_t i = 0; i < form->length; ++i) {
      uint8_t x = static_cast<uint8_t>(a.first[i]), y = static_cast<uint8_t>(b.first[i]);
      if (form->order) x = form->order->weight(a.first[i]), y = form->order->weight(b.first[i]);
      if (x != y) return x < y;
    }
    return a.second < b.second;
  }
};

std::unique_ptr<dbf::cdx_file> open_cdx(const std::string& path) {
  auto f = default_env().open(path, platform::open_mode::read_write);
  EXPECT_TRUE(f.ok());
  auto c = std::make_unique<dbf::cdx_file>(std::move(*f), "proba.cdx");
  EXPECT_TRUE(c->load().ok());
  return c;
}

std::vector<entry> walk(dbf::cdx_file& c, int tag, const dbf::cdx_key_form& form) {
  std::vector<entry> out;
  auto st = c.walk(tag, form, [&](const char* k, uint32_t r) {
    out.emplace_back(std::string(k, form.length), r);
  });
  EXPECT_TRUE(st.ok()) << st.describe();
  return out;
}

// A file with one empty tag of the form given.
std::string empty_file(const temp_dir& dir, const dbf::cdx_key_form& form, const char* name) {
  const std::string path = dir.file(name);
  auto f = default_env().open(path, platform::open_mode::replace);
  EXPECT_TRUE(f.ok());
  dbf::cdx_tag_def t;
  t.name = "KLJUC";
  t.key = "kljuc";
  t.form = form;
  EXPECT_TRUE(dbf::write_cdx(
                  **f, {t}, [](size_t, std::string&, uint32_t&) { return false; }, 7)
                  .ok());
  return path;
}

std::string random_key(std::mt19937& rng, const dbf::cdx_key_form& form) {
  // Few distinct leading bytes and trailing padding, so keys share prefixes
  // and tails the way real keys do and the compression is exercised.
  const char letters[] = {'A', 'B', 'C', static_cast<char>(0xC8), static_cast<char>(0x8A),
                          'a', 'z', '0'};
  std::string k(form.length, form.pad());
  size_t used = form.length == 1 ? 1 : 1 + rng() % form.length;
  for (size_t i = 0; i < used; ++i) k[i] = letters[rng() % (i < 2 ? 3 : 8)];
  return k;
}

// Keys of record r for a file written whole: an account code of ten
// characters (997 of them, each on many records) and an amount, eight bytes
// that grow with r.
std::string account_key(uint32_t r) {
  std::string k = std::to_string(r % 997);
  k.resize(10, ' ');
  return k;
}

std::string amount_key(uint32_t r) {
  std::string n(8, '\0');
  n[0] = static_cast<char>(0x80 | (r >> 16));
  n[1] = static_cast<char>(r >> 8);
  n[2] = static_cast<char>(r);
  return n;
}

// Writes a whole file at `path`: the tags one after another, each with its
// keys as listed.
platform::status write_listed(const std::string& path, const std::vector<dbf::cdx_tag_def>& tags,
                              const std::vector<std::vector<entry>>& keys, uint32_t change,
                              std::optional<uint32_t> indexed = std::nullopt) {
  auto f = default_env().open(path, platform::open_mode::replace);
  if (!f) return f.error();
  std::vector<size_t> at(tags.size(), 0);
  return dbf::write_cdx(
      **f, tags,
      [&](size_t t, std::string& k, uint32_t& r) {
        if (at[t] == keys[t].size()) return false;
        k = keys[t][at[t]].first;
        r = keys[t][at[t]++].second;
        return true;
      },
      change, indexed);
}

}  // namespace

TEST(cdx, keys_inserted_and_erased_one_by_one_read_back_in_order) {
  const auto& hr = platform::collation::dbase_cp1250();
  struct row {
    const char* what;
    dbf::cdx_key_form form;
    int keys;
  } rows[] = {
      {"one byte", {'C', 1, &hr}, 3000},
      {"names", {'C', 20, &hr}, 6000},
      {"longest text", {'C', 240, nullptr}, 600},
      {"numbers", {'N', 8, nullptr}, 6000},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    const std::string path = empty_file(dir, c.form, "proba.cdx");
    auto cdx = open_cdx(path);
    std::mt19937 rng(42);
    std::set<entry, by_tree_order> model(by_tree_order{&c.form});
    std::vector<entry> added;
    auto check = [&](dbf::cdx_file& f) {
      auto got = walk(f, 0, c.form);
      ASSERT_EQ(got.size(), model.size());
      EXPECT_TRUE(std::equal(got.begin(), got.end(), model.begin()));
    };
    for (int i = 0; i < c.keys; ++i) {
      entry e{random_key(rng, c.form), static_cast<uint32_t>(1 + rng() % 200000)};
      ASSERT_TRUE(cdx->insert(0, c.form, e.first, e.second).ok());
      model.insert(e);
      added.push_back(e);
      if (i % 97 == 0) {
        ASSERT_TRUE(cdx->commit().ok());
      }
    }
    ASSERT_TRUE(cdx->commit().ok());
    check(*cdx);
    // A second insert of an entry that is there changes nothing.
    ASSERT_TRUE(cdx->insert(0, c.form, added[5].first, added[5].second).ok());
    ASSERT_TRUE(cdx->commit().ok());
    check(*cdx);
    // Erase most of them, so that leaves empty and leave the tree.
    std::shuffle(added.begin(), added.end(), rng);
    for (size_t i = 0; i < added.size() * 9 / 10; ++i) {
      auto st = cdx->erase(0, c.form, added[i].first, added[i].second);
      ASSERT_TRUE(st.ok() || (st.kind() == error_kind::not_found && !model.count(added[i])))
          << st.describe();
      model.erase(added[i]);
      if (i % 101 == 0) {
        ASSERT_TRUE(cdx->commit().ok());
      }
    }
    ASSERT_TRUE(cdx->commit().ok());
    EXPECT_EQ(cdx->erase(0, c.form, std::string(c.form.length, 'Q'), 1).kind(),
              error_kind::not_found);
    check(*cdx);
    // Another open reads what this one wrote, and finds first records.
    auto again = open_cdx(path);
    check(*again);
    int probes = 0;
    for (auto it = model.begin(); it != model.end() && probes < 50; ++it, ++probes) {
      auto first = again->first_of(0, c.form, it->first);
      ASSERT_TRUE(first.ok());
      EXPECT_EQ(*first, model.lower_bound({it->first, 0})->second);
    }
    auto none = again->first_of(0, c.form, std::string(c.form.length, 'Q'));
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, 0u);
    // Every change moved the counter, so another open sees it moved.
    EXPECT_GT(again->change(), 7u);
  }
}

TEST(cdx, a_file_written_whole_reads_back_every_tag) {
  temp_dir dir;
  const std::string path = dir.file("cijeli.cdx");
  const auto& hr = platform::collation::dbase_cp1250();
  std::vector<dbf::cdx_tag_def> tags(3);
  tags[0] = {"RACUN", "racun", "", false, false, {'C', 10, &hr}};
  tags[1] = {"IZNOS", "iznos", "", true, false, {'N', 8, nullptr}};
  tags[2] = {"PRAZAN", "naziv", "DELETED()", false, false, {'C', 30, &hr}};
  std::vector<std::vector<entry>> keys(3);
  for (uint32_t r = 1; r <= 50000; ++r) {
    keys[0].emplace_back(account_key(r), r);
    keys[1].emplace_back(amount_key(r), r);
  }
  for (int t = 0; t < 2; ++t)
    std::sort(keys[static_cast<size_t>(t)].begin(), keys[static_cast<size_t>(t)].end(),
              by_tree_order{&tags[static_cast<size_t>(t)].form});
  ASSERT_TRUE(write_listed(path, tags, keys, 3).ok());
  auto cdx = open_cdx(path);
  ASSERT_EQ(cdx->tags().size(), 3u);
  EXPECT_EQ(cdx->change(), 3u);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(tags[static_cast<size_t>(t)].name);
    int i = cdx->find(tags[static_cast<size_t>(t)].name);
    ASSERT_GE(i, 0);
    const auto& ct = cdx->tags()[static_cast<size_t>(i)];
    EXPECT_EQ(ct.key, tags[static_cast<size_t>(t)].key);
    EXPECT_EQ(ct.condition, tags[static_cast<size_t>(t)].condition);
    EXPECT_EQ(ct.descending, tags[static_cast<size_t>(t)].descending);
    EXPECT_EQ(walk(*cdx, i, tags[static_cast<size_t>(t)].form), keys[static_cast<size_t>(t)]);
  }
  // A tree built whole takes single changes like any other.
  int racun = cdx->find("racun");
  std::string k = "5";
  k.resize(10, ' ');
  ASSERT_TRUE(cdx->insert(racun, tags[0].form, k, 60000).ok());
  ASSERT_TRUE(cdx->erase(racun, tags[0].form, keys[0][0].first, keys[0][0].second).ok());
  ASSERT_TRUE(cdx->commit().ok());
  auto after = walk(*cdx, racun, tags[0].form);
  EXPECT_EQ(after.size(), keys[0].size());
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end(), by_tree_order{&tags[0].form}));
}

TEST(cdx, damaged_pages_are_refused_naming_the_file) {
  const auto& hr = platform::collation::dbase_cp1250();
  const dbf::cdx_key_form form{'C', 12, &hr};
  struct row {
    const char* what;
    uint64_t at;  // from the end of the file; 0 = the header
    std::string bytes;
  } rows[] = {
      {"a leaf overwritten", 512, std::string(512, 'x')},
      {"a key count too large", 512 - 2, std::string("\xFF\x01", 2)},
      {"the header's root outside the file", 0, std::string("\x00\x00\x00\x7F", 4)},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    const std::string path = empty_file(dir, form, "stablo.cdx");
    {
      auto cdx = open_cdx(path);
      for (uint32_t r = 1; r <= 3000; ++r) {
        std::string k = "K" + std::to_string(r * 7919 % 3000);
        k.resize(12, ' ');
        ASSERT_TRUE(cdx->insert(0, form, k, r).ok());
      }
      ASSERT_TRUE(cdx->commit().ok());
    }
    auto f = default_env().open(path, platform::open_mode::read_write);
    ASSERT_TRUE(f.ok());
    uint64_t size = *(*f)->size();
    uint64_t at = c.at ? size - c.at : 0;
    if (c.at == 512 - 2) at = size - 512 + 2;
    ASSERT_TRUE((*f)->write_at(at, c.bytes.data(), c.bytes.size()).ok());
    auto cdx = std::make_unique<dbf::cdx_file>(std::move(*f), "stablo.cdx");
    auto st = cdx->load();
    if (st.ok()) {
      st = cdx->walk(0, form, [](const char*, uint32_t) {});
    }
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.kind(), error_kind::damaged);
    EXPECT_NE(st.message().find("stablo.cdx"), std::string::npos) << st.message();
  }
}

// A walk from a key hands out what the whole walk hands out from the first
// entry not less than the key on, across leaves read from the file or still
// decoded, and stops where its visitor says.
TEST(cdx, a_walk_from_a_key_is_the_rest_of_the_whole_walk) {
  const auto& hr = platform::collation::dbase_cp1250();
  const dbf::cdx_key_form form{'C', 6, &hr};
  std::mt19937 rng(9);
  std::vector<entry> keys;
  for (int i = 0; i < 20000; ++i)
    keys.push_back({random_key(rng, form), static_cast<uint32_t>(1 + rng() % 500000)});
  std::sort(keys.begin(), keys.end(), by_tree_order{&form});
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  temp_dir dir;
  // Written whole (leaves one after the other) and grown key by key (leaves
  // all over the file), each read with its pages decoded and afresh.
  const std::string whole = dir.file("whole.cdx");
  {
    auto f = default_env().open(whole, platform::open_mode::replace);
    ASSERT_TRUE(f.ok());
    dbf::cdx_tag_def t{"KLJUC", "kljuc", "", false, false, form};
    size_t at = 0;
    ASSERT_TRUE(dbf::write_cdx(
                    **f, {t},
                    [&](size_t, std::string& k, uint32_t& r) {
                      if (at == keys.size()) return false;
                      k = keys[at].first;
                      r = keys[at++].second;
                      return true;
                    },
                    1)
                    .ok());
  }
  const std::string grown = empty_file(dir, form, "grown.cdx");
  auto growing = open_cdx(grown);
  std::vector<entry> shuffled = keys;
  std::shuffle(shuffled.begin(), shuffled.end(), rng);
  for (const auto& e : shuffled) ASSERT_TRUE(growing->insert(0, form, e.first, e.second).ok());
  ASSERT_TRUE(growing->commit().ok());

  std::vector<std::string> probes = {std::string(6, ' '), std::string(6, '\0'),
                                     std::string(6, '\xFF')};
  for (int i = 0; i < 40; ++i) probes.push_back(random_key(rng, form));
  for (int i = 0; i < 10; ++i) probes.push_back(keys[rng() % keys.size()].first);
  struct file_case {
    const char* what;
    dbf::cdx_file* file;
  };
  auto whole_fresh = open_cdx(whole), grown_fresh = open_cdx(grown);
  const file_case files[] = {{"written whole", whole_fresh.get()},
                             {"grown, decoded", growing.get()},
                             {"grown, afresh", grown_fresh.get()}};
  for (const auto& fc : files) {
    SCOPED_TRACE(fc.what);
    for (const std::string& p : probes) {
      SCOPED_TRACE("[" + p + "]");
      const auto from = std::lower_bound(keys.begin(), keys.end(), entry{p, 0},
                                         by_tree_order{&form});
      for (size_t stop : {size_t{1}, size_t{700}, keys.size()}) {
        std::vector<entry> got;
        auto st = fc.file->walk_from(0, form, p, [&](const char* k, const uint32_t* r, size_t n) {
          for (size_t q = 0; q < n && got.size() < stop; ++q)
            got.emplace_back(std::string(k + q * form.length, form.length), r[q]);
          return got.size() < stop;
        });
        ASSERT_TRUE(st.ok()) << st.describe();
        const size_t expect = std::min<size_t>(stop, static_cast<size_t>(keys.end() - from));
        ASSERT_EQ(got.size(), expect);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), from));
      }
    }
  }
  // A key of another length is refused, not read past.
  auto st = whole_fresh->walk_from(0, form, "AB", [](const char*, const uint32_t*, size_t) {
    return true;
  });
  EXPECT_EQ(st.kind(), error_kind::damaged);
}

namespace {

// The keys of one tag handed out from a list; `fail_after` keys, then a
// failure.
class listed_keys final : public dbf::cdx_key_source {
 public:
  listed_keys(const std::vector<entry>& keys, size_t fail_after = SIZE_MAX)
      : keys_(keys), fail_after_(fail_after) {}
  bool next(std::string& key, uint32_t& recno) override {
    if (at_ == fail_after_) {
      failure_ = platform::status(error_kind::io, "Ključevi se ne mogu pročitati.", "");
      return false;
    }
    if (at_ == keys_.size()) return false;
    key = keys_[at_].first;
    recno = keys_[at_++].second;
    return true;
  }
  void rewind() override { at_ = 0; }
  platform::status failed() const override { return failure_; }

 private:
  const std::vector<entry>& keys_;
  size_t fail_after_;
  size_t at_ = 0;
  platform::status failure_;
};

std::string bytes_of(const std::string& path) {
  auto f = default_env().open(path, platform::open_mode::read);
  EXPECT_TRUE(f.ok());
  std::string b(*(*f)->size(), '\0');
  EXPECT_TRUE((*f)->read_at(0, b.data(), b.size()).ok());
  return b;
}

}  // namespace

// Tags written side by side, in runs, lie in the file where the same tags
// written one after the other lie, byte for byte: each starts where the
// pages of those before it end, counted before they are written.
TEST(cdx, tags_written_side_by_side_make_the_file_written_one_after_another) {
  const auto& hr = platform::collation::dbase_cp1250();
  std::vector<dbf::cdx_tag_def> tags = {
      {"RACUN", "racun", "", false, false, {'C', 10, &hr}},
      {"PRAZAN", "naziv", "DELETED()", false, false, {'C', 30, &hr}},
      {"IZNOS", "iznos", "", true, false, {'N', 8, nullptr}},
      {"JEDAN", "jedan", "", false, true, {'C', 4, nullptr}},
      {"NAZIV", "naziv", "", false, false, {'C', 40, &hr}},
  };
  std::mt19937 rng(5);
  std::vector<std::vector<entry>> keys(tags.size());
  for (uint32_t r = 1; r <= 60000; ++r) {
    keys[0].emplace_back(account_key(r), r);
    keys[2].emplace_back(amount_key(r), r);
    if (r <= 9000) keys[4].emplace_back(random_key(rng, tags[4].form), r);
  }
  keys[3].emplace_back("ABCD", 7);
  for (size_t t = 0; t < tags.size(); ++t)
    std::sort(keys[t].begin(), keys[t].end(), by_tree_order{&tags[t].form});

  temp_dir dir;
  const std::string one_by_one = dir.file("redom.cdx");
  ASSERT_TRUE(write_listed(one_by_one, tags, keys, 4, 60000).ok());
  const std::string expected = bytes_of(one_by_one);
  ASSERT_GT(expected.size(), 200u * 512);

  struct shape {
    const char* what;
    std::vector<size_t> runs;  // the length of each run
  } shapes[] = {
      {"all in one run", {5}},
      {"two runs", {2, 3}},
      {"the first alone", {1, 4}},
      {"a run longer than the tags left", {3, 7}},
  };
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.what);
    const std::string path = dir.file("uz.cdx");
    auto f = default_env().open(path, platform::open_mode::replace);
    ASSERT_TRUE(f.ok());
    std::vector<std::pair<size_t, size_t>> ready, done;
    size_t next_run = 0;
    dbf::cdx_tag_runs runs;
    runs.ready = [&](size_t first) -> platform::result<size_t> {
      const size_t end = first + s.runs[next_run++];
      ready.emplace_back(first, end);
      return end;
    };
    runs.source = [&](size_t t) -> std::unique_ptr<dbf::cdx_key_source> {
      return std::make_unique<listed_keys>(keys[t]);
    };
    runs.done = [&](size_t first, size_t end) { done.emplace_back(first, end); };
    ASSERT_TRUE(dbf::write_cdx(**f, tags, runs, 4, 60000).ok());
    f->reset();
    EXPECT_TRUE(bytes_of(path) == expected);
    // Each run's keys are let go once, the last run ending at the last tag.
    ASSERT_EQ(done.size(), ready.size());
    EXPECT_EQ(done.back().second, tags.size());
    auto cdx = open_cdx(path);
    for (size_t t = 0; t < tags.size(); ++t)
      EXPECT_EQ(walk(*cdx, cdx->find(tags[t].name), tags[t].form), keys[t]) << tags[t].name;
  }

  // A tag whose keys fail, while it is counted (the first tags of a run)
  // or while it is written (the last), stops the file with what failed,
  // and its run's keys are let go.
  for (size_t fail_after : {size_t{100}, size_t{0}}) {
    for (size_t failing : {size_t{0}, size_t{2}, size_t{4}}) {
      SCOPED_TRACE("tag " + std::to_string(failing) + " after " + std::to_string(fail_after));
      auto f = default_env().open(dir.file("kvar.cdx"), platform::open_mode::replace);
      ASSERT_TRUE(f.ok());
      size_t let_go = 0;
      dbf::cdx_tag_runs runs;
      runs.ready = [&](size_t) -> platform::result<size_t> { return tags.size(); };
      runs.source = [&](size_t t) -> std::unique_ptr<dbf::cdx_key_source> {
        return std::make_unique<listed_keys>(keys[t], t == failing ? fail_after : SIZE_MAX);
      };
      runs.done = [&](size_t, size_t) { ++let_go; };
      auto st = dbf::write_cdx(**f, tags, runs, 4);
      EXPECT_FALSE(st.ok());
      EXPECT_EQ(st.message(), "Ključevi se ne mogu pročitati.");
      EXPECT_EQ(let_go, 1u);
    }
  }
  // A run's place that ready() cannot make stops the file with its reason.
  {
    auto f = default_env().open(dir.file("bez.cdx"), platform::open_mode::replace);
    ASSERT_TRUE(f.ok());
    dbf::cdx_tag_runs runs;
    runs.ready = [&](size_t) -> platform::result<size_t> {
      return platform::status(error_kind::io, "Nema memorije.", "");
    };
    runs.source = [&](size_t t) -> std::unique_ptr<dbf::cdx_key_source> {
      return std::make_unique<listed_keys>(keys[t]);
    };
    runs.done = [](size_t, size_t) {};
    EXPECT_EQ(dbf::write_cdx(**f, tags, runs, 4).message(), "Nema memorije.");
  }
}
