// Vouchers of many postings put their postings' keys into the index files
// as one batch: in network mode the shared postings, read by the second
// dBase engine, hold every posting of two workstations building their
// vouchers at once with keys in order (each line under a code of its own:
// codes drawn at the same moment on two workstations must not meet, or the
// second line is written over the first), and a workstation killed in the
// middle of its voucher leaves the postings it wrote, whose keys the next
// use of the orders puts back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "godina_fixture.h"
#include "ledger/novitemps.h"
#include "platform/dbf/table.h"
#include "support/dbf_orders.h"
#include "support/start_together.h"
#include "support/workstation.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using godina_testing::godina;
using platform::default_env;
using testing_support::exit_code;
using testing_support::xbase;

namespace {

// Last year: a customer's invoices, each open, one row of the opening
// balance by invoice apiece.
constexpr int invoices = 200;

void write_last_year(godina& g) {
  std::vector<godina_testing::lanjska> lines;
  for (int i = 1; i <= invoices; ++i)
    lines.push_back({.racun = "1200", .duguje = "10", .skom = "7", .vrstakur = 1, .ifaufa = i});
  godina_testing::write_last_year(g.lani(), lines);
}

// Another workstation on the same data set: a workspace of its own with a
// local folder of its own, or working on the data folder's tables
// themselves without `network`.
std::unique_ptr<app::workspace> workstation(godina& g, const std::string& name,
                                            bool network = true) {
  testing_support::workstation_options o{.name = name};
  if (network)
    o.local_dir = g.file("lokalno-" + name);
  else
    o.before_open = [](app::workspace& ws) { ws.settings.korbuffering = false; };
  return testing_support::open_workstation(default_env(), g.program(), g.data(), g.ws(), o);
}

std::string shared_promet(godina& g) { return data::table_path(default_env(), g.data(), "promet"); }

// The shared postings as the second engine reads them: sound, and every tag
// in our order.
void expect_read_the_same(const std::string& path) {
  auto v = xbase({"verify", path});
  EXPECT_EQ(v.code, 0) << v.out;
  auto t = dbf::table::open(default_env(), path,
                            {.read_only = true, .tags = data::find_table("promet")->def.tags});
  ASSERT_TRUE(t.ok()) << t.error().describe();
  for (const auto& tag : (*t)->tags()) {
    SCOPED_TRACE(tag.name);
    auto d = xbase({"dump", path, tag.name});
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(testing_support::dumped_records(d.out, tag.unique),
              testing_support::records_in_order(*t, tag.name, tag.unique));
  }
}

uint32_t count_of(const std::string& path) {
  auto t = dbf::table::open(default_env(), path, {.read_only = true});
  EXPECT_TRUE(t.ok());
  return t ? (*t)->count() : 0;
}

}  // namespace

TEST(novitemps_xbase, two_workstations_building_vouchers_at_once_leave_every_key_in_order) {
  REQUIRE_XBASE();
  // In network mode, and on the data folder's postings themselves, where
  // each voucher's postings go in a part at a time.
  for (bool network : {true, false}) {
    SCOPED_TRACE(network ? "network mode" : "the data folder's tables");
    godina g(2020, network);
    write_last_year(g);
    if (HasFatalFailure()) return;
    const uint32_t before = count_of(shared_promet(g));
    testing_support::start_together start;
    std::vector<pid_t> children;
    for (const char* name : {"Ana", "Iva"}) {
      pid_t child = ::fork();
      if (child == 0) {
        auto ws = workstation(g, name, network);
        if (!ws) ::_exit(2);
        auto m = ledger::prijedlog_novitemps(*ws, 9);
        if (!m) ::_exit(3);
        if (!start.ready_and_wait()) ::_exit(4);
        auto out = ledger::oknovitemps(*ws, *m);
        ::_exit(out && out->stavki == static_cast<size_t>(invoices) ? 0 : 5);
      }
      children.push_back(child);
    }
    EXPECT_TRUE(start.go(2));
    for (pid_t c : children) EXPECT_EQ(exit_code(c), 0);
    EXPECT_EQ(count_of(shared_promet(g)), before + 2 * invoices);
    {
      // Every line once, under its own code.
      auto t = dbf::table::open(default_env(), shared_promet(g), {.read_only = true});
      ASSERT_TRUE(t.ok());
      std::map<std::string, int> lines;
      std::set<std::string> codes;
      for (uint32_t i = before + 1; i <= (*t)->count(); ++i) {
        auto r = (*t)->read(i);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(codes.insert(r->text("codepro")).second) << r->text("codepro");
        ++lines[r->text("codedok") + " " + r->text("napomena")];
      }
      EXPECT_EQ(lines.size(), 2u * invoices);
    }
    expect_read_the_same(shared_promet(g));
  }
}

