/*
 * Checks calendar dates: which days are valid, how they map to day numbers and weekdays, how they
 * are read from and written as text, and how they shift. Two outcomes are kept apart throughout:
 * an empty date() is a legitimate value that blank text or day number 0 yields, while nullopt
 * means that the input was refused. Shifts have no nullopt, so they answer with the empty date
 * when the result leaves years 1 to 9999. One test walks the entire calendar, and the tables add
 * the edges and the text forms.
 */
#include "platform/date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// An invalid day in a table is recorded as a failure and becomes the empty date, so the test goes
// on.
date ymd(int y, int m, int d) {
  auto r = date::from_ymd(y, m, d);
  EXPECT_TRUE(r.has_value()) << y << "-" << m << "-" << d;
  return r.value_or(date());
}

TEST(date, validates_calendar_days) {
  struct row {
    int y, m, d;
    bool valid;
  };
  // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 does. Years 0,
  // 10000 and -5 lie outside the accepted range.
  const std::vector<row> rows = {
      {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
      {2024, 4, 30, true},  {2024, 4, 31, false}, {2024, 12, 31, true}, {2024, 13, 1, false},
      {2024, 0, 1, false},  {2024, 1, 0, false},  {1, 1, 1, true},      {0, 12, 31, false},
      {9999, 12, 31, true}, {10000, 1, 1, false}, {-5, 1, 1, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.m) + "-" + std::to_string(r.d));
    auto d = date::from_ymd(r.y, r.m, r.d);
    ASSERT_EQ(d.has_value(), r.valid);
    if (d) {
      EXPECT_FALSE(d->empty());
      EXPECT_EQ(d->year(), r.y);
      EXPECT_EQ(d->month(), r.m);
      EXPECT_EQ(d->day(), r.d);
    }
  }
}

// Walks every day of years 1..9999 by a plain calendar count: the day number,
// the fields and the weekday must all step along with it.
TEST(date, every_day_of_the_calendar_follows_the_previous) {
  date prev = ymd(1, 1, 1);
  EXPECT_EQ(prev.weekday(), 1);  // 1 January of year 1 was a Monday
  int weekday = 1;
  for (int y = 1; y <= 9999; ++y) {
    for (int m = 1; m <= 12; ++m) {
      // January of year 1 starts at day 2 because prev already holds the first day.
      for (int d = (y == 1 && m == 1) ? 2 : 1; d <= date::days_in_month(y, m); ++d) {
        auto cur = date::from_ymd(y, m, d);
        ASSERT_TRUE(cur.has_value()) << y << "-" << m << "-" << d;
        // Asserting, not expecting, ends the walk at the first wrong day; otherwise one slip could
        // be reported for millions of days.
        ASSERT_EQ(cur->minus(prev), 1) << y << "-" << m << "-" << d;
        // The three fields are packed into one number, 29 February 2024 giving 20240229, so a
        // single comparison covers them.
        ASSERT_EQ(cur->year() * 10000 + cur->month() * 100 + cur->day(), y * 10000 + m * 100 + d);
        // Weekdays run from 1 for Monday to 7 for Sunday: 3 becomes 4, and 7 % 7 + 1 wraps to 1.
        weekday = weekday % 7 + 1;
        ASSERT_EQ(cur->weekday(), weekday) << y << "-" << m << "-" << d;
        ASSERT_EQ(prev.plus_days(1), *cur);
        prev = *cur;
      }
    }
  }
}

