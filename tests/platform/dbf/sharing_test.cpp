// Several processes on one table, as several workstations on one data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "platform/dbf/table.h"
#include "support/start_together.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::decimal;
using platform::default_env;
using platform::error_kind;
using testing_support::exit_code;
using testing_support::temp_dir;

namespace {

// Journal lines with a unique code and a memo, so that appends from several processes meet in the
// records, the unique order and the memo blocks.
dbf::table_def lines() {
  dbf::table_def def;
  def.name = "promet";
  def.fields = {dbf::character("codepro", 12), dbf::character("racun", 10),
                dbf::numeric("duguje", 15, 2), dbf::memo("opis")};
  def.tags = {{"codepro", "codepro", "", false, true, ""}};
  return def;
}

// Runs `body` in a child process; its return value is the exit code.
pid_t spawn(const std::function<int()>& body) {
  // The child leaves through _exit, so it runs no destructors of the test's objects it inherited
  // and does not remove the parent's temporary folder. Objects local to the body are destroyed
  // when it returns, which closes the table it opened.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  return pid;
}

// Appends n lines whose codes start with the letter given, A100000, A100001 and so on, so two
// appenders never collide on the unique key. A failed assertion in a child would not reach the
// parent, so the return value tells the step instead: 2 the open, 3 setting a field, 4 the append.
int appender(const std::string& path, char who, int n) {
  auto t = dbf::table::open(default_env(), path, {.tags = lines().tags});
  if (!t) return 2;
  for (int i = 0; i < n; ++i) {
    auto r = (*t)->blank();
    std::string code = std::string(1, who) + std::to_string(100000 + i);
    if (!r.set_text("codepro", code).ok()) return 3;
    if (!r.set_number("duguje", decimal(i)).ok()) return 3;
    // Every tenth line has a memo: memo blocks are shared too.
    if (i % 10 == 0 && !r.set_text("opis", code + " opis").ok()) return 3;
    if (!(*t)->append(r).ok()) return 4;
  }
  return 0;
}

}  // namespace

// The table is created and closed before the forks, so each child works through its own open of
// the file.
TEST(sharing, two_processes_appending_at_once_lose_nothing) {
  temp_dir dir;
  const std::string path = dir.file("promet.dbf");
  ASSERT_TRUE(dbf::table::create(default_env(), path, lines()).ok());
  const int n = 10000;
  pid_t a = spawn([&] { return appender(path, 'A', n); });
  pid_t b = spawn([&] { return appender(path, 'B', n); });
  // Both exit codes are collected before the table is read, so the counts below are of finished
  // work.
  EXPECT_EQ(exit_code(a), 0);
  EXPECT_EQ(exit_code(b), 0);

  auto t = dbf::table::open(default_env(), path);
  ASSERT_TRUE(t.ok()) << t.error().describe();
  ASSERT_EQ((*t)->count(), 2u * n);
  // The record count alone would not show a line written twice in place of another; the set of
  // different codes does.
  std::set<std::string> codes;
  int memos = 0;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    std::string code = r.text(0);
    codes.insert(code);
    // The code gives back the loop counter the line was written with: A100010 gives 10, so the
    // amount must be 10 and the memo "A100010 opis". A mix of two processes' lines fails here.
    int i = std::stoi(code.substr(1)) - 100000;
    EXPECT_EQ(r.number(2), decimal(i)) << code;
    if (i % 10 == 0) {
      auto m = (*t)->text_memo(r, "opis");
      EXPECT_TRUE(m.ok());
      if (m.ok() && *m == code + " opis") ++memos;
    }
    return true;
  });
  ASSERT_TRUE(st.ok()) << st.describe();
  EXPECT_EQ(codes.size(), 2u * n);
  // One line in ten has a memo, 1000 from each process, so 2000 must read back with their own
  // text.
  EXPECT_EQ(memos, 2 * n / 10);
}

