// Reading the link of a posting back into the year and number of its
// invoice: the three ranges around the working year's code.
#include "data/veza_racuna.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using data::godina_racuna;

TEST(racun_veze, the_three_ranges_of_a_working_year) {
  struct row {
    int korgodina;
    int64_t veza;
    godina_racuna godina;
    int64_t broj;
  } rows[] = {
      // 2019: B = 190000.
      {2019, 169999, godina_racuna::ova, 169999},  // below the year before last's range
      {2019, 170000, godina_racuna::predlani, 0},  // its first link
      {2019, 175123, godina_racuna::predlani, 5123},
      {2019, 180000, godina_racuna::predlani, 10000},  // its last link, included
      {2019, 180001, godina_racuna::lani, 1},
      {2019, 180123, godina_racuna::lani, 123},
      {2019, 190005, godina_racuna::lani, 10005},  // no upper end
      {2019, 17, godina_racuna::ova, 17},
      {2019, 0, godina_racuna::ova, 0},  // no link
      {2019, -10017, godina_racuna::ova, -10017},
      // 2026: B = 260000; a link carried twice keeps naming its own year.
      {2026, 250001, godina_racuna::lani, 1},
      {2026, 240001, godina_racuna::predlani, 1},
      {2026, 239999, godina_racuna::ova, 239999},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.korgodina) + " " + std::to_string(r.veza));
    EXPECT_EQ(data::racun_veze(r.korgodina, r.veza), (data::racun_po_vezi{r.godina, r.broj}));
  }
}

TEST(racun_veze, a_link_carried_on_names_the_year_it_came_from) {
  // 2018's invoice 12 is carried into 2019 and from there, unchanged, into
  // 2020: there it is the year before last's invoice 12.
  const int64_t u2019 = data::prenesena_veza(2019, 12);
  EXPECT_EQ(data::racun_veze(2019, u2019), (data::racun_po_vezi{godina_racuna::lani, 12}));
  const int64_t u2020 = data::prenesena_veza(2020, u2019);
  EXPECT_EQ(u2020, u2019);
  EXPECT_EQ(data::racun_veze(2020, u2020), (data::racun_po_vezi{godina_racuna::predlani, 12}));
}

}  // namespace
