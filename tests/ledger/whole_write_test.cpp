// The year-end closing voucher is one whole write: a process killed at any
// write of it leaves, at the next opening of the data set, the voucher
// whole or not at all (the user told which write was taken back), tables
// the second dBase engine verifies, and a closing that can be built again.
// A build refused halfway by another program's lock takes back what it
// wrote, and a running write's journal is left to its writer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "data/dataset.h"
#include "godina_fixture.h"
#include "ledger/novitemps.h"
#include "ledger/tem.h"
#include "platform/dbf/journal.h"
#include "platform/dbf/table.h"
#include "support/killing_env.h"
#include "support/workstation.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using godina_testing::godina;
using ledger_testing::line;
using platform::default_env;

namespace {

// 59 accounts of classes 3 and 6: "klase 3-8" closes each against its
// class's closing account, 118 rows.
constexpr size_t closing_rows = 118;

void post_classes(godina& g) {
  auto v = g.voucher(1, 1, "", ledger_testing::day(2019, 6, 1));
  for (int i = 0; i < 30; ++i)
    g.posting(v.codedok, {.racun = "31" + std::to_string(10 + i), .duguje = "10"});
  for (int i = 0; i < 29; ++i)
    g.posting(v.codedok, {.racun = "61" + std::to_string(10 + i), .potrazuje = "11"});
}

// A workspace of its own on the fixture's data set, through `e`; the
// warnings of the opening in `warnings`.
std::unique_ptr<app::workspace> opened(platform::env& e, godina& g,
                                       std::vector<std::string>* warnings = nullptr) {
  return testing_support::open_workstation(e, g.program(), g.data(), g.ws(),
                                           {.warnings = warnings});
}

struct found {
  size_t headers = 0;  // live headers under the code
  size_t rows = 0;     // live postings under the code
};

found closing_in(app::workspace& ws) {
  found f;
  auto h = ledger::tem_by_code(ws, "klase 3-8");
  EXPECT_TRUE(h.ok());
  if (h) f.headers = h->size();
  auto rows = ledger::read_voucher(ws, "klase 3-8");
  EXPECT_TRUE(rows.ok());
  if (rows) f.rows = rows->size();
  return f;
}

// Journals in `dir`; with `begun`, only those whose first line is there.
size_t journals_in(const std::string& dir, bool begun = false) {
  size_t n = 0;
  auto list = default_env().list(dir);
  if (list)
    for (const auto& d : *list)
      if (dbf::is_journal_name(d.name)) {
        auto text = default_env().read_file(platform::join_path(dir, d.name));
        n += !begun || (text && !text->empty());
      }
  return n;
}

void expect_verified(const std::string& dir) {
  for (const char* name : {"tem", "promet"}) {
    auto v = testing_support::xbase({"verify", data::table_path(default_env(), dir, name)});
    EXPECT_EQ(v.code, 0) << name << ": " << v.out;
  }
}

// The writes the closing makes, counted in a data set of its own.
int writes_of_closing() {
  godina g(2020);
  post_classes(g);
  g.ws().tables.close_all();
  testing_support::killing_env counting;
  auto ws = opened(counting, g);
  EXPECT_TRUE(ws);
  if (!ws) return 0;
  auto m = ledger::prijedlog_novitemps(*ws, 6);
  EXPECT_TRUE(m.ok());
  counting.arm(0);
  auto out = ledger::oknovitemps(*ws, *m);
  EXPECT_TRUE(out.ok()) << out.error().describe();
  EXPECT_EQ(out ? out->stavki : 0, closing_rows);
  return counting.writes_seen();
}

}  // namespace

