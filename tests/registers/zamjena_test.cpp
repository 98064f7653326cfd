/*
 * These tests change an account's number with promijeni_broj and check that it moves in the places
 * that name it and nowhere else. Most seed a fresh knjiga, photograph the tables with take, make
 * the change and let diff give the places (table, record, field) whose value differs, with the old
 * and new value. places_of_121 both seeds the data and returns the places that must move, so the
 * tests that call it depend on its exact records. The failure tests run the same change on a
 * faulty_env, arming the fault only after seeding, so that the counted writes are those of the
 * change alone. The others cover refusals, locks, the decision zamjena_unosa takes on a typed
 * code, and network mode.
 */
#include "registers/kpl_zamjena.h"

#include <gtest/gtest.h>

#include <set>

#include "app/obaze.h"
#include "app/startup.h"
#include "fixture.h"
#include "platform/dbf/view.h"
#include "platform/text.h"
#include "registers/code_entry.h"
#include "registers/kpl.h"
#include "registers/kpl_brisanje.h"
#include "support/faulty_env.h"

namespace dbf = platform::dbf;
using platform::error_kind;
using registers_test::account_tables;
using registers_test::describe;
using registers_test::diff;
using registers_test::knjiga;
using registers_test::place;
using registers_test::take;

namespace {

// Makes a plan's or budget's line file in the data folder.
std::shared_ptr<dbf::table> line_file(knjiga& k, const std::string& name, const char* entry) {
  // A copy of the catalogue's structure, so that giving the new file its own name leaves the
  // catalogue entry as it is.
  dbf::table_def def = data::find_table(entry)->def;
  def.name = name;
  auto t = dbf::table::create(k.env, data::table_path(k.env, k.data, name), def);
  EXPECT_TRUE(t.ok()) << t.error().describe();
  return t.ok() ? *t : nullptr;
}

// Appends a record with nothing but the account number filled in. Returns its record number, or 0
// when the append failed; real record numbers start at 1.
uint32_t row(const std::shared_ptr<dbf::table>& t, const std::string& racun) {
  auto r = t->blank();
  EXPECT_TRUE(r.set_text("racun", racun).ok());
  auto n = t->append(r);
  EXPECT_TRUE(n.ok());
  return n.ok() ? *n : 0;
}

// Opens the file anew by its path, so the answer comes from what was stored and not from a handle
// the test still holds.
std::string racun_of(knjiga& k, const std::string& name, uint32_t recno) {
  auto t = dbf::table::open(k.env, data::table_path(k.env, k.data, name));
  EXPECT_TRUE(t.ok());
  return t.ok() ? (*t)->read(recno)->text("racun") : std::string();
}

// Every kind of place that holds account numbers, each naming 121 where it
// must change and its neighbours 12 and 1211 (and 121 in fields that hold
// no account) where it must not. Returns the places that must change.
std::set<place> places_of_121(knjiga& k) {
  // A set, so that it compares equal to the changed places whatever the order in which tables were
  // filled. The middle part of each place is the record number that the adding call returns.
  std::set<place> expect;
  k.account("12", "Potraživanja");
  expect.insert({"kpl", k.account("121", "Kupci"), "racun"});
  k.account("1211", "Kupci u zemlji");
  k.account("4000", "Rashodi");

  expect.insert({"promet", k.posting("121", "100", "0"), "racun"});
  expect.insert({"promet", k.posting("121", "0", "30"), "racun"});
  k.posting("12", "1", "0");
  k.posting("1211", "2", "0");
  k.posting("121", "5", "0", "01.01.2026", true);  // deleted: keeps 121

  // Two fields of this one record must change: it gives two places here but counts as one record
  // in the result's counts. soje also reads 121 but is no account field, so it must stay.
  uint32_t u = k.add("kur", {{"brojkur", "1"},
                             {"vrstakur", "2"},
                             {"racund1", "121"},
                             {"racunpb", "121"},
                             {"racund2", "1211"},
                             {"racunp1", "12"},
                             {"soje", "121"}});
  expect.insert({"kur", u, "racund1"});
  expect.insert({"kur", u, "racunpb"});
  // Deleted records are left out of the expected places: their 121 must survive in each table, not
  // only in promet.
  k.add("kur", {{"brojkur", "2"}, {"racund1", "121"}}, true);

  uint32_t i = k.add("kir", {{"brojkir", "1"},
                             {"racund3", "121"},
                             {"prihod8", "121"},
                             {"racunp1", "12"},
                             {"skom", "121"}});
  expect.insert({"kir", i, "racund3"});
  expect.insert({"kir", i, "prihod8"});

  // Keep this the first record added to kom: the test of a held record locks record 1 and expects
  // it to be a partner that names 121.
  uint32_t c = k.add("kom", {{"skom", "121"},
                             {"racund1kir", "121"},
                             {"racunpbkur", "121"},
                             {"prihod1", "121"},
                             {"racund2kur", "1211"},
                             {"sojekur", "121"}});
  expect.insert({"kom", c, "racund1kir"});
  expect.insert({"kom", c, "racunpbkur"});
  expect.insert({"kom", c, "prihod1"});

  expect.insert({"kpo", k.add("kpo", {{"prihod2", "121"}, {"racund1", "12"}}), "prihod2"});
  expect.insert({"fakture",
                 k.add("fakture", {{"racund", "121"}, {"prihod", "12"}, {"pozicija", "121"}}),
                 "racund"});
  expect.insert({"prometm", k.add("prometm", {{"racun", "121"}}), "racun"});
  expect.insert({"pr42", k.add("pr42", {{"konto4", "4000"}, {"konto2", "121"}}), "konto2"});
  k.add("pr42", {{"konto4", "1211"}, {"konto2", "12"}});
  // 9121 and 6121 end in 121, so a replacement that matched part of a number would show up here as
  // an extra change.
  expect.insert({"pr169",
                 k.add("pr169", {{"konto1", "121"}, {"konto9", "9121"}, {"konto6", "6121"}}),
                 "konto1"});

  // A plan row of 121 also sums 1211: it must keep its number.
  k.add("fpl", {{"codefpl", "P1"}, {"naziv", "plan"}});
  // The file's name is "pr" followed by the codefpl of the plan added above, P1; that is how the
  // plan and its lines belong together.
  auto plan = line_file(k, "prP1", "fpl_stavke");
  row(plan, "121");
  // A setting can hold an account number too; this one must follow the change and be named in the
  // result's postavke.
  k.ws.settings.korkontokupci = "121";
  return expect;
}

}  // namespace