TEST(date, knows_julian_days_and_weekdays) {
  struct row {
    date day;
    int64_t julian;
    int weekday;
  };
  // The two columns can be checked against each other, as the weekday equals julian % 7 + 1:
  // 2451545 % 7 is 5, which gives 6.
  const std::vector<row> rows = {
      {ymd(2000, 1, 1), 2451545, 6},  // Saturday
      {ymd(1970, 1, 1), 2440588, 4},  // Thursday
      {ymd(1, 1, 1), 1721426, 1},    {ymd(2024, 1, 1), 2460311, 1}, {ymd(2026, 12, 25), 2461400, 5},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.day.to_string());
    EXPECT_EQ(r.day.julian(), r.julian);
    EXPECT_EQ(r.day.weekday(), r.weekday);
    EXPECT_EQ(date::from_julian(r.julian), r.day);
  }
  // Day number 0 gives an optional that holds the empty date, which is not equal to nullopt.
  EXPECT_EQ(date::from_julian(0), date());
  EXPECT_EQ(date().julian(), 0);
  EXPECT_EQ(date().weekday(), 0);
  EXPECT_EQ(date::from_julian(1721425), std::nullopt);  // 31 December of year 0
  EXPECT_EQ(date::from_julian(-7), std::nullopt);
  // The first number past the last supported day is refused, just as 1721425, one before the first
  // day, is.
  EXPECT_EQ(date::from_julian(ymd(9999, 12, 31).julian() + 1), std::nullopt);
}

TEST(date, reads_and_writes_table_dates) {
  struct row {
    const char* text;
    std::optional<date> value;
  };
  // Text must be empty, blank or exactly eight digits that form a real day. A blank among the
  // digits is refused, and so are eight zeros, which do not count as empty.
  const std::vector<row> rows = {
      {"20240229", ymd(2024, 2, 29)}, {"00010101", ymd(1, 1, 1)},
      {"        ", date()},           {"", date()},
      {"20230229", std::nullopt},     {"20241301", std::nullopt},
      {"2024022", std::nullopt},      {"202402291", std::nullopt},
      {" 2024022", std::nullopt},     {"2024-2-1", std::nullopt},
      {"abcdefgh", std::nullopt},     {"00000000", std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("[") + r.text + "]");
    EXPECT_EQ(date::from_dtos(r.text), r.value);
  }
  EXPECT_EQ(ymd(2024, 2, 9).dtos(), "20240209");
  EXPECT_EQ(ymd(7, 3, 1).dtos(), "00070301");
  // The empty date keeps the width of eight characters in this form, whereas to_string() gives no
  // characters at all.
  EXPECT_EQ(date().dtos(), "        ");
  EXPECT_EQ(ymd(2024, 2, 9).to_string(), "09.02.2024");
  EXPECT_EQ(date().to_string(), "");
}

TEST(date, parses_typed_dates) {
  struct row {
    const char* text;
    std::optional<date> value;
  };
  // Day and month take one or two digits, the year two or four, and one closing point is allowed.
  // By default two-digit years up to 59 fall in the 2000s and from 60 in the 1900s. Without points
  // only six or eight digits are accepted, so the seven of "2812202" are refused.
  const std::vector<row> rows = {
      {"1.2.2024", ymd(2024, 2, 1)},   {"01.02.2024", ymd(2024, 2, 1)},
      {"01.02.24", ymd(2024, 2, 1)},   {"31.12.59", ymd(2059, 12, 31)},
      {"1.1.60", ymd(1960, 1, 1)},     {"15.06.99", ymd(1999, 6, 15)},
      {"15.06.00", ymd(2000, 6, 15)},  {"15.06.2024.", ymd(2024, 6, 15)},
      {" 5.6.2024 ", ymd(2024, 6, 5)}, {" 5. 6.2024", ymd(2024, 6, 5)},
      {"29.2.2024", ymd(2024, 2, 29)}, {"", date()},
      {"  .  .    ", date()},          {"29.2.2023", std::nullopt},
      {"32.1.2024", std::nullopt},     {"1.13.2024", std::nullopt},
      {"0.1.2024", std::nullopt},      {"1.1.202", std::nullopt},
      {"1.1.20245", std::nullopt},     {"1.1.0000", std::nullopt},
      {"001.1.2024", std::nullopt},    {"1/1/2024", std::nullopt},
      {"1.1", std::nullopt},           {"1.1.", std::nullopt},
      {"abc", std::nullopt},           {"1.1.2024x", std::nullopt},
      {"1.1.2024..", std::nullopt},    {"-1.1.2024", std::nullopt},
      // Without points, as typed on the number pad.
      {"28122026", ymd(2026, 12, 28)}, {"281226", ymd(2026, 12, 28)},
      {"010160", ymd(1960, 1, 1)},     {" 05062024 ", ymd(2024, 6, 5)},
      {"29022024", ymd(2024, 2, 29)},  {"29022023", std::nullopt},
      {"31042024", std::nullopt},      {"00012024", std::nullopt},
      {"01132024", std::nullopt},      {"01010000", std::nullopt},
      {"2812202", std::nullopt},       {"28122", std::nullopt},
      {"281220261", std::nullopt},     {"2812 2026", std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("[") + r.text + "]");
    EXPECT_EQ(date::parse(r.text), r.value);
  }
  // The second argument is the first two-digit year that belongs to the 1900s: with 30, year 30 is
  // 1930 and 29 is 2029. It applies to the form without points as well.
  EXPECT_EQ(date::parse("1.1.30", 30), ymd(1930, 1, 1));
  EXPECT_EQ(date::parse("1.1.29", 30), ymd(2029, 1, 1));
  EXPECT_EQ(date::parse("010130", 30), ymd(1930, 1, 1));
}

