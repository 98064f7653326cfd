#include "app/obaze.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/errors.h"
#include "platform/dbf/table.h"
#include "support/run.h"
#include "support/temp_dir.h"
#include "support/xbase.h"

using platform::default_env;
using testing_support::run;
using testing_support::temp_dir;

namespace {

const std::string fixture = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/app/obaze_fixture.py";

// The rows of a table as python3-dbf reads them: one JSON text per record.
std::vector<std::string> dump(const std::string& dir, const std::string& table) {
  auto r = run({testing_support::debian_python(), fixture, "dump", dir, table});
  EXPECT_EQ(r.code, 0) << "python3-dbf could not read " << table;
  std::vector<std::string> rows;
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) rows.push_back(l);
  return rows;
}

bool has(const std::string& row, const std::string& piece) {
  return row.find(piece) != std::string::npos;
}

app::obaze_input input(const temp_dir& dir) {
  app::obaze_input in;
  in.program_dir = dir.file("program");
  in.korputbaze = dir.file("baza") + "/";
  in.korkontakt = "Horvat Marija";
  in.korgodina = "2026";
  in.kork1 = true;
  in.korminnivo = 2;
  in.today = *platform::date::from_ymd(2026, 12, 26);
  in.voucher_label = [](const std::string& code) { return "tem. br. " + code; };
  in.password_hash = [](const std::string& p) { return "hash:" + p; };
  return in;
}

}  // namespace