// Comparing the changed places with the expected ones as whole sets catches both a place that was
// missed and one that should have been left alone.
TEST(promijeni_broj, rewrites_every_place_that_holds_the_number_and_nothing_else) {
  knjiga k;
  auto expect = places_of_121(k);
  auto before = take(k, account_tables());
  // The question shows both numbers without their surrounding blanks.
  ASSERT_EQ(registers::kpl::pitanje_zamjene(" 121 ", "125 "),
            "Zaista želite zamijeniti 121 sa 125?");

  // The new number comes with a leading blank on purpose; the loop below expects it stored as 125
  // without it.
  auto done = registers::kpl::promijeni_broj(k.ws, "121", " 125");
  ASSERT_TRUE(done.ok()) << done.error().describe();
  EXPECT_TRUE(done->promijenjeno);
  auto changed = diff(before, take(k, account_tables()));
  std::set<place> got;
  for (const auto& [p, values] : changed) {
    got.insert(p);
    // Character fields are padded with blanks to their width, so the padding is cut before
    // comparing.
    EXPECT_EQ(platform::trimmed_right(values.first), "121") << describe(changed);
    EXPECT_EQ(platform::trimmed_right(values.second), "125") << describe(changed);
  }
  EXPECT_EQ(got, expect) << describe(changed);

  std::map<std::string, size_t> counts;
  for (const auto& t : done->tablice) counts[t.tablica] = t.zapisa;
  // These count records, not fields: the 15 expected places lie in 11 records. promet has 2, the
  // postings of 100 and of 30, while its deleted posting is not counted.
  EXPECT_EQ(counts, (std::map<std::string, size_t>{{"kpl", 1},
                                                   {"promet", 2},
                                                   {"kur", 1},
                                                   {"kir", 1},
                                                   {"kom", 1},
                                                   {"kpo", 1},
                                                   {"fakture", 1},
                                                   {"prometm", 1},
                                                   {"pr42", 1},
                                                   {"pr169", 1}}));
  // The plan row keeps 121 because account 1211 also falls under it. The result reports the file
  // whose row was kept, in small letters and with its extension.
  EXPECT_EQ(racun_of(k, "prP1", 1), "121");
  EXPECT_EQ(done->planovi, std::vector<std::string>{"prp1.dbf"});
  EXPECT_EQ(done->postavke, std::vector<std::string>{"korkontokupci"});
  EXPECT_EQ(registers::kojiracun(k.ws, "125"), "Kupci");
  // A number that no account holds gives a single blank, not an empty string.
  EXPECT_EQ(registers::kojiracun(k.ws, "121"), " ");
}

