#include "registers/poz.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <set>

#include "fixture.h"
#include "registers/poz_ispis.h"

using platform::decimal;
using platform::error_kind;
using registers_test::describe;
using registers_test::diff;
using registers_test::knjiga;
using registers_test::place;
using registers_test::shown;
using registers_test::take;

namespace {

decimal num(const char* s) { return *decimal::parse(s); }
platform::date day(int d, int m, int y) { return *platform::date::from_ymd(y, m, d); }

const std::vector<std::string> position_tables = {"poz", "kpl", "promet",  "kur", "kir",
                                                  "kom", "kpo", "fakture", "fpl", "proracun"};

uint32_t position(knjiga& k, const std::string& code, const std::string& name,
                  const char* plan_e = "0", const char* plan_r = "0", bool deleted = false) {
  return k.add(
      "poz", {{"pozicija", code}, {"imepoz", name}, {"planirano", plan_e}, {"planiranop", plan_r}},
      deleted);
}

uint32_t posting(knjiga& k, const char* poz, const char* racun, const char* d, const char* p,
                 const char* datum = "15.03.2026", bool deleted = false) {
  return k.add(
      "promet",
      {{"pozicija", poz}, {"racun", racun}, {"duguje", d}, {"potrazuje", p}, {"datum", datum}},
      deleted);
}

}  // namespace

TEST(kojipozicija, answers_the_live_position_of_exactly_that_code) {
  knjiga k;
  position(k, "1", "Redovna");
  position(k, "A1", "Slovna");
  position(k, "2", "Izbrisana", "0", "0", true);
  position(k, "", "Bez šifre");
  EXPECT_EQ(registers::kojipozicija(k.ws, "1"), "Redovna");
  EXPECT_EQ(registers::kojipozicija(k.ws, "a1"), std::string(80, ' '));  // letter case counts
  EXPECT_EQ(registers::kojipozicija(k.ws, "2"), std::string(80, ' '));
  EXPECT_EQ(registers::kojipozicija(k.ws, ""), "Bez šifre");
  EXPECT_EQ(registers::kojipoz(k.ws, ""), std::string(100, ' '));
  EXPECT_EQ(registers::kojipoz(k.ws, "A1"), "Slovna");
  EXPECT_EQ(registers::kojipoz(k.ws, "11"), std::string(100, ' '));
}

TEST(salda_svih_pozicija, realised_amounts_by_class_and_date_in_absolute_value) {
  knjiga k;
  posting(k, "1", "3111", "100", "0", "10.03.2026");
  posting(k, "1", "4221", "0", "250", "11.03.2026");  // expenses net to a credit of 150
  posting(k, "1", "6361", "20", "1000", "12.03.2026");
  posting(k, "1", "7211", "0", "5", "20.03.2026");
  posting(k, "1", "5000", "999", "0", "12.03.2026");  // other classes never count
  posting(k, "1", "9000", "0", "999", "12.03.2026");
  posting(k, "1", "3111", "777", "0", "12.03.2026", true);  // deleted
  posting(k, "10", "3111", "1", "0");
  posting(k, "", "3111", "1", "0");
  struct row {
    platform::date datdo;
    const char* rashodi;
    const char* prihodi;
  } rows[] = {
      {{}, "150", "985"},
      {day(19, 3, 2026), "150", "980"},  // the latest posting drops out
      {day(10, 3, 2026), "100", "0"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.datdo.to_string());
    auto all = registers::salda_svih_pozicija(k.ws, c.datdo);
    ASSERT_TRUE(all.ok()) << all.error().describe();
    EXPECT_EQ(all->of("1").rashodi, num(c.rashodi));
    EXPECT_EQ(all->of("1").prihodi, num(c.prihodi));
    EXPECT_EQ(all->of("1").stavki, 6);  // any account, any date
    EXPECT_EQ(*registers::saldopoz(k.ws, "1", c.datdo), num(c.rashodi));
    EXPECT_EQ(*registers::saldopozp(k.ws, "1", c.datdo), num(c.prihodi));
  }
  EXPECT_EQ(*registers::kolikostavkipoz(k.ws, "1"), 6);
  EXPECT_EQ(*registers::kolikostavkipoz(k.ws, ""), 1);  // the postings without a position
  EXPECT_TRUE(registers::saldopoz(k.ws, "", {})->is_zero());
  EXPECT_EQ(*registers::saldopoz(k.ws, "10", {}), num("1"));
}

