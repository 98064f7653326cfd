// The balance sheet's two columns over a small ledger and last year's
// folder: the cases an accountant checks, as one table.
#include "reports/bilanca316.h"

#include <gtest/gtest.h>

#include <map>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "reports/fixture.h"
#include "reports/last_year.h"

namespace {

using platform::decimal;
using reports::choice;
using reports_test::day;
using reports_test::money;

// The initialisers are positional, so the field order matters. A posting that names nothing after
// its amounts falls on T1, J1 and P1, the unit and position that input() ticks, and so counts
// unless its date or account keeps it out.
struct entry {
  platform::date datum;
  const char* racun;
  const char* d;
  const char* p;
  const char* codedok = "T1";
  const char* soje = "J1";
  const char* pozicija = "P1";
  bool deleted = false;
};

// Appends one posting; n only makes the text after "B" different for each. A failed ASSERT here
// returns from this helper alone, so the loop in SetUp goes on to the next entry.
void book(platform::dbf::table& t, const entry& e, int n) {
  auto r = reports_test::posting_record(
      t, {e.datum, e.racun, e.d, e.p, e.codedok, e.soje, "", e.pozicija}, "B" + std::to_string(n));
  auto recno = t.append(r);
  ASSERT_TRUE(recno.ok());
  // The record is first stored and then removed by the number append gave it. Account 112 has such
  // a posting of 1000 beside one of 10, and AOP 70 must show 10.
  if (e.deleted) {
    ASSERT_TRUE(t.remove(*recno).ok());
  }
}

class balance_sheet : public ::testing::Test {
 protected:
  void SetUp() override {
    // Amounts are chosen so that a wrongly counted posting shows in the sum. Account 1111 must
    // give 20 + 5 = 25 in AOP 66, without the 500 of "zaključak", and 1113 must give 1 + 2 = 3 in
    // AOP 68, without the 4 and 8 dated just outside the period.
    const entry current[] = {
        {day(2024, 2, 1), "12911", "100", "0"},  // 081 and 261
        {day(2024, 2, 1), "2395", "50", "0"},    // 182 alone
        {day(2024, 2, 1), "0291", "70", "0"},    // no row
        {day(2024, 2, 1), "0311", "30", "0"},    // 046, group 03
        {day(2024, 2, 1), "1112", "40", "0"},    // no row
        {day(2024, 2, 1), "1111", "500", "0", "zaključak"},
        {day(2024, 2, 1), "1111", "20", "0", "klase 3-8"},
        {day(2024, 2, 1), "1111", "5", "0", "rezultat"},
        {day(2024, 1, 1), "1113", "1", "0"},  // first and last day count
        {day(2024, 6, 30), "1113", "2", "0"},
        {day(2024, 7, 1), "1113", "4", "0"},
        {day(2023, 12, 31), "1113", "8", "0"},
        {day(2024, 3, 3), "1114", "100", "300"},  // credits win: 200
        {day(2024, 3, 3), "112", "1000", "0", "T1", "J1", "P1", true},
        {day(2024, 3, 3), "112", "10", "0"},
        {day(2024, 3, 3), "113", "7", "0", "T1", "", "P1"},  // no unit
        {day(2024, 3, 3), "114", "9", "0", "T1", "J1", ""},  // no position
        {day(2024, 3, 3), "169", "3", "0"},                  // 158
        {day(2024, 3, 3), "1791", "0", "6"},                 // 164
        {day(2024, 3, 3), "96", "0", "12"},                  // 249
    };
    auto promet = f.ws->tables.promet().table();
    int n = 0;
    for (const entry& e : current) book(*promet, e, ++n);

    // Last year's data is a full dataset in a folder of its own, of which only the postings table
    // gets records.
    lani = f.dir.file("lanjska baza");
    ASSERT_TRUE(
        data::create_dataset(platform::default_env(), lani, f.dir.file("lanjski program")).ok());
    // Of these only 60 and 1 + 2 = 3 may reach column 1. JX is not among the ticked units, 1 July
    // lies past the shifted period, and "zaključak" stays out as it does this year.
    const entry prior[] = {
        {day(2023, 3, 15), "12911", "60", "0"},
        {day(2023, 3, 15), "1211", "80", "0", "T1", "JX"},  // a unit of last year alone
        {day(2023, 1, 1), "1212", "1", "0"},
        {day(2023, 6, 30), "1212", "2", "0"},
        {day(2023, 7, 1), "1212", "4", "0"},
        {day(2023, 3, 15), "122", "11", "0", "zaključak"},
    };
    // This table is opened from its path because it lies outside the workspace's own tables. The
    // numbering in n runs on from the current ledger.
    auto t = platform::dbf::table::open(platform::default_env(), lani + "/promet.dbf");
    ASSERT_TRUE(t.ok());
    for (const entry& e : prior) book(**t, e, ++n);
  }

