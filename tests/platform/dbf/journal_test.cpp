// Whole writes over tables: appends and changes of two tables under one
// journal, taken back when the process is killed at any write (by the next
// opening of the folder) or when the writer gives up, leaving tables the
// second dBase engine verifies; a record another program changed since is
// left and named; a finished write leaves no journal.
#include "platform/dbf/journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "platform/dbf/table.h"
#include "support/faulty_env.h"
#include "support/killing_env.h"
#include "support/temp_dir.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

namespace {

dbf::table_def def(const char* name) {
  dbf::table_def d;
  d.name = name;
  d.fields = {dbf::character("sifra", 10), dbf::numeric("iznos", 12, 2),
              dbf::memo("opis")};
  d.tags = {{"sifra", "sifra", "", false, false, ""}, {"iznos", "iznos", "", false, false, ""}};
  return d;
}

std::shared_ptr<dbf::table> open_table(platform::env& e, const std::string& path,
                                       const char* name) {
  auto t = dbf::table::open(e, path, {.tags = def(name).tags});
  EXPECT_TRUE(t.ok()) << t.error().describe();
  return t ? *t : nullptr;
}

void fill(const std::string& path, const char* name, int n) {
  auto t = dbf::table::create(default_env(), path, def(name));
  ASSERT_TRUE(t.ok()) << t.error().describe();
  for (int i = 1; i <= n; ++i) {
    auto r = (*t)->blank();
    ASSERT_TRUE(r.set_text("sifra", "S" + std::to_string(i)).ok());
    ASSERT_TRUE(r.set_number("iznos", decimal(i)).ok());
    ASSERT_TRUE((*t)->append(r).ok());
  }
}

// "sifra iznos" of every live record, in record order.
std::vector<std::string> live(const std::string& path) {
  std::vector<std::string> out;
  auto t = dbf::table::open(default_env(), path, {.read_only = true});
  EXPECT_TRUE(t.ok());
  if (!t) return out;
  for (uint32_t i = 1; i <= (*t)->count(); ++i) {
    auto r = (*t)->read(i);
    if (!r->deleted()) out.push_back(r->text("sifra") + " " + r->number("iznos").to_string(2));
  }
  return out;
}

size_t journals(const std::string& dir) {
  size_t n = 0;
  const auto list = default_env().list(dir);
  for (const auto& d : list.value()) n += dbf::is_journal_name(d.name);
  return n;
}

// The write: 70 records into `a` (in parts of the engine), one at a time
// into `b`, and changes of existing records of both (one of them twice).
platform::status the_write(platform::env& e, dbf::table& a, dbf::table& b) {
  std::vector<dbf::record> rs;
  for (int i = 0; i < 70; ++i) {
    rs.push_back(a.blank());
    if (auto st = rs.back().set_text("sifra", "N" + std::to_string(i)); !st.ok()) return st;
    if (auto st = rs.back().set_text("opis", "novi zapis " + std::to_string(i)); !st.ok())
      return st;
  }
  if (auto st = a.append_many(rs); !st.ok()) return st;
  for (uint32_t n : {2u, 5u, 2u})
    if (auto st = a.update(n,
                           [&](dbf::record& r) {
                             return r.set_number("iznos", r.number("iznos") + decimal(100));
                           });
        !st.ok())
      return st;
  for (int i = 0; i < 5; ++i) {
    auto r = b.blank();
    if (auto st = r.set_text("sifra", "B" + std::to_string(i)); !st.ok()) return st;
    if (auto added = b.append(r); !added) return added.error();
  }
  if (auto st = b.remove(1); !st.ok()) return st;
  return b.update(3, [](dbf::record& r) { return r.set_text("opis", "promijenjen opis"); });
}

}  // namespace

TEST(journal, a_write_killed_at_any_point_is_taken_back_at_the_next_opening) {
  REQUIRE_XBASE();
  // The writes it makes, counted once.
  int writes = 0;
  {
    temp_dir d;
    fill(d.file("a.dbf"), "a", 10);
    fill(d.file("b.dbf"), "b", 4);
    testing_support::killing_env counting;
    auto a = open_table(counting, d.file("a.dbf"), "a");
    auto b = open_table(counting, d.file("b.dbf"), "b");
    auto w = dbf::whole_write::begin(counting, d.path(), "probno pisanje");
    ASSERT_TRUE(w.ok());
    counting.arm(0);
    (*w)->attach(a);
    (*w)->attach(b);
    ASSERT_TRUE(the_write(counting, *a, *b).ok());
    ASSERT_TRUE((*w)->finish().ok());
    writes = counting.writes_seen();
    EXPECT_EQ(journals(d.path()), 0u);
  }
  ASSERT_GT(writes, 20);
  std::mt19937 rng(71);
  for (int trial = 0; trial < 25; ++trial) {
    const int at = 1 + static_cast<int>(rng() % static_cast<unsigned>(writes));
    SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(writes));
    temp_dir d;
    fill(d.file("a.dbf"), "a", 10);
    fill(d.file("b.dbf"), "b", 4);
    const auto a_before = live(d.file("a.dbf")), b_before = live(d.file("b.dbf"));
    const pid_t child = ::fork();
    if (child == 0) {
      testing_support::killing_env e;
      auto a = open_table(e, d.file("a.dbf"), "a");
      auto b = open_table(e, d.file("b.dbf"), "b");
      auto w = dbf::whole_write::begin(e, d.path(), "probno pisanje");
      if (!a || !b || !w) ::_exit(2);
      e.arm(at);
      (*w)->attach(a);
      (*w)->attach(b);
      (void)the_write(e, *a, *b);
      ::_exit(3);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(child, &st, 0), child);
    ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << st;
    const auto told = dbf::take_back_unfinished(default_env(), d.path());
    ASSERT_LE(told.size(), 1u);
    if (!told.empty()) {
      EXPECT_NE(told[0].find("Pisanje „probno pisanje“"), std::string::npos);
    }
    EXPECT_EQ(journals(d.path()), 0u);
    EXPECT_EQ(live(d.file("a.dbf")), a_before);
    EXPECT_EQ(live(d.file("b.dbf")), b_before);
    {
      // The memo of record 3 of b is its own again.
      auto b = open_table(default_env(), d.file("b.dbf"), "b");
      auto r = b->read(3);
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(*b->text_memo(r->view(), "opis"), "");
    }
    for (const char* t : {"a.dbf", "b.dbf"}) {
      auto v = testing_support::xbase({"verify", d.file(t)});
      EXPECT_EQ(v.code, 0) << t << ": " << v.out;
    }
  }
}