TEST(whole_write, a_year_end_voucher_killed_at_any_write_is_there_whole_or_not_at_all) {
  REQUIRE_XBASE();
  const int writes = writes_of_closing();
  ASSERT_GT(writes, 10);
  std::mt19937 rng(83);
  // 24 trials at writes drawn over the whole build, a few past its end.
  int taken_back = 0, whole = 0;
  for (int trial = 0; trial < 24; ++trial) {
    const int at = 1 + static_cast<int>(rng() % static_cast<unsigned>(writes + 2));
    SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(writes));
    godina g(2020);
    post_classes(g);
    g.ws().tables.close_all();
    const pid_t child = ::fork();
    if (child == 0) {
      testing_support::killing_env e;
      auto ws = opened(e, g);
      if (!ws) ::_exit(2);
      auto m = ledger::prijedlog_novitemps(*ws, 6);
      if (!m) ::_exit(3);
      e.arm(at);
      auto out = ledger::oknovitemps(*ws, *m);
      e.arm(0);
      ::_exit(out && out->stavki == closing_rows ? 0 : 4);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(child, &st, 0), child);
    const bool killed = WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(st) && WEXITSTATUS(st) == 0)) << st;

    // A journal is left when the kill came after the write began.
    const bool left = journals_in(g.data(), true) > 0;
    EXPECT_TRUE(killed || !left);
    std::vector<std::string> warnings;
    auto ws = opened(default_env(), g, &warnings);
    ASSERT_TRUE(ws);
    const found f = closing_in(*ws);
    EXPECT_EQ(journals_in(g.data()), 0u);
    // Whole or not at all.
    if (f.headers == 1) {
      EXPECT_EQ(f.rows, closing_rows);
      ++whole;
    } else {
      EXPECT_EQ(f.headers, 0u);
      EXPECT_EQ(f.rows, 0u);
      ++taken_back;
      // The user hears which write was taken back.
      bool told = false;
      for (const auto& w : warnings)
        told = told || w.find("Pisanje „temeljnica „klase 3-8“") != std::string::npos;
      EXPECT_EQ(told, left);
    }
    ws->tables.close_all();
    expect_verified(g.data());
    // And the closing can be built again once it was taken back.
    if (f.headers == 0) {
      auto again = opened(default_env(), g);
      ASSERT_TRUE(again);
      auto m = ledger::prijedlog_novitemps(*again, 6);
      ASSERT_TRUE(m.ok()) << m.error().describe();
      auto out = ledger::oknovitemps(*again, *m);
      ASSERT_TRUE(out.ok()) << out.error().describe();
      EXPECT_EQ(out->stavki, closing_rows);
      const found after = closing_in(*again);
      EXPECT_EQ(after.headers, 1u);
      EXPECT_EQ(after.rows, closing_rows);
      again->tables.close_all();
      expect_verified(g.data());
    }
  }
  // The draws reach both outcomes.
  EXPECT_GT(taken_back, 0);
  EXPECT_GT(whole, 0);
}

TEST(whole_write, a_closing_refused_halfway_by_a_lock_takes_back_what_it_wrote_and_runs_again) {
  REQUIRE_XBASE();
  godina g(2020);
  post_classes(g);
  auto promet = data::table_path(default_env(), g.data(), "promet");
  const uint32_t before = g.ws().tables.get("promet")->count();
  // Another program holds the number of the 41st row.
  auto other = default_env().open(promet, platform::open_mode::read_write);
  ASSERT_TRUE(other.ok());
  const uint64_t lock = 0x7FFFFFFE - (before + 41);
  ASSERT_TRUE((*other)->try_lock(lock, 1, platform::lock_kind::exclusive).ok());
  auto m = ledger::prijedlog_novitemps(g.ws(), 6);
  ASSERT_TRUE(m.ok());
  auto out = ledger::oknovitemps(g.ws(), *m);
  ASSERT_FALSE(out.ok());
  EXPECT_NE(out.error().message().find("koristi drugi korisnik"), std::string::npos)
      << out.error().message();
  EXPECT_NE(out.error().message().find("poništeno"), std::string::npos) << out.error().message();
  ASSERT_TRUE((*other)->unlock(lock, 1).ok());
  const found f = closing_in(g.ws());
  EXPECT_EQ(f.headers, 0u);
  EXPECT_EQ(f.rows, 0u);
  EXPECT_EQ(journals_in(g.data()), 0u);
  auto again = ledger::oknovitemps(g.ws(), *m);
  ASSERT_TRUE(again.ok()) << again.error().describe();
  EXPECT_EQ(again->stavki, closing_rows);
  g.ws().tables.close_all();
  expect_verified(g.data());
}

TEST(whole_write, an_opening_leaves_the_journal_of_a_write_under_way_to_its_writer) {
  godina g(2020);
  auto w = dbf::whole_write::begin(default_env(), g.data(), "temeljnica „klase 3-8“");
  ASSERT_TRUE(w.ok());
  auto tem = g.ws().tables.get("tem");
  (*w)->attach(tem);
  g.voucher(5, 6, "klase 3-8", ledger_testing::day(2019, 12, 31));
  // Another workstation opens the data set meanwhile: the voucher stays.
  std::vector<std::string> warnings;
  auto ws = opened(default_env(), g, &warnings);
  ASSERT_TRUE(ws);
  EXPECT_EQ(closing_in(*ws).headers, 1u);
  EXPECT_EQ(journals_in(g.data()), 1u);
  ws.reset();
  // Its writer gives up: the header goes, and so does the journal.
  const std::string told = (*w)->take_back();
  EXPECT_NE(told.find("tem 1"), std::string::npos) << told;
  EXPECT_EQ(closing_in(g.ws()).headers, 0u);
  EXPECT_EQ(journals_in(g.data()), 0u);
}