// No other account begins with 63411, so here the plan row stands for that account alone and takes
// the new number, unlike the row of 121 above.
TEST(promijeni_broj, a_plan_row_follows_an_account_that_is_no_group) {
  knjiga k;
  k.account("63411", "Prihodi");
  k.account("3111", "Plaće");
  k.posting("63411", "0", "50");
  k.add("proracun", {{"codefpl", "B1"}});
  auto revenue = line_file(k, "prB1", "proracun_prihodi");
  auto expense = line_file(k, "raB1", "proracun_rashodi");
  uint32_t r = row(revenue, "63411");
  row(expense, "3111");
  // The test lets go of its own handles before the change; racun_of opens the files again to see
  // the outcome.
  revenue.reset();
  expense.reset();

  auto done = registers::kpl::promijeni_broj(k.ws, "63411", "63412");
  ASSERT_TRUE(done.ok()) << done.error().describe();
  // planovi lists only plans whose row was kept, so it is empty when the row moved along.
  EXPECT_TRUE(done->planovi.empty());
  EXPECT_EQ(racun_of(k, "prB1", r), "63412");
  EXPECT_EQ(racun_of(k, "raB1", 1), "3111");

  // A plan that already has a row of the new number would get two: refused.
  {
    auto t = dbf::table::open(k.env, data::table_path(k.env, k.data, "prB1"));
    ASSERT_TRUE(t.ok());
    row(*t, "63413");
  }
  auto before = take(k, account_tables());
  auto refused = registers::kpl::promijeni_broj(k.ws, "63412", "63413");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), error_kind::invalid_input);
  // The refusal names the plan file at fault, so the user knows where the second row is.
  EXPECT_NE(refused.error().message().find("prb1.dbf"), std::string::npos);
  EXPECT_TRUE(diff(before, take(k, account_tables())).empty());
  // The row still has the number from the first, successful change: the refusal came before the
  // plan was touched.
  EXPECT_EQ(racun_of(k, "prB1", r), "63412");
}

TEST(promijeni_broj, refusals_and_no_changes_leave_the_data_set_as_it_was) {
  knjiga k;
  places_of_121(k);
  // A deleted account with a number of its own, used after the loop to show that a number held
  // only by a deleted record can be taken.
  uint32_t gone = k.account("130", "Izbrisani");
  ASSERT_TRUE(k.table("kpl")->remove(gone).ok());
  // Inside this test the name hides the helper function row, so the helper cannot be called here.
  struct row {
    const char* name;
    const char* from;
    const char* to;
    error_kind kind;  // none: no error
    bool changes;
  } rows[] = {
      {"to a live account's number", "121", "1211", error_kind::duplicate_key, false},
      {"the same number", "121", "121   ", error_kind::none, false},
      {"an emptied cell", "121", "  ", error_kind::none, false},
      {"an account that is gone", "999", "998", error_kind::not_found, false},
      {"a number too long", "121", "12345678901", error_kind::invalid_input, false},
      {"a character the tables lack", "121", "12Ω", error_kind::invalid_input, false},
  };
  // The cases share one data set, which works because none of them may change it; a new case that
  // does change something would alter the start of those after it.
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    auto before = take(k, account_tables());
    auto r = registers::kpl::promijeni_broj(k.ws, c.from, c.to);
    if (c.kind == error_kind::none) {
      // Giving the same number or an emptied cell is no error: the call succeeds and reports
      // through promijenjeno that nothing was done.
      ASSERT_TRUE(r.ok()) << r.error().describe();
      EXPECT_EQ(r->promijenjeno, c.changes);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().kind(), c.kind) << r.error().describe();
      EXPECT_NE(r.error().message().find("nije promijenjen"), std::string::npos)
          << r.error().message();
    }
    EXPECT_TRUE(diff(before, take(k, account_tables())).empty())
        << describe(diff(before, take(k, account_tables())));
  }

  // Only a deleted account holds 130: the number is free, but the deleted
  // account cannot come back beside the live one afterwards.
  auto done = registers::kpl::promijeni_broj(k.ws, "4000", "130");
  ASSERT_TRUE(done.ok()) << done.error().describe();
  // 130 now belongs to the account that was 4000, so bringing the deleted one back would make two
  // live accounts with one number.
  EXPECT_EQ(registers::kpl::vrati(k.ws, gone).kind(), error_kind::duplicate_key);
}

