/*
 * Tests the change of a partner's code: the new code must reach the records that hold the old one,
 * in the book's own tables, in the pupils' table of another program and in a setting, or else
 * nothing may change. To judge a whole book, a test takes a snapshot of the partner tables, calls
 * promijeni_sifru, and lets diff name the places that differ, so both a forgotten place and a
 * wrongly changed one show. The pupils' table is written and read by a Python script, so that its
 * state is judged apart from the code under test. Further tests bring in a locked pupil, a write
 * that fails at each position in turn, and network mode with local copies.
 */
#include "registers/kom_zamjena.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/obaze.h"
#include "app/startup.h"
#include "fixture.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "support/faulty_env.h"
#include "support/run.h"

namespace dbf = platform::dbf;
using platform::error_kind;
using registers_test::describe;
using registers_test::diff;
using registers_test::knjiga;
using registers_test::place;
using registers_test::take;

namespace {

const std::string pupils_script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/registers/ljudi.py";

// The tables of the data set that hold partner codes, and the partners.
const std::vector<std::string> partner_tables = {"kom", "promet", "kur",      "kir",
                                                 "kpo", "ugo",    "pogodius", "opzstat1"};

// The pupils' table as the pupils' program writes it, in the folder the
// setting `korputsuc` names.
std::string write_pupils(knjiga& k, const std::string& rows) {
  const std::string dir = k.dir.file("suc");
  EXPECT_TRUE(k.env.make_dirs(dir).ok());
  // The blanks and the closing slash are deliberate: the tests expect the pupils to be found
  // although the setting is padded like this.
  k.ws.settings.korputsuc = "  " + dir + "/ ";
  const std::string path = dir + "/LJUDI.DBF";
  auto r =
      testing_support::run({testing_support::debian_python(), pupils_script, "write", path, rows});
  EXPECT_EQ(r.code, 0) << "python3-dbf could not write the pupils' table";
  return path;
}

// The pupils as python3-dbf reads them, one JSON line each.
std::vector<std::string> read_pupils(const std::string& path) {
  // A separate process reads the file, so it sees what has reached the file and not what a table
  // object in this process may hold.
  auto r = testing_support::run({testing_support::debian_python(), pupils_script, "read", path});
  EXPECT_EQ(r.code, 0) << "python3-dbf could not read the pupils' table";
  std::vector<std::string> out;
  std::istringstream lines(r.out);
  // Deleted pupils are listed too, so element i is record i + 1. The tests rely on this when they
  // pick pupils by index.
  for (std::string l; std::getline(lines, l);) out.push_back(l);
  return out;
}

// Each row gives the pupil's code, the partner's code, the name and whether the record is deleted.
// Pupils 101 and 104 name partner 7, 102 names 17, and 103 names 7 but is deleted, so a change of
// 7 must touch records 1 and 4 alone.
constexpr const char* pupil_rows =
    R"([["101","7","Ana",false],["102","17","Ivo",false],["103","7","Mara",true],["104","7","Pero",false]])";

// Partner 7 named wherever a partner code is held, beside its neighbours
// 17 and 70 and the deleted partner 13. Returns the places that must change.
std::set<place> places_of_7(knjiga& k) {
  std::set<place> expect;
  // Pupil 104 names partner 7 in the pupils' table, so here the partner and his pupil agree.
  expect.insert(
      {"kom", k.add("kom", {{"skom", "7"}, {"komitent", "Sedmi"}, {"sifracov", "104"}}), "skom"});
  k.add("kom", {{"skom", "17"}, {"komitent", "Sedamnaesti"}});
  k.add("kom", {{"skom", "70"}, {"komitent", "Sedamdeseti"}});
  k.add("kom", {{"skom", "13"}, {"komitent", "Izbrisani"}}, true);
  auto posting = [&](const char* skom, bool deleted = false) {
    return k.add("promet", {{"skom", skom}, {"racun", "1200"}, {"duguje", "1"}}, deleted);
  };
  // Two live postings, so that a change which stopped at its first hit in a table would be caught.
  expect.insert({"promet", posting("7"), "skom"});
  expect.insert({"promet", posting("7"), "skom"});
  posting("7", true);  // deleted: keeps 7
  posting("17");
  posting("70");
  // soje also holds 7, but as a unit's code. Only skom is in the expected set, so replacing by
  // value without regard to the field would show up as an extra place.
  expect.insert({"kur", k.add("kur", {{"skom", "7"}, {"vrstakur", "3"}, {"soje", "7"}}), "skom"});
  k.add("kur", {{"skom", "7"}, {"vrstakur", "4"}}, true);
  expect.insert({"kir", k.add("kir", {{"skom", "7"}, {"vrstakir", "2"}}), "skom"});
  k.add("kir", {{"skom", "17"}});
  expect.insert({"kpo", k.add("kpo", {{"skom", "7"}}), "skom"});
  expect.insert({"ugo", k.add("ugo", {{"skom", "7"}, {"brojufa", "7"}}), "skom"});
  expect.insert({"pogodius", k.add("pogodius", {{"skom", "7"}}), "skom"});
  expect.insert({"opzstat1", k.add("opzstat1", {{"skom", "7"}}), "skom"});
  // A setting is no place in a table, so it is not in the returned set. The caller checks it
  // through the list of changed settings in the result.
  k.ws.settings.korsucskom = "7";
  return expect;
}

}  // namespace