TEST(novitemps_xbase,
     a_workstation_killed_in_the_middle_of_its_voucher_loses_no_posting_and_no_key) {
  REQUIRE_XBASE();
  // Killed with k postings of its voucher written (40 crosses the part of a
  // batch that goes in on its own).
  for (int k : {5, 40}) {
    SCOPED_TRACE(std::to_string(k) + " postings written");
    godina g(2020, true);
    write_last_year(g);
    if (HasFatalFailure()) return;
    const uint32_t before = count_of(shared_promet(g));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      auto ws = workstation(g, "Ana");
      if (!ws) ::_exit(2);
      auto m = ledger::prijedlog_novitemps(*ws, 9);
      if (!m) ::_exit(3);
      int rows = 0;
      // Called before each row of the voucher goes in.
      (void)ledger::oknovitemps(*ws, *m, [&](const std::string& grupa) {
        if (grupa.empty() || ++rows <= k) return;
        char c = 'k';
        if (::write(ready[1], &c, 1) != 1) ::_exit(5);
        for (;;) ::pause();
      });
      ::_exit(6);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    EXPECT_EQ(exit_code(child), 100);
    // Every posting written is there; the next use of the orders by a
    // program that has the table alone puts back the keys the kill kept
    // from the index file, and says so.
    EXPECT_EQ(count_of(shared_promet(g)), before + k);
    g.ws().tables.close_all();
    {
      auto t = dbf::table::open(default_env(), shared_promet(g),
                                {.tags = data::find_table("promet")->def.tags});
      ASSERT_TRUE(t.ok()) << t.error().describe();
      for (const auto& tag : (*t)->tags()) ASSERT_TRUE((*t)->order_of(tag.name).ok()) << tag.name;
      auto notices = (*t)->take_notices();
      ASSERT_FALSE(notices.empty());
      EXPECT_NE(notices[0].find("izgrađena ponovo"), std::string::npos) << notices[0];
    }
    expect_read_the_same(shared_promet(g));
  }
}

TEST(novitemps_xbase, a_voucher_of_many_parts_keeps_the_counts_of_the_vouchers_in_step) {
  REQUIRE_XBASE();
  // The counts and totals kept for the vouchers take in each part as it
  // goes in: what they say afterwards is what the postings hold.
  godina g(2020);
  write_last_year(g);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ledger::voucher_totals(g.ws(), "LANI0001").ok());
  auto out = g.build(9);
  ASSERT_EQ(out.stavki, static_cast<size_t>(invoices));
  auto kept = ledger::voucher_totals(g.ws(), out.zaglavlje.codedok);
  ASSERT_TRUE(kept.ok());
  auto lines = ledger::read_voucher(g.ws(), out.zaglavlje.codedok);
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), static_cast<size_t>(invoices));
  platform::decimal duguje;
  std::set<std::string> codes;
  for (size_t i = 0; i < lines->size(); ++i) {
    const auto& p = (*lines)[i];
    duguje += p.duguje;
    EXPECT_TRUE(codes.insert(p.codepro).second) << p.codepro;
    // In the order of the rows, numbered from 1.
    EXPECT_EQ(p.rb, static_cast<int64_t>(i + 1));
  }
  EXPECT_EQ(kept->stavki, invoices);
  EXPECT_EQ(kept->duguje, duguje);
  EXPECT_EQ(duguje, platform::decimal(10 * invoices));
  expect_read_the_same(shared_promet(g));
}

TEST(novitemps_xbase, a_voucher_stopped_in_the_middle_is_taken_back_whole_and_says_why) {
  REQUIRE_XBASE();
  // Another program holds the number of the voucher's 41st posting: the
  // first part is in when the build stops; what it wrote is taken back
  // (its header and postings deleted), the message the user reads says
  // why and that it was taken back, and what it left is a sound table
  // whose counts agree with it.
  godina g(2020);
  write_last_year(g);
  if (HasFatalFailure()) return;
  const uint32_t before = count_of(shared_promet(g));
  auto other = default_env().open(shared_promet(g), platform::open_mode::read_write);
  ASSERT_TRUE(other.ok());
  const uint64_t lock = 0x7FFFFFFE - (before + 41);
  ASSERT_TRUE((*other)->try_lock(lock, 1, platform::lock_kind::exclusive).ok());
  auto m = ledger::prijedlog_novitemps(g.ws(), 9);
  ASSERT_TRUE(m.ok()) << m.error().describe();
  auto out = ledger::oknovitemps(g.ws(), *m);
  ASSERT_FALSE(out.ok());
  EXPECT_NE(out.error().message().find("koristi drugi korisnik"), std::string::npos)
      << out.error().message();
  EXPECT_NE(out.error().message().find("poništeno"), std::string::npos) << out.error().message();
  ASSERT_TRUE((*other)->unlock(lock, 1).ok());
  EXPECT_EQ(count_of(shared_promet(g)), before + platform::dbf::table::append_part);
  auto held = ledger::tem_by_code(g.ws(), m->codedok);
  ASSERT_TRUE(held.ok());
  EXPECT_TRUE(held->empty());
  auto z = ledger::voucher_totals(g.ws(), m->codedok);
  ASSERT_TRUE(z.ok());
  EXPECT_EQ(z->stavki, 0);
  g.ws().tables.close_all();
  expect_read_the_same(shared_promet(g));
}