  // Builds a choice from pairs of code and tick; the code also serves as the caption of its row.
  static choice ticked(std::initializer_list<std::pair<const char*, bool>> rows) {
    app::selection s;
    for (auto [code, dali] : rows) s.rows.push_back({code, code, dali});
    return choice::of(s);
  }

  // The starting input: the first half of 2024 with everything ticked. The "***" row covers the
  // postings whose unit or position is blank. A test changes the copy it gets.
  reports::bilanca316_input input() const {
    reports::bilanca316_input in;
    in.datodp = day(2024, 1, 1);
    in.datdop = day(2024, 6, 30);
    in.jedinice = ticked({{"J1", true}, {"***", true}});
    in.pozicije = ticked({{"P1", true}, {"***", true}});
    return in;
  }

  reports_test::fixture f;
  std::string lani;
};

// AOP -> column 1, column 2; every other AOP is 0 in both.
using expected = std::map<int, std::pair<const char*, const char*>>;

// Walks all 316 rows rather than only the expected ones, so an amount that lands in a wrong row
// fails too. A row absent from the map must be zero in both columns.
void check(const reports::bilanca316_result& r, const expected& want) {
  for (int aop = 1; aop <= 316; ++aop) {
    auto it = want.find(aop);
    const decimal c1 = it == want.end() ? decimal() : money(it->second.first);
    const decimal c2 = it == want.end() ? decimal() : money(it->second.second);
    EXPECT_EQ(r.values.get(aop, 1), c1) << "AOP " << aop << " column 1";
    EXPECT_EQ(r.values.get(aop, 2), c2) << "AOP " << aop << " column 2";
  }
}

TEST_F(balance_sheet, CasesOfTheForm) {
  const expected everything = {
      {81, {"60", "100"}}, {261, {"60", "100"}}, {182, {"0", "50"}}, {46, {"0", "30"}},
      {66, {"0", "25"}},   {68, {"0", "3"}},     {69, {"0", "200"}}, {70, {"0", "10"}},
      {71, {"0", "7"}},    {72, {"0", "9"}},     {76, {"3", "0"}},   {158, {"0", "3"}},
      {164, {"0", "6"}},   {249, {"0", "12"}},
  };
  // The change is applied to a fresh input in each round, so no case inherits the ticks of
  // another.
  struct run_case {
    const char* what;
    std::function<void(reports::bilanca316_input&)> change;
    expected want;
  };
  // Where only blank units or blank positions are ticked, column 1 is empty as well, because each
  // of last year's postings has both a unit and a position.
  const run_case cases[] = {
      {"every unit and position ticked", [](auto&) {}, everything},
      {"no unit ticked",
       [](auto& in) {
         in.jedinice = ticked({{"J1", false}, {"***", false}});
       },
       {}},
      {"only postings without a unit",
       [](auto& in) {
         in.jedinice = ticked({{"J1", false}, {"***", true}});
       },
       {{71, {"0", "7"}}}},
      {"only postings without a position",
       [](auto& in) {
         in.pozicije = ticked({{"P1", false}, {"***", true}});
       },
       {{72, {"0", "9"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again in each round because the run writes the path back without the blanks and with a
    // closing slash, as checked below. Set once before the loop, it would test the trimming in the
    // first round only.
    f.ws->settings.korputlane = "  " + lani + "  ";
    auto in = input();
    c.change(in);
    auto r = reports::izracunaj_bilancu316(*f.ws, in);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    // The flag says that last year's postings were read, not that any were counted: it is true
    // even with no unit ticked, when column 1 is all zero.
    EXPECT_TRUE(r->lani);
    EXPECT_EQ(r->warning, "");
    EXPECT_EQ(f.ws->settings.korputlane, lani + "/");
    EXPECT_EQ(r->datodplane, day(2023, 1, 1));
    EXPECT_EQ(r->datdoplane, day(2023, 6, 30));
    check(*r, c.want);
  }
}

// The three steps share one folder and must keep their order: the file is renamed first, and the
// later step overwrites it under its new name.
TEST_F(balance_sheet, LastYearMissingUnreadableOrNamedInCapitals) {
  // Sets column 1 to "0" and drops the rows whose column 2 is "0", which would be zero in both.
  // The empty texts in the list below are replaced here, so they never reach money.
  auto without_prior = [](const expected& e) {
    expected out;
    for (auto [aop, v] : e)
      if (std::string_view(v.second) != "0") out[aop] = {"0", v.second};
    return out;
  };
  const expected current = without_prior({
      {81, {"", "100"}},
      {261, {"", "100"}},
      {182, {"", "50"}},
      {46, {"", "30"}},
      {66, {"", "25"}},
      {68, {"", "3"}},
      {69, {"", "200"}},
      {70, {"", "10"}},
      {71, {"", "7"}},
      {72, {"", "9"}},
      {158, {"", "3"}},
      {164, {"", "6"}},
      {249, {"", "12"}},
  });
  platform::env& e = platform::default_env();

  // A folder that holds no postings: column 1 is 0, and nothing is said.
  f.ws->settings.korputlane = f.dir.file("nema");
  auto r = reports::izracunaj_bilancu316(*f.ws, input());
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r->lani);
  EXPECT_EQ(r->warning, "");
  check(*r, current);

  // The file named in capitals, as a copy from another system has it.
  ASSERT_TRUE(e.rename(lani + "/promet.dbf", lani + "/PROMET.DBF").ok());
  f.ws->settings.korputlane = lani;
  r = reports::izracunaj_bilancu316(*f.ws, input());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->lani);
  // AOP 76 gets its amount from last year alone, so 1 + 2 = 3 here proves that the renamed file
  // was read.
  EXPECT_EQ(r->values.get(76, 1), money("3"));

  // A file that is there but cannot be read is named, and counts as missing.
  ASSERT_TRUE(e.write_file_atomic(lani + "/PROMET.DBF", "nije tablica").ok());
  r = reports::izracunaj_bilancu316(*f.ws, input());
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r->lani);
  // The warning must give the name as it stands on disk, in capitals, not the usual lower-case
  // one.
  EXPECT_NE(r->warning.find(lani + "/PROMET.DBF"), std::string::npos) << r->warning;
  check(*r, current);
}

// 2023 has no 29 February. Both ends of the one-day period must move to the 28th, not on to 1
// March.
TEST_F(balance_sheet, LeapDayOfThePeriodBoundsLastYearOnThe28th) {
  f.ws->settings.korputlane = lani;
  auto in = input();
  in.datodp = day(2024, 2, 29);
  in.datdop = day(2024, 2, 29);
  auto r = reports::izracunaj_bilancu316(*f.ws, in);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->datodplane, day(2023, 2, 28));
  EXPECT_EQ(r->datdoplane, day(2023, 2, 28));
}

}  // namespace
