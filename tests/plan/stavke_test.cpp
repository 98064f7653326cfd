/*
 * Covers how a plan's rows are derived from the chart of accounts, and how plan::fajli builds,
 * reopens and upgrades the revenue and expense files that hold them. The derivation is tested on a
 * fixed chart without files; the other tests load accounts into a fixture and go through fajli
 * with the plan's code, position and level. The upgrade test has a separate Python process write
 * and later read the same file, so the layout is checked by a reader other than the platform's
 * own.
 */
#include "plan/stavke.h"

#include <gtest/gtest.h>

#include "data/dataset.h"
#include "fixture.h"
#include "platform/text.h"
#include "support/run.h"

#include <set>

namespace plan {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of red.
// Without it a failed comparison of rows would print their bytes.
void PrintTo(const red& r, std::ostream* os) { *os << '{' << r.racun << ", " << r.imerac << '}'; }
}  // namespace plan

namespace {

using plan::red;
using plan::vrsta;
using plan_testing::knjiga;
using plan_testing::redovi;

// Each entry is account, name, position. The order matters in places: 3111 and 3112 come before
// 311, so the name of row 311 cannot simply be that of the first account with the prefix. The
// spaces around 6411 have to be trimmed before it is cut, and 1111 belongs to neither kind.
const std::vector<plan::konto> kontni_plan = {
    {"6", "Prihodi", ""},
    {"611", "Porezi", ""},
    {"6111", "Porez na dohodak", ""},
    {"631", "Pomoći iz inozemstva", "P1"},
    {"6311", "Tekuće pomoći", "P1"},
    {"6312", "Kapitalne pomoći", "P2"},
    {"6321", "Pomoći EU", ""},
    {"6911", "Ispravak prihoda", ""},
    {"7211", "Prihodi od prodaje", ""},
    {"7911", "Isključeno", ""},
    {"8111", "Primici od zaduživanja", ""},
    {"8911", "Isključeno", ""},
    {"3111", "Plaće", "P1"},
    {"3112", "Plaće u naravi", ""},
    {"311", "Plaće (bruto)", ""},
    {"3211", "Službena putovanja", ""},
    {"3911", "Isključeno", ""},
    {"4221", "Uredska oprema", ""},
    {"5441", "Otplata zajmova", ""},
    {"5911", "Isključeno", ""},
    {"1111", "Novac", ""},
    {" 6411 ", "Kamate", ""},
};

// An account gives a row when it is at least as long as the level, and accounts sharing a prefix
// give one row. At level 3, 6311 and 6312 both become 631, while 6 is too short to count. Accounts
// under 61, 69, 79, 89, 39 and 59 give no row at any level tested. A prefix that is not itself an
// account gets an empty name, as 632 does.
TEST(redovi_iz_kontnog_plana, prefixes_by_kind_level_and_position) {
  struct slucaj {
    vrsta v;
    int razina;
    const char* pozicija;
    std::vector<red> ocekivano;
  } slucajevi[] = {
      {vrsta::prihodi,
       3,
       "",
       {{"631", "Pomoći iz inozemstva"}, {"632", ""}, {"641", ""}, {"721", ""}, {"811", ""}}},
      {vrsta::prihodi, 2, "", {{"63", ""}, {"64", ""}, {"72", ""}, {"81", ""}}},
      {vrsta::prihodi, 1, "", {{"6", "Prihodi"}, {"7", ""}, {"8", ""}}},
      {vrsta::prihodi,
       4,
       "",
       {{"6311", "Tekuće pomoći"},
        {"6312", "Kapitalne pomoći"},
        {"6321", "Pomoći EU"},
        {"6411", "Kamate"},
        {"7211", "Prihodi od prodaje"},
        {"8111", "Primici od zaduživanja"}}},
      {vrsta::prihodi, 3, "P1", {{"631", "Pomoći iz inozemstva"}}},
      {vrsta::prihodi, 3, "P9", {}},
      {vrsta::prihodi, 5, "", {}},
      {vrsta::prihodi, 0, "", {}},
      {vrsta::rashodi, 3, "", {{"311", "Plaće (bruto)"}, {"321", ""}, {"422", ""}, {"544", ""}}},
      {vrsta::rashodi, 3, "P1", {{"311", "Plaće (bruto)"}}},
      {vrsta::rashodi, 11, "", {}},
  };
  for (const auto& s : slucajevi) {
    // The position filters the accounts that make rows, not the lookup of names: with P1, row 311
    // comes from 3111, yet takes its name from account 311, whose position is blank.
    auto got = plan::redovi_iz_kontnog_plana(kontni_plan, s.v, s.razina, s.pozicija);
    std::string opis = std::string(s.v == vrsta::prihodi ? "prihodi" : "rashodi") + " razina " +
                       std::to_string(s.razina) + " pozicija '" + s.pozicija + "'";
    EXPECT_EQ(got, s.ocekivano) << opis;
  }
}

TEST(fajli, builds_the_files_once_and_keeps_them_as_they_are_after) {
  knjiga k;
  for (const auto& a : kontni_plan) k.konto(a.racun, a.imerac, a.pozicija);
  uint32_t p = k.plan("plan 2019");
  auto z = k.zapis(p);
  // Makes sure the call below builds the files rather than opening existing ones.
  ASSERT_FALSE(k.ima(vrsta::prihodi, z.codefpl));

  auto o = plan::fajli(*k.ws, z.codefpl, z.pozicija, z.razina);
  ASSERT_TRUE(o.ok()) << o.error().describe();
  EXPECT_TRUE(o->napomene.empty());
  using M = std::map<std::string, std::string>;
  EXPECT_EQ(redovi(*o->prihodi),
            (M{{"631", "0"}, {"632", "0"}, {"641", "0"}, {"721", "0"}, {"811", "0"}}));
  EXPECT_EQ(redovi(*o->rashodi), (M{{"311", "0"}, {"321", "0"}, {"422", "0"}, {"544", "0"}}));
  // The index file is named after the kind's prefix and the plan's code, "pr" for revenue; the
  // expense table further down uses "ra".
  EXPECT_TRUE(k.env().exists(data::file_path(k.env(), k.data(), "pr" + z.codefpl + ".cdx")));

  // Each row has a key of its own; names are copied once.
  std::set<std::string> keys;
  for (uint32_t n = 1; n <= o->rashodi->count(); ++n)
    keys.insert(o->rashodi->read(n)->text("codepro"));
  EXPECT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys.count(""), 0u);