// The empty number would match every blank account field, such as the posting's racun and the
// partner's many empty accounts. Only the account's own record may change, so the diff must hold
// exactly one place.
TEST(promijeni_broj, an_account_without_a_number_gets_one_alone) {
  knjiga k;
  uint32_t blank = k.account("", "Bez broja");
  k.posting("", "1", "0");
  k.add("kom", {{"skom", "1"}});
  auto before = take(k, account_tables());
  auto done = registers::kpl::promijeni_broj(k.ws, "", "7000");
  ASSERT_TRUE(done.ok()) << done.error().describe();
  auto changed = diff(before, take(k, account_tables()));
  ASSERT_EQ(changed.size(), 1u) << describe(changed);
  EXPECT_EQ(changed.begin()->first, (place{"kpl", blank, "racun"}));
  // No setting held the empty number, however many settings are empty.
  EXPECT_TRUE(done->postavke.empty()) << done->postavke.front();
  EXPECT_TRUE(done->poruke.empty()) << done->poruke.front();
}

// Stored codes come padded to the field's width, typed ones as the user left them. With
// exact_codes, leading blanks count, so " 12" and "12" differ; without it they are the same code.
// Trailing blanks do not count either way. Each case expects no change, a change after a question,
// or a change without one.
TEST(zamjena_unosa, a_typed_code_changes_only_when_it_is_another_code) {
  using registers::korak_zamjene;
  struct row {
    const char* name;
    const char* stari;
    const char* novi;
    bool exact_codes;
    korak_zamjene expected;
  };
  const row rows[] = {
      {"emptied cell", "121       ", "   ", false, korak_zamjene::nista},
      {"same code, blanks around it", "121       ", " 121 ", false, korak_zamjene::nista},
      {"another code", "121       ", "125", false, korak_zamjene::uz_pitanje},
      {"a longer code is another", "121       ", "1211", false, korak_zamjene::uz_pitanje},
      {"leading blanks stored, loosely the same", " 12       ", "12", false, korak_zamjene::nista},
      {"leading blanks stored make another exact code", " 12       ", "12", true,
       korak_zamjene::uz_pitanje},
      {"exact codes ignore trailing blanks", "12        ", "12 ", true, korak_zamjene::nista},
      {"a record without a code gets one unasked", "          ", "7000", false,
       korak_zamjene::bez_pitanja},
      {"nor asked for exact codes", "", "7", true, korak_zamjene::bez_pitanja},
      {"no code and nothing typed", "", " ", true, korak_zamjene::nista},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(registers::zamjena_unosa(r.stari, r.novi, r.exact_codes), r.expected);
  }
}

TEST(promijeni_broj, a_record_another_workstation_holds_stops_it_before_any_write) {
  knjiga k;
  places_of_121(k);
  auto before = take(k, account_tables());
  // Another open of the partners holds the partner that names 121.
  auto other = data::open_table(k.env, k.data, *data::find_table("kom"));
  ASSERT_TRUE(other.ok());
  // The lock is taken through a second handle, as another workstation would hold it. kom is only
  // one of the tables to change, so the empty diff below shows that the others were not written
  // first.
  ASSERT_TRUE((*other)->lock_record(1).ok());
  auto refused = registers::kpl::promijeni_broj(k.ws, "121", "125");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), error_kind::locked);
  EXPECT_NE(refused.error().message().find("nije promijenjen"), std::string::npos);
  EXPECT_TRUE(diff(before, take(k, account_tables())).empty());

  // A table opened read-only is refused the same way.
  ASSERT_TRUE((*other)->unlock_record(1).ok());
  auto ro = data::open_table(k.env, k.data, *data::find_table("pr169"), {.read_only = true});
  ASSERT_TRUE(ro.ok());
  // Kept so that the writable table can be put back in place of the read-only one before the last
  // attempt.
  auto writable = k.table("pr169");
  k.ws.tables.put("pr169", *ro);
  refused = registers::kpl::promijeni_broj(k.ws, "121", "125");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), error_kind::locked);
  EXPECT_NE(refused.error().message().find("pr169"), std::string::npos);
  EXPECT_TRUE(diff(before, take(k, account_tables())).empty());

  k.ws.tables.put("pr169", writable);
  // With the lock released and the writable table back, the same change goes through, so the two
  // refusals left nothing behind that blocks it.
  EXPECT_TRUE(registers::kpl::promijeni_broj(k.ws, "121", "125").ok());
}

