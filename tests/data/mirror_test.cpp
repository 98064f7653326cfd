/*
 * Checks that lines written through data::mirrored_table also arrive in the shared data folder's
 * own table. Each test creates a fresh data set in a temporary folder, writes through one or more
 * mirrors of promet, then reopens the shared file with shared_lines to see what arrived. An empty
 * local path makes the mirror work straight on the shared table; a given one makes it keep a copy
 * of its own. A write the shared table refuses still returns ok, and shows up in take_messages
 * instead.
 */
#include "data/mirror.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "data/dataset.h"
#include "platform/dbf/view.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

namespace {

struct shared_folder {
  temp_dir dir;
  std::string data() const { return dir.file("baza"); }
  // One path per workstation name, so two mirrors over the same shared data never work on one
  // local copy.
  std::string local(const std::string& who) const { return dir.file("lokalno-" + who); }
  shared_folder() {
    EXPECT_TRUE(data::create_dataset(default_env(), data(), dir.file("program")).ok());
  }
};

// Only fills a blank record; the caller stores it. The tests count on insert setting the record
// number, because they go on to write the same object and to remove it by recno().
dbf::record line(data::mirrored_table& m, const std::string& code, const std::string& account,
                 int debit) {
  auto r = m.table()->blank();
  EXPECT_TRUE(r.set_text("codepro", code).ok());
  EXPECT_TRUE(r.set_text("codedok", "DOK1").ok());
  EXPECT_TRUE(r.set_text("racun", account).ok());
  EXPECT_TRUE(r.set_number("duguje", decimal(debit)).ok());
  return r;
}

// Opens the file anew on each call, so the result does not come from a mirror's state. Deleted
// records are left out, and lines are keyed by codepro: two live records with one code would count
// as one.
std::map<std::string, dbf::record> shared_lines(const shared_folder& f) {
  auto t = dbf::table::open(default_env(), data::table_path(default_env(), f.data(), "promet"));
  EXPECT_TRUE(t.ok());
  std::map<std::string, dbf::record> out;
  for (uint32_t i = 1; t.ok() && i <= (*t)->count(); ++i) {
    auto r = (*t)->read(i);
    if (!r->deleted()) out[r->text("codepro")] = *r;
  }
  return out;
}

// Searches the mirror's table, not the shared one, and also finds deleted records. 0 means not
// found and cannot clash with a record, as they are numbered from 1.
uint32_t recno_of(data::mirrored_table& m, const std::string& code) {
  for (uint32_t i = 1; i <= m.table()->count(); ++i)
    if (m.table()->read(i)->text("codepro") == code) return i;
  return 0;
}

void every_kind_of_write(bool network) {
  shared_folder f;
  data::mirrored_table m(default_env(), "promet", "codepro");
  ASSERT_TRUE(m.open(f.data(), network ? f.local("a") : "", {}).ok());
  ASSERT_EQ(m.network(), network);
  auto r1 = line(m, "_A00000001", "4000", 10);
  auto r2 = line(m, "_A00000002", "2300", 20);
  ASSERT_TRUE(m.insert(r1).ok());
  ASSERT_TRUE(m.insert(r2).ok());
  // Typed, changed, moved (order numbers), deleted: at each step the shared
  // table holds the same line with the same values.
  ASSERT_TRUE(r1.set_text("racun", "4010").ok());
  ASSERT_TRUE(m.write(r1, data::mirror_typed_cell).ok());
  ASSERT_TRUE(r1.set_number("erbe", decimal(2)).ok());
  ASSERT_TRUE(r2.set_number("erbe", decimal(1)).ok());
  ASSERT_TRUE(m.write(r1, data::mirror_quiet_change).ok());
  ASSERT_TRUE(m.write(r2, data::mirror_quiet_change).ok());
  // The last letters are outside ASCII, so the comparison below also checks that text survives the
  // table's encoding both ways.
  ASSERT_TRUE(r2.set_text("napomena", "duga napomena čćž").ok());
  ASSERT_TRUE(m.write(r2).ok());
  auto s = shared_lines(f);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s["_A00000001"].text("racun"), "4010");
  EXPECT_EQ(s["_A00000001"].number("erbe"), decimal(2));
  EXPECT_EQ(s["_A00000002"].text("napomena"), "duga napomena čćž");
  // Removal only marks the record deleted, which is why recall can bring it back by the same
  // number.
  ASSERT_TRUE(m.remove(r1.recno()).ok());
  s = shared_lines(f);
  EXPECT_EQ(s.count("_A00000001"), 0u);
  ASSERT_TRUE(m.recall(r1.recno()).ok());
  EXPECT_EQ(shared_lines(f).size(), 2u);
  // A register code change: many lines by a condition.
  ASSERT_TRUE(
      m.update_where(
           [](const dbf::record_view& v) { return v.raw_text(v.fields().find("racun")) == "4010"; },
           [](dbf::record& x) { return x.set_text("racun", "4020"); })
          .ok());
  // Only this line had 4010, from the typed change above; the other still has 2300 and is not
  // picked by the condition.
  EXPECT_EQ(shared_lines(f)["_A00000001"].text("racun"), "4020");
  EXPECT_TRUE(m.take_messages().empty());
}

}  // namespace

