// Files the engine writes anew keep the access of the files they replace:
// in a folder two system users share, with tables open to both (0666), an
// index file one user's open builds anew still opens for the other, and so
// do a packed table and a file written whole. Needs the superuser, to act
// as the two users.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/dbf/table.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::default_env;
using testing_support::temp_dir;

namespace {

constexpr uid_t first_user = 65534;   // nobody
constexpr uid_t second_user = 65533;  // another user of the shared folder
constexpr gid_t shared_group = 65530;

dbf::table_def partners() {
  dbf::table_def d;
  d.name = "kom";
  d.fields = {dbf::character("skom", 10), dbf::character("komitent", 40), dbf::memo("opis")};
  d.tags = {{"skom", "skom", "", false, false, ""}};
  return d;
}

// Runs `f` as user `uid` (whose own group has the same number, and who is
// a member of the shared group) in a child process: its exit code (0 when
// `f` returned true).
template <class F>
int as_user(uid_t uid, F&& f) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t groups[] = {shared_group};
    if (::setgroups(1, groups) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(9);
    ::umask(022);
    ::_exit(f() ? 0 : 1);
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 100;
}

mode_t mode_of(const std::string& path) {
  struct stat s {};
  EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
  return s.st_mode & 07777;
}

void share(const std::string& path) {
  ASSERT_EQ(::chown(path.c_str(), 0, shared_group), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0) << path;
}

bool opens_and_writes(const std::string& path) {
  auto t = dbf::table::open(default_env(), path, {.tags = partners().tags});
  if (!t) {
    std::fprintf(stderr, "%s\n", t.error().describe().c_str());
    return false;
  }
  auto r = (*t)->blank();
  if (!r.set_text("skom", "X").ok()) return false;
  if (!(*t)->append(r).ok()) return false;
  return (*t)->order_of("skom").ok();
}

}  // namespace

TEST(permissions, an_index_rebuilt_by_one_user_of_a_shared_folder_opens_for_the_other) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as two system users needs the superuser";
  temp_dir d;
  ASSERT_EQ(::chmod(d.path().c_str(), 0777), 0);
  const std::string dbf_path = d.file("kom.dbf"), cdx_path = d.file("kom.cdx");
  {
    auto t = dbf::table::create(default_env(), dbf_path, partners());
    ASSERT_TRUE(t.ok()) << t.error().describe();
    for (int i = 0; i < 50; ++i) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text("skom", std::to_string(i)).ok());
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }
  for (const char* f : {"kom.dbf", "kom.cdx", "kom.fpt"}) share(d.file(f));
  // The index file spoilt: the first user's open builds it anew.
  {
    auto bytes = *default_env().read_file(cdx_path);
    bytes.replace(1024, 512, std::string(512, '\x5A'));
    auto f = default_env().open(cdx_path, platform::open_mode::read_write);
    ASSERT_TRUE(f.ok());
    ASSERT_TRUE((*f)->write_at(0, bytes.data(), bytes.size()).ok());
  }
  struct stat before {};
  ASSERT_EQ(::stat(cdx_path.c_str(), &before), 0);
  EXPECT_EQ(as_user(first_user, [&] { return opens_and_writes(dbf_path); }), 0);
  struct stat after {};
  ASSERT_EQ(::stat(cdx_path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "the index file was not built anew";
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(after.st_gid, shared_group);
  // The other user opens and writes the table with its new index.
  EXPECT_EQ(as_user(second_user, [&] { return opens_and_writes(dbf_path); }), 0);
}

TEST(permissions, a_packed_table_and_a_file_written_whole_keep_their_mode_and_group) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as two system users needs the superuser";
  temp_dir d;
  ASSERT_EQ(::chmod(d.path().c_str(), 0777), 0);
  const std::string dbf_path = d.file("kom.dbf");
  {
    auto t = dbf::table::create(default_env(), dbf_path, partners());
    ASSERT_TRUE(t.ok());
    for (int i = 0; i < 5; ++i) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text("skom", std::to_string(i)).ok());
      ASSERT_TRUE((*t)->append(r).ok());
    }
    ASSERT_TRUE((*t)->remove(2).ok());
  }
  for (const char* f : {"kom.dbf", "kom.cdx", "kom.fpt"}) share(d.file(f));
  ASSERT_TRUE(default_env().write_file_atomic(d.file("postavke.txt"), "a").ok());
  share(d.file("postavke.txt"));
  EXPECT_EQ(as_user(first_user,
                    [&] {
                      auto t = dbf::table::open(default_env(), dbf_path,
                                                {.mode = dbf::share_mode::exclusive,
                                                 .tags = partners().tags});
                      return t && (*t)->pack().ok() &&
                             default_env().write_file_atomic(d.file("postavke.txt"), "b").ok();
                    }),
            0);
  for (const char* f : {"kom.dbf", "kom.cdx", "postavke.txt"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(mode_of(d.file(f)), 0666u);
    struct stat s {};
    ASSERT_EQ(::stat(d.file(f).c_str(), &s), 0);
    EXPECT_EQ(s.st_gid, shared_group);
  }
  EXPECT_EQ(as_user(second_user, [&] { return opens_and_writes(dbf_path); }), 0);
}
