// Calendar dates and times of day.
//
// A `date` is a day of the proleptic Gregorian calendar or empty (a blank
// dBase D field). Dates are held as a day number, so comparisons and day
// arithmetic are cheap. Text forms: "YYYYMMDD" as dBase stores dates, and
// the Croatian form "dd.mm.yyyy" that the user types and reads.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class date {
 public:
  // Empty date.
  constexpr date() = default;

  // A valid day, or nothing for 31.2. and the like. Years 1..9999.
  static std::optional<date> from_ymd(int year, int month, int day);
  // "YYYYMMDD"; blanks alone (or empty text) give an empty date, anything else
  // that is not a valid day gives nothing.
  static std::optional<date> from_dtos(std::string_view text);
  // Julian day number as FoxPro stores it in T fields (1 January 4713 BC is 0;
  // 1 January 2000 is 2451545). 0 is the empty date.
  static std::optional<date> from_julian(int64_t jd);
  // "d.m.yyyy", "dd.mm.yy", "dd.mm.yyyy." and without points "ddmmyyyy" and
  // "ddmmyy" as typed; a two-digit year below `rollover` is 20yy, from it on
  // 19yy (the program's rollover is 60). Blanks around the text and around
  // each number are ignored (an input mask leaves them); blank text or the
  // bare mask ("  .  .    ") is an empty date. Anything else gives nothing.
  static std::optional<date> parse(std::string_view text, int rollover = 60);

  bool empty() const { return days_ == 0; }
  // 0 for an empty date.
  int year() const;
  int month() const;
  int day() const;
  // ISO day of the week: 1 Monday .. 7 Sunday. Empty dates give 0.
  int weekday() const;

  // "YYYYMMDD", or eight blanks for an empty date.
  std::string dtos() const;
  // "dd.mm.yyyy", or empty text for an empty date.
  std::string to_string() const;
  int64_t julian() const;

  // Shifted by a number of days (an empty date stays empty). A day before
  // year 1 or after 9999 does not exist here: the result is then empty, which
  // a check that needs a date refuses, where a clamped date would pass.
  date plus_days(int64_t n) const;
  // Whole days from b to this; both must be non-empty.
  int64_t minus(const date& b) const { return days_ - b.days_; }
  // The same day in another year; 29 February becomes 28 February where the
  // year has none. Empty for an empty date or a year outside 1..9999.
  date with_year(int year) const;
  static bool leap(int year);
  // 0 for a month outside 1..12.
  static int days_in_month(int year, int month);

  friend bool operator==(const date&, const date&) = default;
  friend std::strong_ordering operator<=>(const date&, const date&) = default;

 private:
  // Days since 31 December of year 0 (so 1 January of year 1 is 1); 0 is empty.
  int32_t days_ = 0;
};

// Time of day to the millisecond.
struct time_of_day {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  // "hh:mm:ss"
  std::string to_string() const;
  friend bool operator==(const time_of_day&, const time_of_day&) = default;
};

struct date_time {
  date day;
  time_of_day time;
  friend bool operator==(const date_time&, const date_time&) = default;
};

}  // namespace platform