TEST(obaze, repairs_a_data_folder_another_program_wrote_and_warns_once_each) {
  temp_dir dir;
  ASSERT_TRUE(default_env().make_dirs(dir.file("program")).ok());
  ASSERT_EQ(run({testing_support::debian_python(), fixture, "write", dir.file("baza")}).code, 0);
  data::open_set set(default_env());
  auto out = app::obaze(default_env(), input(dir), set);
  ASSERT_TRUE(out.opened);
  EXPECT_FALSE(out.fatal);
  EXPECT_EQ(out.data_dir, dir.file("baza"));

  // The three warnings, once each, naming the first posting of each.
  ASSERT_EQ(out.warnings.size(), 3u);
  EXPECT_EQ(out.warnings[0], "imate knjiženja van aktivne godine.");
  EXPECT_EQ(out.warnings[1],
            "imate upisan pogrešan broj knjige ura/ira\rdatum: 05.05.2026\rtem. br. DOK2");
  EXPECT_EQ(out.warnings[2],
            "imate knjiženja ispod minimalne razine\rdatum: 01.03.2026\rtem. br. DOK1");

  // The damaged table is reported and the rest opened.
  bool fpl_failed = false;
  for (const auto& f : out.failures) fpl_failed |= f.alias == "fpl";
  EXPECT_TRUE(fpl_failed);
  EXPECT_TRUE(set.is_open("promet"));
  EXPECT_FALSE(set.is_open("fpl"));
  set.close_all();

  // What the repairs wrote, read back by the other implementation.
  auto promet = dump(dir.file("baza"), "promet");
  ASSERT_EQ(promet.size(), 8u);
  struct expect {
    int row;
    bool deleted;
    const char* vrstakur;
    const char* stodel;
  } rows[] = {
      {0, false, "0", ""},
      {1, true, "0", "empty(racun)"},
      {2, false, "1", ""},  // linked to outgoing invoice 15
      {3, false, "0", ""},  // no link: stays 0
      {6, true, "0", "empty(racun)"},
      {7, true, "0", "staro"},  // deleted before: its stamps stay
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(promet[static_cast<size_t>(c.row)]);
    const auto& r = promet[static_cast<size_t>(c.row)];
    EXPECT_TRUE(has(r, std::string("\"_deleted\": ") + (c.deleted ? "true" : "false")));
    EXPECT_TRUE(has(r, std::string("\"vrstakur\": \"") + c.vrstakur + "\""));
    EXPECT_TRUE(has(r, std::string("\"stodel\": \"") + c.stodel + "\""));
  }
  EXPECT_TRUE(has(promet[1], "\"datdel\": \"2026-12-26\""));

  auto oje = dump(dir.file("baza"), "oje");
  EXPECT_TRUE(has(oje[0], "\"soje\": \"7\""));
  EXPECT_TRUE(has(dump(dir.file("baza"), "kur")[0], "\"vrstakur\": \"1\""));
  EXPECT_TRUE(has(dump(dir.file("baza"), "kur")[1], "\"vrstakur\": \"2\""));
  EXPECT_TRUE(has(dump(dir.file("baza"), "kir")[0], "\"vrstakir\": \"1\""));

  auto vod = dump(dir.file("baza"), "vod");
  ASSERT_EQ(vod.size(), 5u);
  EXPECT_TRUE(has(vod[1], "\"_deleted\": true"));  // the nameless user
  EXPECT_TRUE(has(vod[4], "\"imevod\": \"Horvat Marija\""));
  EXPECT_TRUE(has(vod[4], "\"_deleted\": false"));

  // The login list in Croatian order, the last row preselected.
  std::vector<std::string> names;
  for (const auto& r : out.arvod) names.push_back(r.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Babić Ivo", "Čolak Mara", "Horvat Marija", "Šimić Ana"}));
  EXPECT_EQ(out.inn, 4u);
}

TEST(obaze, large_tables_shared_among_workers_are_repaired_and_warned_about_as_by_one) {
  // Thousands of postings and incoming invoices with their defects far
  // apart: the blocks of the pass fall to different workers, and the
  // warnings must still name the first posting of each defect and the
  // repairs write the same records, byte for byte, as a single worker does.
  temp_dir dir;
  auto& e = default_env();
  ASSERT_TRUE(e.make_dirs(dir.file("program")).ok());
  ASSERT_EQ(run({testing_support::debian_python(), fixture, "spread", dir.file("baza")}).code, 0);
  ASSERT_TRUE(e.make_dirs(dir.file("pristine")).ok());
  auto listed = e.list(dir.file("baza"));
  ASSERT_TRUE(listed.ok());
  for (const auto& f : *listed)
    ASSERT_TRUE(e.copy_file(dir.file("baza/" + f.name), dir.file("pristine/" + f.name)).ok());

  std::map<std::string, std::string> by_one;  // table: its bytes after one worker's opening
  for (int threads : {1, 4, 7, 0}) {
    SCOPED_TRACE(threads);
    for (const auto& f : *listed)
      ASSERT_TRUE(e.copy_file(dir.file("pristine/" + f.name), dir.file("baza/" + f.name)).ok());
    for (const char* cdx : {"promet.cdx", "kur.cdx", "kir.cdx", "oje.cdx", "tem.cdx", "vod.cdx"})
      (void)e.remove(dir.file(std::string("baza/") + cdx));
    auto in = input(dir);
    in.pass_threads = threads;
    data::open_set set(e);
    auto out = app::obaze(e, in, set);
    ASSERT_TRUE(out.opened);
    ASSERT_EQ(out.warnings.size(), 3u);
    EXPECT_EQ(out.warnings[0], "imate knjiženja van aktivne godine.");
    EXPECT_EQ(out.warnings[1],
              "imate upisan pogrešan broj knjige ura/ira\rdatum: 05.05.2026\rtem. br. DOK6");
    EXPECT_EQ(out.warnings[2],
              "imate knjiženja ispod minimalne razine\rdatum: 04.04.2026\rtem. br. DOK5");
    for (const auto& f : out.failures)
      EXPECT_TRUE(f.alias != "promet" && f.alias != "kur") << f.error.describe();
    set.close_all();
    for (const char* table : {"promet.dbf", "kur.dbf"}) {
      auto bytes = e.read_file(dir.file(std::string("baza/") + table));
      ASSERT_TRUE(bytes.ok());
      if (threads == 1)
        by_one[table] = *bytes;
      else
        EXPECT_TRUE(*bytes == by_one[table]) << table << " differs from one worker's";
    }
  }

  // What the repairs wrote, read back by the other implementation.
  auto promet = dump(dir.file("baza"), "promet");
  ASSERT_EQ(promet.size(), 10000u);
  std::map<size_t, std::pair<const char*, const char*>> changed = {
      // recno: vrstakur, stodel
      {2500, {"1", ""}},
      {4100, {"1", "empty(racun)"}},
      {9000, {"1", ""}},
      {9990, {"1", "empty(racun)"}},
      {9995, {"1", "staro"}},
  };
  int deleted = 0;
  for (size_t n = 1; n <= promet.size(); ++n) {
    const auto& r = promet[n - 1];
    deleted += has(r, "\"_deleted\": true");
    auto c = changed.find(n);
    if (c == changed.end()) continue;
    SCOPED_TRACE(r);
    EXPECT_TRUE(has(r, std::string("\"vrstakur\": \"") + c->second.first + "\""));
    EXPECT_TRUE(has(r, std::string("\"stodel\": \"") + c->second.second + "\""));
  }
  EXPECT_EQ(deleted, 3);  // 4100 and 9990 marked now, 9995 before
  // The invoices read by this engine: the opening gave them the book's
  // later fields, which the other reader takes long over.
  auto kur = platform::dbf::table::open(e, dir.file("baza/kur.dbf"), {.read_only = true});
  ASSERT_TRUE(kur.ok());
  ASSERT_EQ((*kur)->count(), 3000u);
  std::vector<uint32_t> book_one;
  ASSERT_TRUE((*kur)
                  ->scan([&](const platform::dbf::record_view& r) {
                    if (r.whole(r.fields().find("vrstakur")) == 1) book_one.push_back(r.recno());
                    return true;
                  })
                  .ok());
  EXPECT_EQ(book_one, (std::vector<uint32_t>{2, 1500, 2999}));
}

TEST(obaze, the_login_row_and_the_contact_user_follow_the_settings) {
  temp_dir dir;
  ASSERT_TRUE(default_env().make_dirs(dir.file("program")).ok());
  ASSERT_EQ(run({testing_support::debian_python(), fixture, "write", dir.file("baza")}).code, 0);
  auto in = input(dir);
  in.korkontakt = "";
  in.korime_ = "Čolak Mara";
  data::open_set set(default_env());
  auto out = app::obaze(default_env(), in, set);
  ASSERT_TRUE(out.opened);
  EXPECT_EQ(out.arvod.size(), 3u);  // nobody added
  EXPECT_EQ(out.inn, 2u);
  // The contact user is already there the second time: not added again.
  set.close_all();
  in.korkontakt = "Babić Ivo";
  out = app::obaze(default_env(), in, set);
  EXPECT_EQ(out.arvod.size(), 3u);
}

TEST(obaze, the_program_folder_wins_and_a_missing_user_table_ends_the_run) {
  temp_dir dir;
  ASSERT_EQ(run({testing_support::debian_python(), fixture, "write", dir.file("program")}).code, 0);
  auto in = input(dir);
  in.korputbaze = dir.file("nema");
  data::open_set set(default_env());
  auto out = app::obaze(default_env(), in, set);
  EXPECT_TRUE(out.opened);
  EXPECT_EQ(out.data_dir, dir.file("program"));

  set.close_all();
  ASSERT_TRUE(default_env().remove(dir.file("program/vod.dbf")).ok());
  out = app::obaze(default_env(), in, set);
  EXPECT_TRUE(out.fatal);
  EXPECT_EQ(out.fatal_message, "Baza VOD ne postoji");

  // No folder with postings: nothing opened, nothing said.
  temp_dir empty;
  auto none = input(empty);
  none.korputbaze = empty.file("x");
  out = app::obaze(default_env(), none, set);
  EXPECT_FALSE(out.opened);
  EXPECT_FALSE(out.fatal);
}

TEST(grjeska, writes_the_day_log_and_builds_the_messages) {
  temp_dir dir;
  platform::status dup(platform::error_kind::duplicate_key, "Ključ „100“ već postoji.");
  struct row {
    const char* alias;
    const char* expected;
    bool partner;
  } rows[] = {
      {"kom", "KOM.novi.3. Komitent *100* već postoji.", true},
      {"kpl", "KOM.novi.3. Račun *100* već postoji.", false},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.alias);
    auto m = app::grjeska(default_env(), dir.path(), "KOM.novi.3.", dup, {c.alias, 7, "", "100"});
    EXPECT_EQ(m.text, c.expected);
    EXPECT_EQ(m.title, "knjiženje");
    EXPECT_EQ(m.failed_partner_save, c.partner);
  }
  std::string crumb(300, 'x');
  auto other = app::grjeska(default_env(), dir.path(), crumb,
                            platform::status(platform::error_kind::io, "Disk je pun."),
                            {"promet", 12, "racun='4000'"});
  EXPECT_EQ(other.text, std::string(240, 'x') + " Disk je pun.");

  auto log = default_env().read_file(app::error_log_path(dir.path(), default_env().now().day));
  ASSERT_TRUE(log.ok());
  // Every entry starts with a line break; in windows-1250.
  EXPECT_EQ(log->substr(0, 2), "\r\n");
  EXPECT_NE(log->find(".gre\x9aka.1884."), std::string::npos);
  EXPECT_NE(log->find(".ALIAS.PROMET.RECNO.12.FILTER.racun='4000'"), std::string::npos);
  EXPECT_EQ(std::count(log->begin(), log->end(), '\n'), 3);
}

