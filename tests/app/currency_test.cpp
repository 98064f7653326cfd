#include "app/currency.h"

#include <gtest/gtest.h>

namespace {

platform::date day(int y, int m, int d) { return *platform::date::from_ymd(y, m, d); }

// The business year's currency is read from the year setting wherever an
// amount is printed or sent: statements, e-invoices and payment orders all
// ask this one function, so a year setting that is not a year must fall
// back the same way everywhere.
TEST(godina_valute, the_year_setting_or_else_the_documents_date) {
  struct {
    const char* korgodina;
    platform::date datum;
    int godina;
  } cases[] = {
      {"2022", day(2026, 3, 1), 2022},
      {"2023", platform::date(), 2023},
      {"  2019  ", day(2026, 3, 1), 2019},
      {"2026.", day(2019, 3, 1), 2026},   // leading digits of a longer text
      {"1000", platform::date(), 1000},
      {"9999", platform::date(), 9999},
      // Not a four-digit year: the document's date decides.
      {"", day(2021, 12, 31), 2021},
      {"0", day(2024, 1, 1), 2024},
      {"26", day(2022, 5, 5), 2022},
      {"20260", day(2022, 5, 5), 2022},
      {"999", day(2025, 1, 1), 2025},
      {"-2022", day(2024, 1, 1), 2024},
      {"godina", day(2020, 6, 1), 2020},
      {"99999999999999999999", day(2020, 6, 1), 2020},  // no overflow into a year
      // Neither: the euro.
      {"", platform::date(), 2023},
      {"x2019", platform::date(), 2023},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.korgodina);
    EXPECT_EQ(app::godina_valute(c.korgodina, c.datum), c.godina);
  }
}

TEST(godina_valute, the_changeover_between_kuna_and_euro) {
  EXPECT_EQ(app::valuta_godine(app::godina_valute("2022", day(2023, 1, 2))), "HRK");
  EXPECT_EQ(app::valuta_godine(app::godina_valute("2023", day(2022, 12, 31))), "EUR");
  EXPECT_EQ(app::valuta_godine(app::godina_valute("", day(2022, 12, 31))), "HRK");
  EXPECT_EQ(app::valuta_godine(app::godina_valute("", day(2023, 1, 1))), "EUR");
  EXPECT_EQ(app::valuta_oznaka_godine(app::godina_valute(" 2022", platform::date())), "kn");
  EXPECT_EQ(app::valuta_oznaka_godine(app::godina_valute("", platform::date())), "€");
}

}  // namespace