TEST(kom_promijeni_sifru, every_reference_follows_and_nothing_else_changes) {
  struct row {
    const char* name;
    const char* to;
    error_kind kind;  // none: no error
    // Kept apart from kind because success does not imply a change: the same code and an emptied
    // cell both return ok with promijenjeno false.
    bool changes;
    // An empty text here means that the message is not compared, only the kind of the error.
    const char* message;
  } rows[] = {
      {"to a free code", "9", error_kind::none, true, ""},
      {"with blanks around it", " 9 ", error_kind::none, true, ""},
      {"the same code", "7   ", error_kind::none, false, ""},
      {"an emptied cell", "  ", error_kind::none, false, ""},
      {"a live partner's code", "17", error_kind::duplicate_key, false,
       "Komitent 17 već postoji. Šifra komitenta nije promijenjena."},
      {"a deleted partner's code", "13", error_kind::duplicate_key, false,
       "Šifru 13 ima izbrisani komitent, a njegovi računi i ugovori još je nose. Šifra komitenta "
       "nije promijenjena."},
      {"a code too long", "12345678901", error_kind::invalid_input, false, ""},
      {"a character the tables lack", "9Ω", error_kind::invalid_input, false, ""},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    // A new book for each row, since a row that succeeds leaves no partner 7 for the next one.
    knjiga k;
    auto expect = places_of_7(k);
    const std::string pupils = write_pupils(k, pupil_rows);
    auto pupils_before = read_pupils(pupils);
    ASSERT_EQ(pupils_before.size(), 4u);
    auto before = take(k, partner_tables);
    uint32_t recno = *registers::zapis_komitenta(k.ws, "7");

    auto r = registers::kom::promijeni_sifru(k.ws, recno, "7", c.to);
    auto changed = diff(before, take(k, partner_tables));
    auto pupils_after = read_pupils(pupils);
    if (c.kind != error_kind::none) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().kind(), c.kind) << r.error().describe();
      if (*c.message) {
        EXPECT_EQ(r.error().message(), c.message);
      }
    } else {
      ASSERT_TRUE(r.ok()) << r.error().describe();
      EXPECT_EQ(r->promijenjeno, c.changes);
    }
    // Refusals and changes to nothing end here: both the book's tables and the pupils' file must
    // be as they were before the call.
    if (!c.changes) {
      EXPECT_TRUE(changed.empty()) << describe(changed);
      EXPECT_EQ(pupils_after, pupils_before);
      continue;
    }
    std::set<place> got;
    for (const auto& [p, values] : changed) {
      got.insert(p);
      // The values in a diff can carry the padding of their field, so both sides are trimmed
      // before they are compared.
      EXPECT_EQ(platform::trimmed_right(values.first), "7");
      EXPECT_EQ(platform::trimmed_right(values.second), "9");
    }
    // Comparing the two sets works both ways: a place missing from got kept the old code, and an
    // extra one was changed without cause.
    EXPECT_EQ(got, expect) << describe(changed);
    // The pupils that named 7 name 9 and carry the time of the change; the
    // deleted pupil and the other partner's keep theirs.
    ASSERT_EQ(pupils_after.size(), 4u);
    EXPECT_EQ(pupils_after[1], pupils_before[1]);
    EXPECT_EQ(pupils_after[2], pupils_before[2]);
    // Indexes 0 and 3 are pupils 101 and 104. Only the absence of the old time is checked, not the
    // text of the new one.
    for (size_t i : {size_t{0}, size_t{3}}) {
      EXPECT_NE(pupils_after[i].find("\"skom\": \"9\""), std::string::npos) << pupils_after[i];
      EXPECT_EQ(pupils_after[i].find("2025-09-01T08:00:00"), std::string::npos) << pupils_after[i];
    }
    // The counts cover changed records only: promet holds three records with 7, but one is
    // deleted, so it reports 2. The 2 under ljudi are pupils 101 and 104.
    std::map<std::string, size_t> counts;
    for (const auto& t : r->tablice) counts[t.tablica] = t.zapisa;
    EXPECT_EQ(counts, (std::map<std::string, size_t>{{"kom", 1},
                                                     {"promet", 2},
                                                     {"kur", 1},
                                                     {"kir", 1},
                                                     {"kpo", 1},
                                                     {"ugo", 1},
                                                     {"pogodius", 1},
                                                     {"opzstat1", 1},
                                                     {"ljudi", 2}}));
    EXPECT_EQ(r->postavke, std::vector<std::string>{"korsucskom"});
    // A found name comes back with its padding, here 5 letters and 40 blanks. A code that no live
    // partner has gives 100 blanks, which shows that 7 is free again.
    EXPECT_EQ(registers::kojikomitent(k.ws, "9"), "Sedmi" + std::string(40, ' '));
    EXPECT_EQ(registers::kojikomitent(k.ws, "7"), std::string(100, ' '));
  }
}