// The first run counts the writes and keeps the full set of changes; each later run repeats the
// change on fresh data with one write failing. A run must end with either all of the changes or
// none.
TEST(promijeni_broj, a_write_that_fails_anywhere_is_set_back_entirely) {
  // How many writes a change makes, and what it leaves, counted on a run
  // that does not fail.
  int writes = 0;
  std::map<place, std::pair<std::string, std::string>> whole;
  {
    // The environment is declared before the data set that uses it, so it is destroyed after it.
    testing_support::faulty_env e;
    knjiga k(e);
    places_of_121(k);
    auto before = take(k, account_tables());
    // Seeding writes too; taking the difference leaves only the writes of the change.
    int start = e.writes_seen();
    ASSERT_TRUE(registers::kpl::promijeni_broj(k.ws, "121", "125").ok());
    writes = e.writes_seen() - start;
    whole = diff(before, take(k, account_tables()));
  }
  // Guards the loop below: with few writes it would hardly reach the middle of the change, where
  // undoing matters.
  ASSERT_GT(writes, 10);
  int refused = 0;
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    testing_support::faulty_env e;
    knjiga k(e);
    places_of_121(k);
    auto before = take(k, account_tables());
    e.arm_write(n);
    auto r = registers::kpl::promijeni_broj(k.ws, "121", "125");
    // Disarmed before the tables are read back, so that the fault applies to the change alone.
    e.arm_write(0);
    auto changed = diff(before, take(k, account_tables()));
    if (r.ok()) {
      // A failed write of keys keeps its record (the index file is built
      // anew): the change is then whole.
      EXPECT_EQ(describe(changed), describe(whole));
      continue;
    }
    ++refused;
    const std::string m = r.error().message();
    // A find result of 0 means that the message begins with this text; the table's name follows
    // it.
    EXPECT_EQ(m.find("Broj računa 121 nije promijenjen u 125: upis u tablicu "), 0u) << m;
    EXPECT_NE(m.find("Disk je pun (test)."), std::string::npos) << m;
    // The first record's write follows the announcement of its keys.
    if (n > 2) {
      EXPECT_NE(m.find("vraćene su na stari broj"), std::string::npos) << m;
    }
    EXPECT_TRUE(changed.empty()) << describe(changed);
  }
  // Runs that end whole are skipped above, so this makes sure that most failing writes did lead to
  // a refusal and an undo.
  EXPECT_GT(refused, writes / 2);
}

// Unlike a single failed write, a full disk also stops the writes that would set the old number
// back. With 4, three writes go through and the later ones fail, so records may be left with the
// new number and the message has to say where.
TEST(promijeni_broj, when_even_the_undo_fails_the_message_tells_each_table_as_it_is) {
  for (int n : {4, 8, 13, 17}) {
    SCOPED_TRACE("writes before the disk is full: " + std::to_string(n - 1));
    testing_support::faulty_env e;
    knjiga k(e);
    places_of_121(k);
    auto before = take(k, account_tables());
    e.fill_after(n);
    auto r = registers::kpl::promijeni_broj(k.ws, "121", "125");
    e.fill_after(0);
    ASSERT_FALSE(r.ok());
    const std::string m = r.error().message();
    auto changed = diff(before, take(k, account_tables()));
    if (changed.empty()) {
      // Nothing was left changed (the undo had nothing to do).
      EXPECT_NE(m.find("nije promijenjen"), std::string::npos) << m;
      continue;
    }
    EXPECT_EQ(m.find("Promjena broja računa 121 u 125 nije dovršena"), 0u) << m;
    std::map<std::string, size_t> now_new;
    for (const auto& [p, v] : changed) {
      EXPECT_EQ(platform::trimmed_right(v.second), "125");
      ++now_new[std::get<0>(p)];
    }
    // Every table that holds the new number anywhere says so, with the count
    // of its records; the others say they keep the old one.
    for (const auto& alias :
         {"kpl", "promet", "kur", "kir", "kom", "kpo", "fakture", "prometm", "pr42", "pr169"}) {
      SCOPED_TRACE(alias);
      // Each table has a line of its own in the message, "- kur: ..." for example. Searching with
      // the line break in front keeps the name from matching elsewhere.
      size_t at = m.find(std::string("\n- ") + alias + ": ");
      ASSERT_NE(at, std::string::npos) << m;
      // Starts after the line break and runs to the next one. For the last line find returns npos,
      // the length becomes huge and substr stops at the end of the text.
      std::string line = m.substr(at + 1, m.find('\n', at + 1) - at - 1);
      // A set of record numbers, because one record can have several changed fields: kur with
      // racund1 and racunpb changed is 1 record, not 2.
      std::set<uint32_t> records;
      for (const auto& [p, v] : changed)
        if (std::get<0>(p) == alias) records.insert(std::get<1>(p));
      if (records.empty()) {
        EXPECT_EQ(line.find("s brojem 125"), std::string::npos) << line;
      } else {
        std::string count = std::to_string(records.size());
        // Matches only the beginning of the word, so its endings after other counts also pass.
        EXPECT_EQ(line.find("- " + std::string(alias) + ": " + count + " zapis"), 0u) << line;
        EXPECT_NE(line.find("s brojem 125"), std::string::npos) << line;
      }
    }
  }
}