// The two records lie next to each other and are changed at the same time, so a writer that put
// back more than its own record would undo the other's work.
TEST(sharing, two_processes_changing_different_records_keep_both_changes) {
  temp_dir dir;
  const std::string path = dir.file("promet.dbf");
  {
    auto t = dbf::table::create(default_env(), path, lines());
    ASSERT_TRUE(t.ok());
    for (const char* c : {"prvi", "drugi"}) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text("codepro", c).ok());
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }
  auto changer = [&](uint32_t recno, const char* prefix) {
    // The inner function outlives this call, so the record number and prefix are captured by
    // value; only the path, which lives as long as the test, is held by reference.
    return [&path, recno, prefix] {
      auto t = dbf::table::open(default_env(), path);
      if (!t) return 2;
      // The bound is inclusive, which makes the last value written 2000 and the final text A2000
      // or B2000.
      for (int i = 0; i <= 2000; ++i) {
        auto st = (*t)->update(recno, [&](dbf::record& r) {
          if (auto s = r.set_text("racun", prefix + std::to_string(i)); !s.ok()) return s;
          return r.set_number("duguje", decimal(i));
        });
        if (!st.ok()) return 3;
      }
      return 0;
    };
  };
  pid_t a = spawn(changer(1, "A"));
  pid_t b = spawn(changer(2, "B"));
  EXPECT_EQ(exit_code(a), 0);
  EXPECT_EQ(exit_code(b), 0);
  auto t = dbf::table::open(default_env(), path);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ((*t)->read(1)->text("racun"), "A2000");
  EXPECT_EQ((*t)->read(2)->text("racun"), "B2000");
  // The updates never touch codepro, so it must still hold the value from the append.
  EXPECT_EQ((*t)->read(1)->text("codepro"), "prvi");
  EXPECT_EQ((*t)->read(2)->text("codepro"), "drugi");
}

TEST(sharing, exclusive_use_and_record_locks_hold_against_another_process) {
  temp_dir dir;
  const std::string path = dir.file("promet.dbf");
  {
    auto t = dbf::table::create(default_env(), path, lines());
    ASSERT_TRUE(t.ok());
    for (const char* c : {"a", "b"}) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text("codepro", c).ok());
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }
  // Two pipes set the sequence without relying on timing: a byte on ready says the child has its
  // lock, and a byte on go lets it finish.
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = spawn([&] {
    auto t = dbf::table::open(default_env(), path);
    // The child both keeps the table open and locks record 1. The open alone stands in the way of
    // exclusive use, the lock in the way of changes to that record.
    if (!t || !(*t)->lock_record(1).ok()) return 2;
    char c = 'r';
    if (::write(ready[1], &c, 1) != 1) return 3;
    if (::read(go[0], &c, 1) != 1) return 4;  // hold until told
    return 0;
  });
  char c;
  // Blocks until the child has its lock; without this the attempts below could run before there is
  // anything to refuse them.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);

  auto ex = dbf::table::open(default_env(), path, {dbf::share_mode::exclusive});
  ASSERT_FALSE(ex.ok());
  EXPECT_EQ(ex.error().kind(), error_kind::locked);
  EXPECT_NE(ex.error().message().find("promet.dbf"), std::string::npos);

  // The short timeout makes the blocked update give up after about 200 ms while the child still
  // holds on; the child lets go only after the byte sent further down.
  auto mine = dbf::table::open(default_env(), path, {.lock_timeout_ms = 200});
  ASSERT_TRUE(mine.ok());
  auto blocked = (*mine)->update(1, [](dbf::record& r) { return r.set_text("racun", "x"); });
  EXPECT_EQ(blocked.kind(), error_kind::locked);
  // The lock covers one record, so a change to record 2 goes through at the same moment.
  EXPECT_TRUE((*mine)->update(2, [](dbf::record& r) { return r.set_text("racun", "y"); }).ok());
  // Closes this process's own shared open, which would otherwise stand in the way of the exclusive
  // open below.
  mine->reset();

  ASSERT_EQ(::write(go[1], "g", 1), 1);
  EXPECT_EQ(exit_code(holder), 0);
  auto after = dbf::table::open(default_env(), path, {dbf::share_mode::exclusive});
  ASSERT_TRUE(after.ok()) << after.error().describe();
  // The refused update must have written nothing, so racun of record 1 is still empty, while
  // record 2 has its y.
  EXPECT_EQ((*after)->read(1)->text("racun"), "");
  EXPECT_EQ((*after)->read(2)->text("racun"), "y");
  // While it is exclusive, a shared open is refused too, once its wait is over.
  auto shared = dbf::table::open(default_env(), path, {.lock_timeout_ms = 200});
  EXPECT_EQ(shared.error().kind(), error_kind::locked);
}

