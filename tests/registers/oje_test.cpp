/*
 * Checks the register of units: finding a unit by its code, proposing and adding one, editing,
 * changing its code, deleting, printing, searching and listing its postings. A unit is a record of
 * oje with its code in soje, and other tables name that code in several fields. The change of a
 * code must therefore follow it through those tables, which is checked by comparing snapshots from
 * before and after, while deleting a unit leaves the references as they are.
 */
#include "registers/oje.h"

#include <gtest/gtest.h>

#include <set>

#include "app/activity_log.h"
#include "fixture.h"
#include "platform/text.h"
#include "registers/code_entry.h"
#include "registers/oje_ispis.h"

using platform::error_kind;
using registers_test::describe;
using registers_test::diff;
using registers_test::knjiga;
using registers_test::place;
using registers_test::shown;
using registers_test::take;

namespace {

// The tables compared around a change of code. A table missing from this list would not be
// watched, and a wrong change in it would go unseen.
const std::vector<std::string> unit_tables = {"oje", "kpl", "promet", "kur",
                                              "kir", "kom", "kpo",    "fakture"};

uint32_t unit(knjiga& k, const std::string& soje, const std::string& poje, bool deleted = false) {
  return k.add("oje", {{"soje", soje}, {"poje", poje}}, deleted);
}

}  // namespace

TEST(kojipoje, answers_the_live_unit_of_exactly_that_code) {
  knjiga k;
  unit(k, "1", "Uprava");
  unit(k, "12", "Kuhinja");
  unit(k, "3", "Stara", true);
  // A code without a live unit is answered with 100 blanks, not with an empty text.
  const std::string none(100, ' ');
  EXPECT_EQ(registers::kojipoje(k.ws, "1"), "Uprava");
  EXPECT_EQ(registers::kojipoje(k.ws, "12  "), "Kuhinja");
  // Codes are compared as text, so 01 is not 1.
  EXPECT_EQ(registers::kojipoje(k.ws, "01"), none);
  EXPECT_EQ(registers::kojipoje(k.ws, "3"), none);
  EXPECT_EQ(registers::kojipoje(k.ws, ""), none);
}

TEST(novioje, proposes_and_adds_a_unit_refusing_a_code_in_use) {
  {
    knjiga k;
    EXPECT_EQ(*registers::oje::sljedeca_sifra(k.ws), "1");
    unit(k, "A", "a");
    unit(k, "B", "b");
    // Codes that are not numbers are passed over, so with only A and B in use the proposal is
    // still 1.
    EXPECT_EQ(*registers::oje::sljedeca_sifra(k.ws), "1");
  }
  knjiga k;
  unit(k, "1", "Jedan");
  unit(k, "2", "Dva");
  unit(k, "10", "Deset");
  unit(k, "Ab", "Slovna");
  // One more than the highest code taken as a number. Compared as text, 2 would come after 10 and
  // the proposal would be 3.
  EXPECT_EQ(*registers::oje::sljedeca_sifra(k.ws), "11");
  unit(k, "11", "Izbrisana", true);
  // The deleted 11 counts as well, so the proposal does not fall on a code that older records may
  // still name.
  EXPECT_EQ(*registers::oje::sljedeca_sifra(k.ws), "12");

  // Neither blanks around a code nor the case of its letters make it a new one: " 10 " meets 10,
  // and AB meets Ab.
  struct row {
    const char* code;
    error_kind kind;
    const char* message;
  } rows[] = {
      {"", error_kind::invalid_input, ""},
      {" 10 ", error_kind::duplicate_key, "Šifra već postoji."},
      {"AB", error_kind::duplicate_key, "Šifra već postoji."},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.code);
    auto before = take(k, {"oje"});
    auto r = registers::oje::novioje(k.ws, c.code, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), c.kind);
    EXPECT_EQ(r.error().message(), c.message);
    EXPECT_TRUE(diff(before, take(k, {"oje"})).empty());
  }
  auto r = registers::oje::novioje(k.ws, " 12 ", "Dvanaesta");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_EQ(k.text("oje", *r, "soje"), "12");
  // A new unit has 0 here, meaning that no source is chosen yet. Printing the list later turns
  // this into the first entry.
  EXPECT_EQ(k.table("oje")->read(*r)->whole("izvor"), 0);
  auto log = k.env.read_file(app::activity_log_path(k.data, k.env.now().day));
  EXPECT_NE(platform::codepage::cp1250().to_utf8(*log).find("OJE.NOVI 12 Dvanaesta"),
            std::string::npos);
}