TEST(obaze, an_index_file_rebuilt_at_the_first_use_of_an_order_is_named_among_the_notices) {
  temp_dir dir;
  ASSERT_TRUE(default_env().make_dirs(dir.file("program")).ok());
  ASSERT_EQ(run({testing_support::debian_python(), fixture, "write", dir.file("baza")}).code, 0);
  {
    // The first opening gives each table its index file.
    data::open_set set(default_env());
    ASSERT_TRUE(app::obaze(default_env(), input(dir), set).opened);
    set.close_all();
  }
  const std::string cdx = dir.file("baza") + "/promet.cdx";
  ASSERT_TRUE(default_env().exists(cdx));
  {
    auto f = default_env().open(cdx, platform::open_mode::read_write);
    ASSERT_TRUE(f.ok());
    std::string junk(512, '\x5A');
    ASSERT_TRUE((*f)->write_at(*(*f)->size() - 512, junk.data(), junk.size()).ok());
  }
  data::open_set set(default_env());
  auto out = app::obaze(default_env(), input(dir), set);
  ASSERT_TRUE(out.opened);
  // The opening reads no order of promet; the first window that does finds
  // the damage, and the notices the main menu shows name the file.
  for (const auto& tag : set.get("promet")->tags())
    ASSERT_TRUE(set.get("promet")->order_of(tag.name).ok()) << tag.name;
  int named = 0;
  std::vector<std::string> notices = set.take_notices();
  for (const auto& w : notices)
    if (has(w, "promet.cdx") && has(w, "izgrađena ponovo")) ++named;
  EXPECT_EQ(named, 1) << ::testing::PrintToString(notices);
  set.close_all();
  // The rebuilt file reads as the second engine of the family reads it.
  if (testing_support::xbase_program().empty()) return;
  auto verify = testing_support::xbase({"verify", dir.file("baza") + "/promet.dbf"});
  EXPECT_EQ(verify.code, 0) << verify.out;
}