TEST(promijeni_broj, in_network_mode_reaches_the_shared_tables) {
  knjiga k(platform::default_env(), false);
  // The network settings and the local folder must be in place before obaze, which opens the
  // tables according to them.
  k.ws.settings.korbuffering = true;
  k.ws.local_dir = k.dir.file("lokalno");
  auto opened = app::obaze(k.env, app::obaze_input_of(k.ws), k.ws.tables);
  ASSERT_TRUE(opened.opened && !opened.fatal) << opened.fatal_message;
  // Without this the rest could pass on plain tables and prove nothing about the shared ones.
  ASSERT_TRUE(k.ws.tables.promet().network());
  k.account("121", "Kupci");
  k.posting("121", "10", "0");
  k.add("kur", {{"brojkur", "1"}, {"racunp3", "121"}});

  uint32_t quiet = k.account("4000", "Rashodi");

  // Another workstation posts on 121 and 4000 after this one made its local
  // copy.
  {
    // Opens the shared file directly, past the workspace, so that the workspace's local copy does
    // not learn of the new postings.
    auto shared = dbf::table::open(k.env, data::table_path(k.env, k.data, "promet"));
    ASSERT_TRUE(shared.ok());
    for (const char* racun : {"121", "4000"}) {
      auto r = (*shared)->blank();
      ASSERT_TRUE(r.set_text("codepro", std::string("_DRUGI") + racun).ok());
      ASSERT_TRUE(r.set_text("racun", racun).ok());
      ASSERT_TRUE((*shared)->append(r).ok());
    }
  }
  // The delete asks the shared postings too: 4000 has postings now.
  EXPECT_EQ(registers::kpl::brisi(k.ws, "4000").kind(), error_kind::invalid_input);
  auto bulk = registers::kpl::brisisve(k.ws);
  ASSERT_TRUE(bulk.ok());
  // Neither account may go: 121 has postings and 4000 has only the one made on the shared file.
  EXPECT_TRUE(bulk->izbrisani.empty());
  EXPECT_FALSE(k.deleted("kpl", quiet));

  auto done = registers::kpl::promijeni_broj(k.ws, "121", "125");
  ASSERT_TRUE(done.ok()) << done.error().describe();
  EXPECT_TRUE(done->poruke.empty()) << done->poruke.front();
  // Checks the shared files themselves; a change that stayed in the local copy would leave 121 in
  // them.
  for (const char* name : {"promet", "kur"}) {
    SCOPED_TRACE(name);
    auto shared = dbf::table::open(k.env, data::table_path(k.env, k.data, name));
    ASSERT_TRUE(shared.ok());
    std::multiset<std::string> accounts;
    for (uint32_t i = 1; i <= (*shared)->count(); ++i) {
      auto r = (*shared)->read(i);
      accounts.insert(r->text(std::string(name) == "kur" ? "racunp3" : "racun"));
    }
    EXPECT_EQ(accounts.count("121"), 0u);
    // promet has two: this workstation's posting of 10 and the one made directly on the shared
    // file. kur has its single invoice.
    EXPECT_EQ(accounts.count("125"), std::string(name) == "kur" ? 1u : 2u);
  }
  auto local = registers::kolikostavki(k.ws, "125");
  ASSERT_TRUE(local.ok());
  // The local count is 2 as well, so the other workstation's posting has reached the local copy
  // under the new number.
  EXPECT_EQ(*local, 2);
}