  // Amounts typed, an empty row in each file, then level, position and the
  // chart changed: the next opening drops the revenue row without an
  // account, keeps the expense one and builds nothing anew.
  for (auto& t : {o->prihodi, o->rashodi}) {
    // Record 1 is 631 in the revenue file and 311 in the expense file, so the 250 is expected
    // under those accounts after reopening.
    ASSERT_TRUE(t->update(1, [](platform::dbf::record& r) {
                   return r.set_number("h10", platform::decimal(250));
                 }).ok());
    auto r = t->blank();
    ASSERT_TRUE(t->append(r).ok());
  }
  // The test lets go of its tables here, so that it goes on with the ones the second fajli call
  // returns.
  o->prihodi.reset();
  o->rashodi.reset();
  k.set(p, "pozicija", "P1");
  // With level 4 and P1 a rebuild would leave only 6311 and 3111, so the three-digit rows found
  // below can only be the old ones.
  ASSERT_TRUE(k.ws->tables.get("fpl")
                  ->update(p,
                           [](platform::dbf::record& r) {
                             return r.set_number("razina", platform::decimal(4));
                           })
                  .ok());
  k.konto("6511", "Nova");
  z = k.zapis(p);
  o = plan::fajli(*k.ws, z.codefpl, z.pozicija, z.razina);
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(redovi(*o->prihodi),
            (M{{"631", "250"}, {"632", "0"}, {"641", "0"}, {"721", "0"}, {"811", "0"}}));
  EXPECT_EQ(redovi(*o->rashodi),
            (M{{"", "0"}, {"311", "250"}, {"321", "0"}, {"422", "0"}, {"544", "0"}}));
}

TEST(fajli, a_level_longer_than_every_account_gives_files_without_rows) {
  knjiga k;
  for (const auto& a : kontni_plan) k.konto(a.racun, a.imerac, a.pozicija);
  // The longest account has four characters against a level of 9. Both files are still created,
  // and an empty result is not an error.
  auto z = k.zapis(k.plan("dugi", 9));
  auto o = plan::fajli(*k.ws, z.codefpl, z.pozicija, z.razina);
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(o->prihodi->count(), 0u);
  EXPECT_EQ(o->rashodi->count(), 0u);
}