TEST(kom_promijeni_sifru, tells_when_the_partners_pupil_does_not_follow) {
  {
    // The pupil of the partner's pupil code names another partner.
    knjiga k;
    uint32_t p = k.add("kom", {{"skom", "7"}, {"sifracov", "102"}});
    write_pupils(k, pupil_rows);
    auto r = registers::kom::promijeni_sifru(k.ws, p, "7", "9");
    ASSERT_TRUE(r.ok()) << r.error().describe();
    // The message names the pupil and the partner code found on him. It is a notice and not a
    // refusal, as the change itself has succeeded.
    EXPECT_EQ(r->poruke, std::vector<std::string>{
                             "Učenik 102 u tablici učenika ima šifru komitenta 17, pa nije "
                             "promijenjen."});
  }
  {
    // No pupils' table where the setting points: only a partner that stands
    // for a pupil is told.
    knjiga k;
    k.ws.settings.korputsuc = k.dir.file("nema");
    uint32_t pupil = k.add("kom", {{"skom", "7"}, {"sifracov", "101"}});
    uint32_t other = k.add("kom", {{"skom", "8"}});
    auto r = registers::kom::promijeni_sifru(k.ws, pupil, "7", "9");
    ASSERT_TRUE(r.ok()) << r.error().describe();
    ASSERT_EQ(r->poruke.size(), 1u);
    // A find that returns 0 means the message begins with this text. The folder that follows is
    // left out of the comparison.
    EXPECT_EQ(r->poruke[0].find("Tablica učenika ljudi.dbf nije pronađena u mapi "), 0u);
    r = registers::kom::promijeni_sifru(k.ws, other, "8", "10");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->poruke.empty());
  }
}

TEST(kom_promijeni_sifru, a_partner_without_a_code_gets_one_alone) {
  knjiga k;
  uint32_t blank = k.add("kom", {{"komitent", "Bez šifre"}});
  // Neither this posting nor the kur record below names a partner. A change that searched for the
  // empty old code would match both and give them 9.
  k.add("promet", {{"racun", "1200"}, {"duguje", "1"}});
  k.add("kur", {{"brojkur", "1"}});
  auto before = take(k, partner_tables);
  auto r = registers::kom::promijeni_sifru(k.ws, blank, "", "9");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  auto changed = diff(before, take(k, partner_tables));
  ASSERT_EQ(changed.size(), 1u) << describe(changed);
  EXPECT_EQ(changed.begin()->first, (place{"kom", blank, "skom"}));
}

TEST(kom_promijeni_sifru, a_pupil_another_program_holds_stops_it_before_any_write) {
  knjiga k;
  places_of_7(k);
  const std::string pupils = write_pupils(k, pupil_rows);
  auto other = dbf::table::open(k.env, pupils);
  ASSERT_TRUE(other.ok());
  // Record 4 is pupil 104, the second of the two that must change. Code that wrote while it was
  // still locking would already have altered pupil 101 when it met this lock.
  ASSERT_TRUE((*other)->lock_record(4).ok());
  auto before = take(k, partner_tables);
  auto pupils_before = read_pupils(pupils);
  auto r = registers::kom::promijeni_sifru(k.ws, *registers::zapis_komitenta(k.ws, "7"), "7", "9");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), error_kind::locked);
  EXPECT_NE(r.error().message().find("Šifra komitenta nije promijenjena."), std::string::npos);
  EXPECT_TRUE(diff(before, take(k, partner_tables)).empty());
  EXPECT_EQ(read_pupils(pupils), pupils_before);
}

