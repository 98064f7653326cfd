// The typed values of the voucher windows (the logic behind their fields).
#include "ledger/upis.h"

#include <gtest/gtest.h>

// A comma is the decimal sign, and points before it must part groups of three digits. A single
// point with no comma can be the decimal sign, as in "1000.5", while several points are thousands,
// as in "1.000.000". Blank input is zero, not an error.
TEST(upis, amounts_as_typed) {
  struct row {
    const char* typed;
    const char* value;  // nullptr: refused
  } rows[] = {
      {"", "0"},
      {"   ", "0"},
      {"1.000,00", "1000.00"},
      {"1000,5", "1000.5"},
      {"1000.5", "1000.5"},
      {"-1.234.567,89", "-1234567.89"},
      {"1.000.000", "1000000"},
      {"0,05", "0.05"},
      // A point between thousands holds three digits; anything else is a
      // typing slip, never read as some other amount.
      {"1.00,5", nullptr},
      {"1.0000,00", nullptr},
      {".100,00", nullptr},
      {"1,000,00", nullptr},
      {"12,345", nullptr},  // more than two decimals
      {"12a", nullptr},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.typed);
    auto got = ledger::iznos_upisa(c.typed);
    // A refused amount has no value to read, so the case ends before the comparison below.
    if (!c.value) {
      ASSERT_FALSE(got.ok());
      EXPECT_EQ(got.error().kind(), platform::error_kind::invalid_input);
      EXPECT_EQ(got.error().message(), "Upisani iznos nije ispravan.");
      continue;
    }
    ASSERT_TRUE(got.ok()) << got.error().describe();
    EXPECT_EQ(*got, *platform::decimal::parse(c.value));
  }
}

// Blanks around the number and a sign are accepted, but a sign alone is not. 9999999999 does not
// fit in 32 bits, so the result must be 64 bits wide.
TEST(upis, whole_numbers_and_dates_as_typed) {
  struct row {
    const char* typed;
    bool ok;
    int64_t value;
  } numbers[] = {
      {"", true, 0},     {" 12 ", true, 12}, {"-3", true, -3}, {"+7", true, 7},
      {"1.5", false, 0}, {"12a", false, 0},  {"-", false, 0},  {"9999999999", true, 9999999999}};
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.typed);
    auto got = ledger::broj_upisa(c.typed);
    ASSERT_EQ(got.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*got, c.value);
    }
  }
  EXPECT_TRUE(ledger::datum_upisa("").value().empty());
  // A two-digit year is completed, here 19 to 2019. 2019 is no leap year, so its 29 February is
  // refused below.
  EXPECT_EQ(ledger::datum_upisa("1.3.19").value(), *platform::date::from_ymd(2019, 3, 1));
  EXPECT_FALSE(ledger::datum_upisa("29.02.2019").ok());
}

// Zero survives the round trip too: it is shown as an empty text, and an empty text reads as zero.
TEST(upis, amounts_shown_blank_at_zero_and_read_back_as_shown) {
  EXPECT_EQ(ledger::tekst_iznosa(platform::decimal()), "");
  for (const char* v : {"1234.5", "-0.01", "999999999.99"}) {
    SCOPED_TRACE(v);
    auto d = *platform::decimal::parse(v);
    auto back = ledger::iznos_upisa(ledger::tekst_iznosa(d));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, d);
  }
}