TEST(oje_uredi, stores_the_positions_of_the_lists_and_refuses_others) {
  knjiga k;
  uint32_t u = unit(k, "1", "Jedan");
  // This setting supplies the name of an entry in the list of sources, the one at position 3.
  k.ws.settings.korfpl02 = "županija";
  ASSERT_TRUE(registers::oje::uredi(k.ws, u, {.poje = "Prva", .izvor = 3, .kons = 11}).ok());
  auto r = k.table("oje")->read(u);
  EXPECT_EQ(r->text("poje"), "Prva");
  EXPECT_EQ(r->whole("izvor"), 3);
  EXPECT_EQ(r->whole("kons"), 11);
  EXPECT_EQ(registers::oje::ime_izvora(k.ws, 3), "županija");
  // 0 reads like an entry without a source. 14 lies past the end of the list, so it has no name
  // and uredi refuses to store it.
  EXPECT_EQ(registers::oje::ime_izvora(k.ws, 0), "- - -");
  EXPECT_EQ(registers::oje::ime_izvora(k.ws, 14), "");
  EXPECT_EQ(registers::oje::uredi(k.ws, u, {.izvor = 14}).kind(), error_kind::invalid_input);
  // Stored positions count from 1, so 0 cannot be given as a choice.
  EXPECT_EQ(registers::oje::uredi(k.ws, u, {.kons = 0}).kind(), error_kind::invalid_input);
  EXPECT_EQ(k.table("oje")->read(u)->whole("izvor"), 3);
}

TEST(oje_promijeni_sifru, every_reference_follows_and_nothing_else_changes) {
  knjiga k;
  std::set<place> expect;
  uint32_t u = unit(k, "5", "Pet");
  expect.insert({"oje", u, "soje"});
  unit(k, "50", "Pedeset");
  expect.insert({"kpl", k.add("kpl", {{"racun", "4000"}, {"soje", "5"}}), "soje"});
  expect.insert({"promet", k.add("promet", {{"racun", "4000"}, {"soje", "5"}}), "soje"});
  k.add("promet", {{"racun", "4000"}, {"soje", "5"}}, true);
  // Two traps in one record: 50 begins with 5, and skom holds 5 as the code of a partner. Neither
  // may change.
  k.add("promet", {{"racun", "4000"}, {"soje", "50"}, {"skom", "5"}});
  // One record can name units in several fields. soje and sojeb must change here, while soje2
  // names unit 50 and poz1 is no unit's code.
  uint32_t ur = k.add("kur", {{"soje", "5"}, {"sojeb", "5"}, {"soje2", "50"}, {"poz1", "5"}});
  expect.insert({"kur", ur, "soje"});
  expect.insert({"kur", ur, "sojeb"});
  uint32_t ir = k.add("kir", {{"soje8", "5"}});
  expect.insert({"kir", ir, "soje8"});
  uint32_t kr =
      k.add("kom", {{"skom", "5"}, {"sojekur", "5"}, {"soje0kur", "5"}, {"soje8kir", "5"}});
  expect.insert({"kom", kr, "sojekur"});
  expect.insert({"kom", kr, "soje0kur"});
  expect.insert({"kom", kr, "soje8kir"});
  expect.insert({"kpo", k.add("kpo", {{"soje3", "5"}}), "soje3"});
  expect.insert({"fakture", k.add("fakture", {{"soje", "5"}, {"pozicija", "5"}}), "soje"});
  k.ws.settings.korsojeus = "5";

  // Refusals change nothing.
  for (const char* to : {"50", " 50 ", "12345678901"}) {
    SCOPED_TRACE(to);
    auto before = take(k, unit_tables);
    auto r = registers::oje::promijeni_sifru(k.ws, u, "5", to);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message().find("Šifra jedinice nije promijenjena."), std::string::npos);
    EXPECT_TRUE(diff(before, take(k, unit_tables)).empty());
  }
  auto before = take(k, unit_tables);
  // Both codes are shown without their blanks.
  EXPECT_EQ(registers::pitanje_zamjene("5 ", " 7"), "Zaista želite zamijeniti 5 sa 7?");
  auto r = registers::oje::promijeni_sifru(k.ws, u, "5", "7");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  auto changed = diff(before, take(k, unit_tables));
  std::set<place> got;
  for (const auto& [p, v] : changed) {
    got.insert(p);
    EXPECT_EQ(platform::trimmed_right(v.first), "5");
    EXPECT_EQ(platform::trimmed_right(v.second), "7");
  }
  EXPECT_EQ(got, expect) << describe(changed);
  EXPECT_EQ(r->postavke, std::vector<std::string>{"korsojeus"});
}

