/*
 * Checks ledger::pripremi_otv against the engine's own reading. One ledger is prepared once, and
 * each partner and cut-off is then run twice over the same tables, plain through the fixture and
 * again with the preparation in `priprema`. The plain run's rows are the expectation, so no
 * amounts are written out here.
 */
#include <gtest/gtest.h>

#include "otv_fixture.h"

using ledger_testing::day;
using otv_testing::k;

// A run given the postings and books read beforehand finds what a run that
// reads them itself finds, for each partner named and for one not named.
TEST(otv_priprema, a_prepared_run_finds_what_a_plain_run_finds) {
  otv_testing::knjiga b;
  b.ulazni({.broj = 5, .tekst = "U-5", .skom = "7"});
  b.izlazni({.broj = 1, .tekst = "1-1-1", .skom = "12"});
  b.knjizi({
      {.racun = "2200", .p = "1000", .veza = 5, .skom = "7"},
      {.racun = "2200", .d = "600", .veza = 5, .skom = "7", .datum = day(2019, 4, 1)},
      {.racun = "2200", .p = "40", .skom = "7", .napomena = "avans"},
      {.racun = "2200", .d = "40", .skom = "7", .napomena = "avans"},
      {.racun = "1200", .d = "300", .veza = 1, .skom = "12"},
      {.racun = "1200", .p = "300", .skom = "12", .datum = day(2019, 5, 1)},
      {.racun = "1200", .d = "80", .veza = 2, .skom = "12", .datum = day(2019, 8, 1)},
      {.racun = "9110", .d = "10", .veza = 3, .skom = "12"},
      {.racun = "1200", .d = "25", .skom = "13"},
  });
  // Partner 12 is given with blanks around it, 99 has no postings, and 13 has one but is not
  // named; the loop below runs all four.
  auto prepared = ledger::pripremi_otv(b.ws(), {"7", " 12 ", "99"});
  ASSERT_TRUE(prepared.ok()) << prepared.error().describe();
  for (const char* partner : {"7", "12", "99", "13"})
    for (platform::date cut : {day(2019, 12, 31), day(2019, 4, 30)}) {
      SCOPED_TRACE(std::string(partner) + " " + cut.to_string());
      const auto plain = otv_testing::opisi(b.run(partner, cut).stavke);
      ledger::otv_ulaz u;
      u.korsamojedanskom = partner;
      u.kordatdo = cut;
      // The preparation takes no cut-off, so one serves both dates.
      u.priprema = *prepared;
      auto run = ledger::otv(b.ws(), u);
      ASSERT_TRUE(run.ok()) << run.error().describe();
      EXPECT_EQ(otv_testing::opisi(run->stavke), plain);
      // Two empty lists would also compare equal, so one run must have rows.
      if (std::string(partner) == "12" && cut == day(2019, 12, 31)) { EXPECT_FALSE(plain.empty()); }
    }
}