TEST(mirror, without_network_mode_the_shared_table_is_written_directly) {
  shared_folder f;
  data::mirrored_table m(default_env(), "promet", "codepro");
  ASSERT_TRUE(m.open(f.data(), "", {}).ok());
  auto r = line(m, "_A00000001", "4000", 10);
  ASSERT_TRUE(m.insert(r).ok());
  EXPECT_EQ(shared_lines(f).size(), 1u);
  EXPECT_TRUE(m.take_messages().empty());
}

TEST(mirror, every_kind_of_write_reaches_the_shared_table_with_the_same_code) {
  // With network mode the write goes to the local copy and the shared table;
  // without it straight to the shared table.
  for (const bool network : {true, false}) {
    SCOPED_TRACE(network ? "network mode" : "data folder's own table");
    every_kind_of_write(network);
  }
}

TEST(mirror, a_write_the_shared_table_refused_is_kept_and_written_at_the_refresh) {
  shared_folder f;
  data::mirrored_table m(default_env(), "promet", "codepro");
  ASSERT_TRUE(m.open(f.data(), f.local("a"), {}).ok());
  auto r = line(m, "_A00000001", "4000", 10);
  ASSERT_TRUE(m.insert(r).ok());

  // The share goes away for a moment.
  const std::string path = data::table_path(default_env(), f.data(), "promet");
  // A handle held open would survive the rename, so this step depends on the mirror reaching the
  // shared table by its path at each write.
  ASSERT_TRUE(default_env().rename(path, path + ".x").ok());
  auto r2 = line(m, "_A00000002", "2300", 5);
  ASSERT_TRUE(m.insert(r2).ok());
  ASSERT_TRUE(r.set_text("racun", "4111").ok());
  ASSERT_TRUE(m.write(r, data::mirror_typed_cell).ok());
  auto msgs = m.take_messages();
  ASSERT_EQ(msgs.size(), 2u);
  // Messages come in the order of the refused writes: first the insert, then the change.
  // rfind(prefix, 0) == 0 tests only the beginning of the text.
  EXPECT_EQ(msgs[0].rfind("Greška 8.", 0), 0u) << msgs[0];
  EXPECT_EQ(msgs[1].rfind("Greška 5.", 0), 0u) << msgs[1];
  // Taking the messages does not drop the writes that still wait for the shared table.
  EXPECT_EQ(m.pending(), 2u);
  // The local copy keeps both changes meanwhile.
  EXPECT_EQ(m.table()->read(recno_of(m, "_A00000001"))->text("racun"), "4111");
  EXPECT_NE(recno_of(m, "_A00000002"), 0u);

  // A refresh while the share is still gone ends in "Baza PROMET ne postoji"
  // and loses nothing.
  auto st = m.refresh();
  EXPECT_EQ(st.message(), "Baza PROMET ne postoji");
  EXPECT_EQ(m.pending(), 2u);

  ASSERT_TRUE(default_env().rename(path + ".x", path).ok());
  ASSERT_TRUE(m.refresh().ok());
  EXPECT_EQ(m.pending(), 0u);
  // The refresh has to deliver the waiting writes before the older shared content can replace
  // them, so both the changed account and the new line are looked for.
  auto s = shared_lines(f);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s["_A00000001"].text("racun"), "4111");
  EXPECT_EQ(s["_A00000002"].number("duguje"), decimal(5));
}