TEST(oje_brisi, a_unit_that_postings_name_stays) {
  knjiga k;
  uint32_t posted = unit(k, "1", "S prometom");
  uint32_t named = unit(k, "2", "Na računu i fakturi");
  uint32_t deleted_posting = unit(k, "3", "S izbrisanim prometom");
  k.add("promet", {{"racun", "4000"}, {"soje", "1"}});
  k.add("promet", {{"racun", "4000"}, {"soje", "3"}}, true);
  // This account and the kur record below name unit 2, but do not keep it from being deleted. Only
  // live postings in promet do that, so unit 3 with its deleted posting goes too.
  uint32_t account = k.add("kpl", {{"racun", "4000"}, {"soje", "2"}});
  k.add("kur", {{"soje", "2"}});
  EXPECT_EQ(registers::oje::pitanje_brisanja(" 2 "), "Zaista želite poništiti jedinicu 2 ?");

  auto refused = registers::oje::brisi(k.ws, "1");
  EXPECT_EQ(refused.kind(), error_kind::invalid_input);
  EXPECT_EQ(refused.message(), "Jedinicu nije moguće izbrisati jer ima promet.");
  EXPECT_FALSE(k.deleted("oje", posted));
  ASSERT_TRUE(registers::oje::brisi(k.ws, "2").ok());
  ASSERT_TRUE(registers::oje::brisi(k.ws, "3").ok());
  EXPECT_TRUE(k.deleted("oje", named));
  EXPECT_TRUE(k.deleted("oje", deleted_posting));
  EXPECT_EQ(k.text("kpl", account, "soje"), "2");  // the references keep the code
  EXPECT_EQ(registers::oje::brisi(k.ws, "2").kind(), error_kind::not_found);
}

TEST(oje_ispis, lists_units_with_their_source_and_group_and_stores_the_first_entry) {
  knjiga k;
  k.ws.settings.korfpl02 = "županija";
  k.ws.settings.korkons01 = "Grupa <1>";
  uint32_t plain = unit(k, "2", "Bez izvora");
  // Added second but listed first, since the list is ordered by code and not by record.
  uint32_t chosen = unit(k, "1", "Uprava & kuhinja");
  ASSERT_TRUE(registers::oje::uredi(k.ws, chosen, {.izvor = 3, .kons = 2}).ok());
  unit(k, "3", "Izbrisana", true);
  auto path = registers::oje::ispis(k.ws, 1);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(k.ws.settings.korexcel, "jedinice.html");
  // The & and the <1> must come through as plain text and not be taken for markup in the page.
  EXPECT_EQ(shown(*path), (std::vector<std::string>{
                              "T|knjiženje",
                              "R|Po.|šifra|naziv|izvor financiranja|konsolidacijski PR-RAS",
                              "R|1|1|Uprava & kuhinja|županija|Grupa <1>",
                              "R|2|2|Bez izvora|- - -|- - -",
                          }));
  // Printing also writes to the table: a unit without a choice gets position 1 in both fields, the
  // entry shown as "- - -".
  EXPECT_EQ(k.table("oje")->read(plain)->whole("izvor"), 1);
  EXPECT_EQ(k.table("oje")->read(plain)->whole("kons"), 1);

  std::string t1 = " 1", t2 = "";
  auto hits = registers::oje::trazi1(k.ws, t1, t2);
  ASSERT_TRUE(hits.ok());
  ASSERT_EQ(hits->size(), 1u);
  // The code is padded to ten characters and the name follows.
  EXPECT_EQ((*hits)[0].tekst, "1         Uprava & kuhinja");
  t1 = "";
  t2 = "a";
  hits = registers::oje::trazi1(k.ws, t1, t2);
  // Both live names contain an a. So does the deleted "Izbrisana", which must not be found.
  EXPECT_EQ(hits->size(), 2u);
  // The search terms are passed as variables because trazi1 writes back to them: the caller's "a"
  // is now "A".
  EXPECT_EQ(t2, "A");
}

TEST(oje_prometi, lists_a_units_postings_by_date) {
  knjiga k;
  unit(k, "1", "Uprava");
  // The later date is added first, so the order by date differs from the order of the records.
  uint32_t late = k.add("promet", {{"soje", "1"}, {"datum", "20.03.2026"}});
  uint32_t early = k.add("promet", {{"soje", "1"}, {"datum", "01.02.2026"}});
  // Unit 10 begins with 1 and has the earliest date, so a loose match would put this posting at
  // the head of the list.
  k.add("promet", {{"soje", "10"}, {"datum", "01.01.2026"}});
  auto p = registers::oje::prometi(k.ws, "1");
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->stavke, (std::vector<uint32_t>{early, late}));
  EXPECT_EQ(p->imedok, "Uprava 1");
  // A code that no unit has gives an empty list and not an error.
  auto none = registers::oje::prometi(k.ws, "7");
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->stavke.empty());
}
