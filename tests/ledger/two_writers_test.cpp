// Two programs adding vouchers and postings to one data folder at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "fixture.h"
#include "ledger/novi.h"
#include "support/start_together.h"

namespace {

// Two writers make 120 vouchers together, and at lines_each postings per voucher 720 postings. The
// checks at the end are worked out from these two constants, so changing either one needs no other
// edit.
constexpr int vouchers_each = 60;
constexpr int lines_each = 6;

// One program's work: new vouchers through the new-voucher action, each
// with its postings. Exits non-zero on the first failure.
[[noreturn]] void writer(const std::string& data, const std::string& program, int who,
                         testing_support::start_together& start) {
  // Built inside the child, after the fork, so each process opens the tables for itself and shares
  // no open file or position with the other.
  app::workspace ws(platform::default_env(), program, *platform::secret_key::random());
  ws.settings.korputbaze = data;
  ws.ime_ = "pisac" + std::to_string(who);
  auto out = app::obaze(platform::default_env(), app::obaze_input_of(ws), ws.tables);
  if (!out.opened) ::_exit(2);
  ws.settings.korputbaze = out.data_dir;
  // Both start together, so that their codes are drawn at the same moments.
  if (!start.ready_and_wait()) ::_exit(7);
  for (int i = 0; i < vouchers_each; ++i) {
    auto m = ledger::novi(ws);
    if (!m) ::_exit(3);
    (void)ledger::dalje(ws, *m, 1);
    // The name tells the writer and the round, as in "pisac 2 br. 17".
    m->imetem = "pisac " + std::to_string(who) + " br. " + std::to_string(i);
    auto h = ledger::oknovitem(ws, *m);
    // The outer test catches an error, the inner one a call that went through but gave no voucher.
    // The postings below need the code held inside.
    if (!h || !h->has_value()) ::_exit(4);
    for (int j = 0; j < lines_each; ++j) {
      auto r = ws.tables.get("promet")->blank();
      // The amount tells where a posting came from: writer 1 uses 1000 to 1059 and writer 2 uses
      // 2000 to 2059.
      if (!r.set_text("codedok", (*h)->codedok).ok() || !r.set_text("racun", "4000").ok() ||
          !r.set_number("duguje", platform::decimal(who * 1000 + i)).ok())
        ::_exit(5);
      if (!ledger::insert_posting(ws, r).ok()) ::_exit(6);
    }
  }
  ::_exit(0);
}

}  // namespace

TEST(two_writers, every_code_is_unique_and_nothing_is_lost) {
  testing_support::temp_dir dir;
  const std::string data = dir.file("baza"), program = dir.file("program");
  ASSERT_TRUE(data::create_dataset(platform::default_env(), data, program).ok());
  testing_support::start_together start;
  std::vector<pid_t> children;
  for (int who = 1; who <= 2; ++who) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // writer ends in _exit, so a child never comes back into this loop to fork again or into the
    // test runner.
    if (pid == 0) writer(data, program, who, start);
    children.push_back(pid);
  }
  // Both have opened the data set before either writes.
  EXPECT_TRUE(start.go(2));
  // An exit code names the step that failed: 2 opening, 3 the new voucher, 4 writing its header, 5
  // filling a posting, 6 inserting it, 7 the common start.
  for (pid_t pid : children) {
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    // A child killed by a signal fails here, as its exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
  }

  auto tem = platform::dbf::table::open(platform::default_env(),
                                        data::table_path(platform::default_env(), data, "tem"));
  auto promet = platform::dbf::table::open(
      platform::default_env(), data::table_path(platform::default_env(), data, "promet"));
  ASSERT_TRUE(tem.ok());
  ASSERT_TRUE(promet.ok());
  std::set<std::string> voucher_codes;
  // Record numbers start at 1, so the loop includes count() itself.
  for (uint32_t i = 1; i <= (*tem)->count(); ++i)
    voucher_codes.insert((*tem)->read(i)->text("codedok"));
  EXPECT_EQ((*tem)->count(), 2u * vouchers_each);
  // The record count shows a lost voucher. A code given out twice leaves the count at 120 but
  // makes the set smaller.
  EXPECT_EQ(voucher_codes.size(), 2u * vouchers_each);

  std::set<std::string> line_codes;
  std::map<std::string, int> per_voucher;
  for (uint32_t i = 1; i <= (*promet)->count(); ++i) {
    auto r = (*promet)->read(i);
    line_codes.insert(r->text("codepro"));
    ++per_voucher[r->text("codedok")];
  }
  EXPECT_EQ((*promet)->count(), 2u * vouchers_each * lines_each);
  EXPECT_EQ(line_codes.size(), 2u * vouchers_each * lines_each);
  EXPECT_EQ(per_voucher.size(), 2u * vouchers_each);
  // A posting under a foreign code fails the first check. One that landed on the wrong voucher of
  // the two programs makes the numbers differ from 6.
  for (const auto& [code, n] : per_voucher) {
    EXPECT_TRUE(voucher_codes.count(code)) << code;
    EXPECT_EQ(n, lines_each) << code;
  }
}