TEST(mirror, a_line_another_workstation_deleted_is_not_brought_back) {
  shared_folder f;
  data::mirrored_table a(default_env(), "promet", "codepro");
  data::mirrored_table b(default_env(), "promet", "codepro");
  ASSERT_TRUE(a.open(f.data(), f.local("a"), {}).ok());
  auto r = line(a, "_A00000001", "4000", 10);
  ASSERT_TRUE(a.insert(r).ok());
  // b opens after a's insert, so its copy already has the line. With no refresh on b afterwards,
  // a's deletion below stays unknown to it.
  ASSERT_TRUE(b.open(f.data(), f.local("b"), {}).ok());
  uint32_t at_b = recno_of(b, "_A00000001");
  ASSERT_NE(at_b, 0u);

  ASSERT_TRUE(a.remove(r.recno()).ok());
  auto mine = b.table()->read(at_b);
  ASSERT_TRUE(mine->set_text("racun", "4999").ok());
  ASSERT_TRUE(b.write(*mine, data::mirror_typed_cell).ok());
  auto msgs = b.take_messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].rfind("Greška 4.", 0), 0u) << msgs[0];
  // Empty means that b's change neither revived the deleted record nor added the line again under
  // a new number.
  EXPECT_TRUE(shared_lines(f).empty());
  // Deleting it on b too: "Greška 7.", and the local deletion stays.
  ASSERT_TRUE(b.remove(at_b).ok());
  msgs = b.take_messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].rfind("Greška 7.", 0), 0u) << msgs[0];
  EXPECT_TRUE(b.table()->read(at_b)->deleted());
}

TEST(mirror, two_workstations_each_write_through_their_copy_and_lose_nothing) {
  shared_folder f;
  const int n = 500;
  // Runs in a child process, where a failed expectation would not reach the parent's test result.
  // Each stage therefore returns its own number, 2 to 7, as the exit status, and 0 is success.
  auto workstation = [&](const std::string& who) {
    data::mirrored_table m(default_env(), "promet", "codepro");
    if (!m.open(f.data(), f.local(who), {}).ok()) return 2;
    for (int i = 0; i < n; ++i) {
      // Codes run from _A100000 to _A100499 and likewise for B, so the two processes never write
      // the same line.
      auto r = line(m, "_" + who + std::to_string(100000 + i), "4000", i);
      if (!m.insert(r).ok()) return 3;
      // Every fifth line is changed again right away, as the grid does.
      if (i % 5 == 0) {
        if (!r.set_text("napomena", "promijenjeno " + who).ok()) return 4;
        if (!m.write(r, data::mirror_typed_cell).ok()) return 4;
      }
      // At i = 250 the copy is refreshed in mid-work, while the other process may still be adding
      // lines.
      if (i == n / 2 && !m.refresh().ok()) return 5;
    }
    if (!m.take_messages().empty()) return 6;
    return m.refresh().ok() ? 0 : 7;
  };
  pid_t a = ::fork();
  // _exit ends the child here, without running f's destructor or going on to the second fork and
  // the remaining tests.
  if (a == 0) ::_exit(workstation("A"));
  pid_t b = ::fork();
  if (b == 0) ::_exit(workstation("B"));
  int sa = 0, sb = 0;
  ::waitpid(a, &sa, 0);
  ::waitpid(b, &sb, 0);
  EXPECT_EQ(WEXITSTATUS(sa), 0);
  EXPECT_EQ(WEXITSTATUS(sb), 0);
  auto s = shared_lines(f);
  // 500 lines from each process. The map is keyed by code, so a line lost or overwritten by the
  // other process makes it smaller than 1000.
  EXPECT_EQ(s.size(), 2u * n);
  for (const char* who : {"A", "B"})
    for (int i = 0; i < n; ++i) {
      auto it = s.find(std::string("_") + who + std::to_string(100000 + i));
      ASSERT_NE(it, s.end()) << who << i;
      EXPECT_EQ(it->second.number("duguje"), decimal(i));
      if (i % 5 == 0) {
        EXPECT_EQ(it->second.text("napomena"), std::string("promijenjeno ") + who);
      }
    }
}