TEST(journal, a_write_given_up_is_taken_back_and_a_record_changed_since_is_left_and_named) {
  temp_dir d;
  fill(d.file("a.dbf"), "a", 3);
  fill(d.file("b.dbf"), "b", 3);
  const auto b_before = live(d.file("b.dbf"));
  auto a = open_table(default_env(), d.file("a.dbf"), "a");
  auto b = open_table(default_env(), d.file("b.dbf"), "b");
  auto w = dbf::whole_write::begin(default_env(), d.path(), "probno pisanje");
  ASSERT_TRUE(w.ok());
  (*w)->attach(a);
  (*w)->attach(b);
  ASSERT_TRUE(the_write(default_env(), *a, *b).ok());
  // Another program changes record 2 of a (changed by the write too) and
  // the first new record of a.
  {
    auto other = open_table(default_env(), d.file("a.dbf"), "a");
    for (uint32_t n : {2u, 4u})
      ASSERT_TRUE(other->update(n, [](dbf::record& r) { return r.set_text("sifra", "TUĐI"); })
                      .ok());
  }
  const std::string told = (*w)->take_back();
  EXPECT_NE(told.find("Pisanje „probno pisanje“ nije dovršeno"), std::string::npos) << told;
  // Record 5 of a, new, was changed by the write too: given back, then
  // removed.
  EXPECT_NE(told.find("Uklonjeni zapisi: a 69, b 5."), std::string::npos) << told;
  EXPECT_NE(told.find("Vraćeni izmijenjeni zapisi: a 1, b 2."), std::string::npos) << told;
  EXPECT_NE(told.find("program: a 2, 4."), std::string::npos) << told;
  EXPECT_EQ(journals(d.path()), 0u);
  EXPECT_EQ(live(d.file("b.dbf")), b_before);
  const auto a_now = live(d.file("a.dbf"));
  ASSERT_EQ(a_now.size(), 4u);
  EXPECT_EQ(a_now[0], "S1 1.00");
  EXPECT_EQ(a_now[1], "TUĐI 202.00");
  EXPECT_EQ(a_now[2], "S3 3.00");
  EXPECT_EQ(a_now[3], "TUĐI 0.00");
}

TEST(journal, a_finished_write_keeps_everything_and_leaves_no_journal) {
  temp_dir d;
  fill(d.file("a.dbf"), "a", 3);
  fill(d.file("b.dbf"), "b", 3);
  {
    auto a = open_table(default_env(), d.file("a.dbf"), "a");
    auto b = open_table(default_env(), d.file("b.dbf"), "b");
    auto w = dbf::whole_write::begin(default_env(), d.path(), "probno pisanje");
    ASSERT_TRUE(w.ok());
    (*w)->attach(a);
    (*w)->attach(b);
    ASSERT_TRUE(the_write(default_env(), *a, *b).ok());
    ASSERT_TRUE((*w)->finish().ok());
    // A write after it is no part of it.
    ASSERT_TRUE(a->remove(1).ok());
  }
  EXPECT_EQ(journals(d.path()), 0u);
  EXPECT_TRUE(dbf::take_back_unfinished(default_env(), d.path()).empty());
  EXPECT_EQ(live(d.file("a.dbf")).size(), 72u);
  EXPECT_EQ(live(d.file("b.dbf")).size(), 7u);
}

// A write is finished only once its records are on the disk: when a table
// cannot be synced the journal stays and the write is taken back.
TEST(journal, a_write_whose_table_cannot_be_synced_is_not_finished_but_taken_back) {
  temp_dir d;
  fill(d.file("a.dbf"), "a", 3);
  testing_support::faulty_env fe;
  {
    auto a = open_table(fe, d.file("a.dbf"), "a");
    auto w = dbf::whole_write::begin(fe, d.path(), "probno pisanje");
    ASSERT_TRUE(w.ok()) << w.error().describe();
    (*w)->attach(a);
    std::vector<dbf::record> rs(5, a->blank());
    ASSERT_TRUE(a->append_many(rs).ok());
    fe.fail_syncs_of("a.fpt");
    EXPECT_FALSE((*w)->finish().ok());
    EXPECT_FALSE((*w)->over());
    EXPECT_EQ(journals(d.path()), 1u);
    fe.fail_syncs_of("");
    const std::string told = (*w)->take_back();
    EXPECT_NE(told.find("Uklonjeni zapisi: a 5."), std::string::npos) << told;
  }
  EXPECT_EQ(live(d.file("a.dbf")).size(), 3u);
  EXPECT_EQ(journals(d.path()), 0u);
}
