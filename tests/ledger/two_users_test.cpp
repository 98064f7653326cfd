// Two system users of one machine, one after the other, on one data folder:
// each starts the program and reaches the partner cards of open items,
// whose work table lives in the user's own temporary folder.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/startup.h"
#include "ledger/karticedobavljaca.h"
#include "otv_fixture.h"
#include "platform/machine.h"

namespace kd = ledger::karticedobavljaca;
using ledger_testing::day;
using otv_testing::k;

namespace {

class scoped_env {
 public:
  scoped_env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~scoped_env() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// What a user sees from start-up to the list of "samo otvorene stavke": 0
// when the list holds the partner, else the step that failed.
int reach_open_items(const std::string& program, std::string& local_dir) {
  app::workspace ws(platform::default_env(), program, *platform::secret_key::random());
  app::silent_ui ui;
  if (app::start(ws, {}, ui).outcome != app::start_outcome::main_menu) return 10;
  local_dir = ws.local_dir;
  auto p = kd::dalje(ws);
  if (!p) return 11;
  if (p->redovi.empty() || !p->radna) return 12;
  return 0;
}

// The folder made by mkdtemp for the program, private to its user.
void expect_private(const std::string& local_dir, uid_t user) {
  std::string own = platform::parent_dir(local_dir);
  EXPECT_EQ(platform::parent_dir(own), platform::default_env().temp_dir());
  EXPECT_EQ(platform::file_name(own).rfind("ruzuviva-", 0), 0u) << own;
  struct stat st {};
  ASSERT_EQ(::lstat(own.c_str(), &st), 0) << own;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, user);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << own;
}

}  // namespace

TEST(two_users, each_reaches_the_open_items_in_a_folder_of_their_own) {
  if (::geteuid() != 0) GTEST_SKIP() << "the second user is made by switching from root";
  constexpr uid_t nobody = 65534;

  otv_testing::knjiga b;
  b.komitent("7", "Sedmi");
  b.knjizi({{.racun = "2200", .p = "1000", .veza = 5, .skom = "7", .datum = day(2019, 3, 1)},
            {.racun = "2200", .d = "400", .veza = 5, .skom = "7", .datum = day(2019, 3, 9)}});
  auto& s = b.ws().settings;
  s.korkomikartsamootv = true;
  s.kork3 = platform::decimal(4);
  s.korkomidatod = day(2019, 1, 1);
  s.korkomidatdo = day(2019, 12, 31);
  ASSERT_TRUE(b.ws().save_settings().ok());
  // Both users keep their books in one folder every user may write.
  const std::string shared = platform::parent_dir(b.data());
  namespace fs = std::filesystem;
  fs::permissions(shared, fs::perms::all);
  for (const auto& f : fs::recursive_directory_iterator(shared))
    fs::permissions(f.path(), f.is_directory()
                                  ? fs::perms::all
                                  : fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read | fs::perms::group_write |
                                        fs::perms::others_read | fs::perms::others_write);

  // No session folders: what is left is the system's temporary folder.
  scoped_env runtime("XDG_RUNTIME_DIR", nullptr);
  scoped_env cache("XDG_CACHE_HOME", nullptr);
  scoped_env home("HOME", b.file("root_home").c_str());

  std::string root_local;
  ASSERT_EQ(reach_open_items(b.program(), root_local), 0);
  expect_private(root_local, 0);

  // The second user, as setpriv would make him: another uid and gid and no
  // groups, with a home he cannot write.
  int pipefd[2];
  ASSERT_EQ(::pipe(pipefd), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(pipefd[0]);
    ::setenv("HOME", "/nonexistent", 1);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
        ::setresuid(nobody, nobody, nobody) != 0)
      ::_exit(20);
    std::string local;
    int code = reach_open_items(b.program(), local);
    (void)!::write(pipefd[1], local.data(), local.size());
    ::_exit(code);
  }
  ::close(pipefd[1]);
  std::string other_local;
  char buf[512];
  for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) other_local.append(buf, n);
  ::close(pipefd[0]);
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << "10: start-up, 11: the open items, 12: an empty list";
  ASSERT_FALSE(other_local.empty());
  expect_private(other_local, nobody);
  EXPECT_NE(platform::parent_dir(other_local), platform::parent_dir(root_local));
  (void)platform::default_env().remove_tree(platform::parent_dir(other_local));
}