TEST(kom_promijeni_sifru, a_write_that_fails_anywhere_is_set_back_entirely) {
  // A first run without a fault counts the writes of one change and keeps the description of the
  // complete result. The runs below are measured against both.
  int writes = 0;
  std::string whole;
  {
    testing_support::faulty_env e;
    knjiga k(e);
    places_of_7(k);
    write_pupils(k, pupil_rows);
    auto before = take(k, partner_tables);
    // The counter also holds the writes that filled the book, so they are subtracted to leave
    // those of the change.
    int start = e.writes_seen();
    ASSERT_TRUE(
        registers::kom::promijeni_sifru(k.ws, *registers::zapis_komitenta(k.ws, "7"), "7", "9")
            .ok());
    writes = e.writes_seen() - start;
    whole = describe(diff(before, take(k, partner_tables)));
  }
  // Nine records in the partner tables alone must change, so a smaller count would mean that the
  // loop below tests too little.
  ASSERT_GT(writes, 8);
  int refused = 0;
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    testing_support::faulty_env e;
    knjiga k(e);
    places_of_7(k);
    const std::string pupils = write_pupils(k, pupil_rows);
    auto before = take(k, partner_tables);
    auto pupils_before = read_pupils(pupils);
    uint32_t recno = *registers::zapis_komitenta(k.ws, "7");
    // Armed only once the book is filled and both snapshots are taken, so that n counts the writes
    // of the change itself. It is disarmed straight after the call.
    e.arm_write(n);
    auto r = registers::kom::promijeni_sifru(k.ws, recno, "7", "9");
    e.arm_write(0);
    auto changed = diff(before, take(k, partner_tables));
    if (r.ok()) {
      // A failed write of keys keeps its record (the index file is built
      // anew): the change is then whole.
      EXPECT_EQ(describe(changed), whole);
      continue;
    }
    ++refused;
    const std::string m = r.error().message();
    EXPECT_EQ(m.find("Šifra komitenta 7 nije promijenjena u 9: upis u tablicu "), 0u) << m;
    EXPECT_TRUE(changed.empty()) << describe(changed);
    EXPECT_EQ(read_pupils(pupils), pupils_before);
  }
  // Without this bound the test would pass even if no fault ever reached the caller and each run
  // took the branch for success.
  EXPECT_GT(refused, writes / 2);
}

TEST(kom_promijeni_sifru, in_network_mode_reaches_the_shared_tables) {
  knjiga k(platform::default_env(), false);
  k.ws.settings.korbuffering = true;
  k.ws.local_dir = k.dir.file("lokalno");
  // The input is built from k.ws at this point, so the settings and the local folder must be set
  // before this call.
  auto opened = app::obaze(k.env, app::obaze_input_of(k.ws), k.ws.tables);
  ASSERT_TRUE(opened.opened && !opened.fatal) << opened.fatal_message;
  // Guards the premise: outside network mode the checks below would say nothing about local
  // copies.
  ASSERT_TRUE(k.ws.tables.promet().network());
  uint32_t p = k.add("kom", {{"skom", "7"}, {"komitent", "Sedmi"}});
  k.add("promet", {{"skom", "7"}, {"racun", "1200"}});
  k.add("kir", {{"skom", "7"}, {"brojkir", "1"}});
  // Another workstation posts on partner 7 after this one made its copy.
  {
    // Opened by its path in the data folder and not through k.ws.tables, so the posting goes into
    // the shared file behind this workstation's back.
    auto shared = dbf::table::open(k.env, data::table_path(k.env, k.data, "promet"));
    ASSERT_TRUE(shared.ok());
    auto r = (*shared)->blank();
    ASSERT_TRUE(r.set_text("codepro", "_DRUGI").ok());
    ASSERT_TRUE(r.set_text("skom", "7").ok());
    ASSERT_TRUE((*shared)->append(r).ok());
  }
  auto r = registers::kom::promijeni_sifru(k.ws, p, "7", "9");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_TRUE(r->poruke.empty()) << r->poruke.front();
  for (const char* name : {"promet", "kir"}) {
    SCOPED_TRACE(name);
    auto shared = dbf::table::open(k.env, data::table_path(k.env, k.data, name));
    ASSERT_TRUE(shared.ok());
    // A multiset, because two postings with the same code must count twice.
    std::multiset<std::string> codes;
    for (uint32_t i = 1; i <= (*shared)->count(); ++i)
      codes.insert((*shared)->read(i)->text("skom"));
    EXPECT_EQ(codes.count("7"), 0u);
    // promet has this workstation's posting and the one appended from outside, while kir has a
    // single record.
    EXPECT_EQ(codes.count("9"), std::string(name) == "promet" ? 2u : 1u);
  }
  // The local copy holds the other workstation's posting too.
  k.ws.settings.kork3 = 4;
  EXPECT_EQ(*registers::kolikostavkikom(k.ws, "9"), 2);
}