TEST(date, shifts_by_days_and_years) {
  struct row {
    date from;
    int64_t days;
    date to;
  };
  // The shift of 2^40 days guards against a count cut to 32 bits: its low 32 bits are zero, so a
  // truncated count would return the starting day instead of the empty date.
  const std::vector<row> rows = {
      {ymd(2024, 2, 28), 1, ymd(2024, 2, 29)},
      {ymd(2024, 2, 28), 2, ymd(2024, 3, 1)},
      {ymd(2023, 12, 31), 1, ymd(2024, 1, 1)},
      {ymd(2024, 3, 1), -1, ymd(2024, 2, 29)},
      {ymd(2024, 1, 1), 366, ymd(2025, 1, 1)},
      {ymd(9999, 12, 31), 1, date()},
      {ymd(1, 1, 1), -1, date()},
      {ymd(2024, 1, 1), int64_t{1} << 40, date()},
      {date(), 5, date()},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.from.to_string() + " + " + std::to_string(r.days));
    EXPECT_EQ(r.from.plus_days(r.days), r.to);
  }
  // 29 February 2024 lies between the two days, hence 366 and not 365.
  EXPECT_EQ(ymd(2024, 3, 1).minus(ymd(2023, 3, 1)), 366);

  // A 29 February moved into a common year becomes the 28th and does not spill over into March.
  EXPECT_EQ(ymd(2024, 2, 29).with_year(2023), ymd(2023, 2, 28));
  EXPECT_EQ(ymd(2024, 2, 29).with_year(2028), ymd(2028, 2, 29));
  EXPECT_EQ(ymd(2024, 3, 15).with_year(2023), ymd(2023, 3, 15));
  EXPECT_EQ(ymd(2024, 3, 15).with_year(0), date());
  EXPECT_EQ(date().with_year(2024), date());
}

TEST(date, orders_days_with_empty_first) {
  EXPECT_LT(date(), ymd(1, 1, 1));
  EXPECT_LT(ymd(2023, 12, 31), ymd(2024, 1, 1));
  // value() throws on nullopt, so this also shows that blank text is accepted and not refused.
  EXPECT_EQ(date(), date::from_dtos("        ").value());
}

TEST(time_of_day, writes_hours_minutes_seconds) {
  EXPECT_EQ((time_of_day{9, 5, 3, 0}).to_string(), "09:05:03");
  // The fourth field is dropped, not rounded: 999 does not carry the time over to midnight.
  EXPECT_EQ((time_of_day{23, 59, 59, 999}).to_string(), "23:59:59");
  // A default time is midnight and prints as such, unlike a default date, which prints as nothing.
  EXPECT_EQ((time_of_day{}).to_string(), "00:00:00");
}

}  // namespace
}  // namespace platform