TEST(fajli, a_code_that_is_not_letters_and_digits_opens_no_file) {
  knjiga k;
  // The code becomes part of a file name, so separators, dots, spaces and an empty code are
  // refused before a file is made.
  for (const char* code : {"../kpl", "a b", "x.y", "p/q", ""}) {
    auto o = plan::fajli(*k.ws, code, "", 3);
    ASSERT_FALSE(o.ok()) << code;
    EXPECT_EQ(o.error().kind(), platform::error_kind::invalid_input);
    EXPECT_NE(o.error().message().find("samo slova i znamenke"), std::string::npos);
  }
  EXPECT_FALSE(k.env().exists(k.dir.file("pr..")));
  // An underscore is accepted too, as at the start of this code.
  EXPECT_TRUE(plan::sifra_za_datoteku("_0AB12CD3E"));
}

// A file of the older layout with six sources, written by another dBase
// program, gains the other six at the end, and the other program still
// reads its amounts as they were.
TEST(fajli, upgrades_a_six_source_file_that_another_reader_still_reads) {
  knjiga k;
  uint32_t p = k.plan("stari");
  k.set(p, "codefpl", "STARI1");
  // The name on disk is in lower case while the code is in upper case; fajli has to arrive at this
  // same file.
  const std::string path = k.dir.file("rastari1.dbf");
  auto made = testing_support::run(
      {testing_support::debian_python(), "-c",
       "import dbf, sys\n"
       "t = dbf.Table(sys.argv[1], 'racun C(10); imerac C(80); m N(15,2); z N(15,2); g N(15,2); "
       "v N(15,2); s N(15,2); d N(15,2); uk N(15,2); codepro C(10); rara C(10); "
       "protukonto C(10); pobrisan L', codepage='cp1250')\n"
       "t.open(dbf.READ_WRITE)\n"
       "t.append(('311', 'Plaće', 1, 2, 3, 4, 5, 6.25, 0, 'k1', '', '', False))\n"
       "t.append(('', 'bez računa', 7, 0, 0, 0, 0, 0, 0, 'k2', '', '', False))\n"
       "t.close()\n",
       path});
  ASSERT_EQ(made.code, 0) << made.out;

  auto o = plan::fajli(*k.ws, "STARI1", "", 3);
  ASSERT_TRUE(o.ok()) << o.error().describe();
  const auto& l = o->rashodi->fields();
  // New fields go after pobrisan, the last old one, so the old fields keep their order.
  EXPECT_GT(l.find("e"), l.find("pobrisan"));
  EXPECT_GT(l.find("j12"), l.find("e"));
  // The amounts are added up from the sources: 1 + 2 + 3 + 4 + 5 + 6.25 = 21.25, although uk was
  // written as 0. The expense row without an account survives the upgrade.
  EXPECT_EQ((plan_testing::redovi(*o->rashodi)),
            (std::map<std::string, std::string>{{"", "7"}, {"311", "21.25"}}));
  // Let go of the tables before another process opens the file.
  o->prihodi.reset();
  o->rashodi.reset();

  auto read = testing_support::run(
      {testing_support::debian_python(), "-c",
       "import dbf, sys\n"
       "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
       "print(' '.join(dbf.field_names(t)))\n"
       "for r in t:\n"
       "    print(r.racun.strip(), r.imerac.strip(), r.m, r.z, r.g, r.v, r.s, r.d, r.e, r.f, "
       "r.g09, r.h10, r.i11, r.j12)\n",
       path});
  ASSERT_EQ(read.code, 0) << read.out;
  // Old records read 0.0 in all six added fields. The last line starts with a space because its
  // account is empty.
  EXPECT_EQ(read.out,
            "racun imerac m z g v s d uk codepro rara protukonto pobrisan e f g09 h10 i11 j12\n"
            "311 Plaće 1.0 2.0 3.0 4.0 5.0 6.25 0.0 0.0 0.0 0.0 0.0 0.0\n"
            " bez računa 7.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n");
}

}  // namespace