TEST(novipoz, adds_a_position_and_refuses_a_code_in_use) {
  knjiga k;
  EXPECT_EQ(*registers::poz::sljedeca_sifra(k.ws), "1");
  position(k, "7", "Sedma");
  position(k, "A12", "Slovna");
  position(k, "8", "Izbrisana", "0", "0", true);
  EXPECT_EQ(*registers::poz::sljedeca_sifra(k.ws), "9");
  for (const char* code : {" 7 ", "a12"}) {
    SCOPED_TRACE(code);
    auto before = take(k, {"poz"});
    auto r = registers::poz::novipoz(k.ws, code, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message(), "Pozicija već postoji već postoji.");
    EXPECT_TRUE(diff(before, take(k, {"poz"})).empty());
  }
  EXPECT_EQ(registers::poz::novipoz(k.ws, "", "x").error().kind(), error_kind::invalid_input);
  auto r = registers::poz::novipoz(k.ws, "9", "Deveta");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_EQ(k.text("poz", *r, "imepoz"), "Deveta");
  // Plans are edited in place, within their range.
  ASSERT_TRUE(registers::poz::uredi(k.ws, *r, {.planirano = num("1000.50")}).ok());
  EXPECT_EQ(k.table("poz")->read(*r)->number("planirano"), num("1000.50"));
  EXPECT_EQ(registers::poz::uredi(k.ws, *r, {.planiranop = num("1000000000")}).kind(),
            error_kind::invalid_input);
}

TEST(poz_promijeni_sifru, every_reference_follows_and_a_code_in_use_is_refused) {
  knjiga k;
  std::set<place> expect;
  uint32_t p = position(k, "a1", "Mala slova");
  expect.insert({"poz", p, "pozicija"});
  position(k, "B2", "Druga");
  expect.insert({"kpl", k.add("kpl", {{"racun", "3111"}, {"pozicija", "a1"}}), "pozicija"});
  expect.insert({"promet", posting(k, "a1", "3111", "1", "0"), "pozicija"});
  posting(k, "a1", "3111", "1", "0", "15.03.2026", true);
  posting(k, "A1", "3111", "1", "0");  // another code: case counts
  uint32_t ur = k.add("kur", {{"poz1", "a1"}, {"pozb", "a1"}, {"soje", "a1"}});
  expect.insert({"kur", ur, "poz1"});
  expect.insert({"kur", ur, "pozb"});
  expect.insert({"kir", k.add("kir", {{"poz8", "a1"}}), "poz8"});
  uint32_t kr = k.add("kom", {{"skom", "1"}, {"poz1kir", "a1"}, {"pozakur", "a1"}});
  expect.insert({"kom", kr, "poz1kir"});
  expect.insert({"kom", kr, "pozakur"});
  expect.insert({"kpo", k.add("kpo", {{"poz2", "a1"}}), "poz2"});
  expect.insert({"fakture", k.add("fakture", {{"pozicija", "a1"}}), "pozicija"});
  expect.insert({"fpl", k.add("fpl", {{"codefpl", "P1"}, {"pozicija", "a1"}}), "pozicija"});
  expect.insert({"proracun", k.add("proracun", {{"pozicija", "a1"}}), "pozicija"});

  for (const char* to : {"B2", "b2 "}) {
    SCOPED_TRACE(to);
    auto before = take(k, position_tables);
    auto r = registers::poz::promijeni_sifru(k.ws, p, "a1", to);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), error_kind::duplicate_key);
    EXPECT_EQ(r.error().message(), "Pozicija " +
                                       std::string(platform::trim(to, platform::field_padding)) +
                                       " već postoji. Šifra pozicije nije promijenjena.");
    EXPECT_TRUE(diff(before, take(k, position_tables)).empty());
  }
  // A change of letter case alone is a change.
  auto before = take(k, position_tables);
  auto r = registers::poz::promijeni_sifru(k.ws, p, "a1", "A1");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_TRUE(r->promijenjeno);
  auto changed = diff(before, take(k, position_tables));
  std::set<place> got;
  for (const auto& [pl, v] : changed) {
    got.insert(pl);
    EXPECT_EQ(platform::trimmed_right(v.first), "a1");
    EXPECT_EQ(platform::trimmed_right(v.second), "A1");
  }
  EXPECT_EQ(got, expect) << describe(changed);

  // A position without a code takes one alone, with no rewrite.
  uint32_t blank = position(k, "", "Bez šifre");
  posting(k, "", "3111", "1", "0");
  before = take(k, position_tables);
  ASSERT_TRUE(registers::poz::promijeni_sifru(k.ws, blank, "", "55").ok());
  changed = diff(before, take(k, position_tables));
  ASSERT_EQ(changed.size(), 1u) << describe(changed);
  EXPECT_EQ(changed.begin()->first, (place{"poz", blank, "pozicija"}));
}