// Another open holds the file to itself only for a moment, as while it
// writes the index file anew: a shared open waits for it instead of
// refusing the table as held exclusively.
TEST(sharing, a_shared_open_waits_out_a_short_exclusive_hold) {
  temp_dir dir;
  const std::string path = dir.file("promet.dbf");
  ASSERT_TRUE(dbf::table::create(default_env(), path, lines()).ok());
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = spawn([&] {
    auto t = dbf::table::open(default_env(), path, {dbf::share_mode::exclusive});
    if (!t) return 2;
    char c = 'r';
    if (::write(ready[1], &c, 1) != 1) return 3;
    // The hold goes on for 150 ms after this byte arrives and ends when the body returns and the
    // table is closed.
    if (::read(go[0], &c, 1) != 1) return 4;
    ::usleep(150 * 1000);
    return 0;
  });
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // Sent before the open, since the open waits for the holder and the holder waits for this byte;
  // the other way round the open could only time out.
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  // No timeout is given, so it is the default wait that has to outlast the hold.
  auto shared = dbf::table::open(default_env(), path);
  EXPECT_TRUE(shared.ok()) << shared.error().describe();
  EXPECT_EQ(exit_code(holder), 0);
}

// The lock of the whole file makes writers that check and then add take
// turns: while another process holds it, neither its lock nor an append of
// this process gets through; once it is let go both do.
TEST(sharing, the_file_lock_of_another_process_holds_off_appends_until_released) {
  temp_dir dir;
  const std::string path = dir.file("promet.dbf");
  ASSERT_TRUE(dbf::table::create(default_env(), path, lines()).ok());
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = spawn([&] {
    auto t = dbf::table::open(default_env(), path);
    if (!t || !(*t)->lock_file().ok()) return 2;
    char c = 'r';
    if (::write(ready[1], &c, 1) != 1) return 3;
    if (::read(go[0], &c, 1) != 1) return 4;
    // The lock is released explicitly and the result reported, so a failed unlock shows as exit
    // code 5.
    return (*t)->unlock_file().ok() ? 0 : 5;
  });
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);

  auto mine = dbf::table::open(default_env(), path, {.lock_timeout_ms = 200});
  ASSERT_TRUE(mine.ok());
  EXPECT_EQ((*mine)->lock_file().kind(), error_kind::locked);
  auto r = (*mine)->blank();
  ASSERT_TRUE(r.set_text("codepro", "a").ok());
  auto refused = (*mine)->append(r);
  // The error is read only when there is one; an append that got through counts as none and fails
  // the comparison.
  EXPECT_EQ(refused.ok() ? error_kind::none : refused.error().kind(), error_kind::locked);

  ASSERT_EQ(::write(go[1], "g", 1), 1);
  EXPECT_EQ(exit_code(holder), 0);
  // After the holder has ended this process takes the file lock itself, and its own append must
  // pass under it. The record refused before is used again unchanged.
  EXPECT_TRUE((*mine)->lock_file().ok());
  EXPECT_TRUE((*mine)->append(r).ok());
  EXPECT_TRUE((*mine)->unlock_file().ok());
  ASSERT_TRUE((*mine)->refresh().ok());
  // Exactly one record: the refused append left nothing behind in the file.
  EXPECT_EQ((*mine)->count(), 1u);
}