TEST(poz_brisi, a_position_that_postings_carry_stays) {
  knjiga k;
  uint32_t posted = position(k, "1", "S prometom");
  uint32_t named = position(k, "2", "Na računu");
  uint32_t deleted_posting = position(k, "3", "S izbrisanim prometom");
  posting(k, "1", "3111", "1", "0");
  posting(k, "3", "3111", "1", "0", "15.03.2026", true);
  k.add("kpl", {{"racun", "3111"}, {"pozicija", "2"}});
  EXPECT_EQ(registers::poz::pitanje_brisanja("2         "), "Zaista želite poništiti poziciju 2 ?");
  auto refused = registers::poz::brisi(k.ws, posted, "1");
  EXPECT_EQ(refused.kind(), error_kind::invalid_input);
  EXPECT_EQ(refused.message(), "Poziciju nije moguće izbrisati jer ima promet.");
  EXPECT_FALSE(k.deleted("poz", posted));
  ASSERT_TRUE(registers::poz::brisi(k.ws, named, "2").ok());
  // The record moved meanwhile: the position is found by its code.
  ASSERT_TRUE(registers::poz::brisi(k.ws, named, "3").ok());
  EXPECT_TRUE(k.deleted("poz", named));
  EXPECT_TRUE(k.deleted("poz", deleted_posting));
  EXPECT_EQ(registers::poz::brisi(k.ws, named, "2").kind(), error_kind::not_found);
}

TEST(poz_ispis, lists_plans_against_realised_amounts_with_shares) {
  // The page shows " 31" as a browser does, without its leading blank.
  struct row {
    const char* name;
    int klasa;
    std::vector<std::string> body;  // rows after the two header rows
    const char* heading;
  } rows[] = {
      {"all",
       11,
       {"R|1|1|Jednako|1.000,00|1.000,00|0,00|100%|0,00|0,00|0,00|-",
        "R|2|2|Više|1.000,00|1.250,00|-250,00|125,00|500,00|100,00|400,00|20,00",
        "R|3|31|Razmak|0,00|7,00|-7,00|-|0,00|0,00|0,00|-",
        "R|4|131|Sto trideset|0,00|0,00|0,00|-|0,00|0,00|0,00|-",
        "R||||2.000,00|2.257,00|-257,00|112,85|500,00|100,00|400,00|20,00"},
       ""},
      {"class 3",
       4,
       {"R|1|31|Razmak|0,00|7,00|-7,00|-|0,00|0,00|0,00|-",
        "R||||0,00|7,00|-7,00|-|0,00|0,00|0,00|-"},
       "KLASA 3"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    knjiga k;
    k.ws.settings.korime1 = "Škola";
    k.ws.settings.korime2 = "Zagreb";
    position(k, "1", "Jednako", "0", "1000");
    position(k, "2", "Više", "500", "1000");
    position(k, " 31", "Razmak");
    position(k, "131", "Sto trideset");
    posting(k, "1", "6361", "0", "1000");
    posting(k, "2", "6361", "0", "1250");
    posting(k, "2", "3111", "100", "0");
    posting(k, " 31", "7111", "0", "7");
    k.ws.settings.korispklasepoz = c.klasa;
    k.ws.period.datdo = day(31, 12, 2026);
    auto path = registers::poz::ispis(k.ws, registers::poz::opcije_ispisa(k.ws));
    ASSERT_TRUE(path.ok()) << path.error().describe();
    EXPECT_EQ(k.ws.settings.korexcel, "pozicije.html");
    std::vector<std::string> expect = {"T|pozicije", "H|Škola", "H|Zagreb",
                                       "H|stanja po pozicijama na dan 31.12.2026"};
    if (*c.heading) expect.push_back(std::string("H|") + c.heading);
    expect.push_back(
        "R|Po.|pozicija|naziv|P R I H O D I|<span>|<span>|<span>|R A S H O D I|<span>|<span>|"
        "<span>");
    expect.push_back("R|planirano|ostvareno|razlika|%|planirano|ostvareno|razlika|%");
    for (const auto& b : c.body) expect.push_back(b);
    EXPECT_EQ(shown(*path), expect);
  }
  EXPECT_EQ(registers::poz::postotak(num("5"), num("0")), "-");
  EXPECT_EQ(registers::poz::postotak(num("1000"), num("1000.00")), "100%");
}

TEST(poz_trazi1, finds_positions_by_parts_of_code_and_name) {
  knjiga k;
  position(k, "10", "Prva");
  position(k, "2", "Druga");
  position(k, "21", "Treća");
  position(k, "3", "Četvrta", "0", "0", true);
  std::string t1 = "1", t2 = "";
  auto hits = registers::poz::trazi1(k.ws, t1, t2);
  ASSERT_TRUE(hits.ok());
  std::vector<std::string> codes;
  for (const auto& h : *hits) codes.push_back(h.sifra);
  EXPECT_EQ(codes, (std::vector<std::string>{"10", "21"}));
  t1 = "";
  t2 = "  četvrta ";
  EXPECT_TRUE(registers::poz::trazi1(k.ws, t1, t2)->empty());
  EXPECT_EQ(t2, "ČETVRTA");
}
