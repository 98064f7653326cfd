/*
 * Keeps a calendar date as one day number, 1 for 1 January of year 1, and converts it to and from
 * year, month and day, stored text, typed text and Julian day numbers. The readers end in
 * from_ymd() or a range check, so a date they fill lies in the years 1 to 9999. They return
 * nullopt for bad input but an empty date for blank input or Julian day 0. Arithmetic works on the
 * day number, and the parts are worked out again whenever they are asked for.
 */
#include "platform/date.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace platform {

namespace {

// Days since 31 December of year 0 for a valid civil date. The calendar is
// counted in 400-year eras starting 1 March, so that the leap day falls at
// the end of a counted year.
constexpr int64_t days_from_civil(int64_t y, int m, int d) {
  // January and February belong to the counted year that began the March before.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Months count from March as 0, and (153 * month + 2) / 5 is the number of days before each: 0,
  // 31, 61 and so on.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days. 1 January of year 1 is day 306 of its era, so taking off 305 makes it
  // day 1.
  return era * 146097 + doe - 305;
}

constexpr int64_t last_day = days_from_civil(9999, 12, 31);
// Julian day number minus our day number: 1 January 2000 is JD 2451545.
constexpr int64_t julian_offset = 2451545 - days_from_civil(2000, 1, 1);

struct civil {
  int year, month, day;
};

// The inverse of days_from_civil(), undoing its steps in reverse order.
civil civil_from_days(int64_t z) {
  z += 305;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters only on the era's final
  // day, a 29 February, which would otherwise fall into year 400 of an era that ends at 399.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A run of 1..4 digits after optional blanks (masked input leaves blanks in
// the places not typed); -1 when there is none.
int read_part(std::string_view& s, int& digits) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  int v = 0;
  digits = 0;
  // Stops after five digits, so v stays small; parse() refuses a count of five. Leading zeros
  // count as digits.
  while (!s.empty() && is_digit(s.front()) && digits < 5) {
    v = v * 10 + (s.front() - '0');
    ++digits;
    s.remove_prefix(1);
  }
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return digits == 0 ? -1 : v;
}

}  // namespace

std::optional<date> date::from_ymd(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > days_in_month(year, month))
    return std::nullopt;
  date d;
  d.days_ = static_cast<int32_t>(days_from_civil(year, month, day));
  return d;
}

// Blank text of any length is an empty date. Anything else must be exactly eight digits, without
// padding: "20240229" splits into 2024, 2 and 29.
std::optional<date> date::from_dtos(std::string_view text) {
  if (trim(text, spaces_and_tabs).empty()) return date();
  if (text.size() != 8) return std::nullopt;
  int v[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t pos = 0;
  for (int part = 0; part < 3; ++part) {
    for (int i = 0; i < widths[part]; ++i, ++pos) {
      if (!is_digit(text[pos])) return std::nullopt;
      v[part] = v[part] * 10 + (text[pos] - '0');
    }
  }
  return from_ymd(v[0], v[1], v[2]);
}

std::optional<date> date::from_julian(int64_t jd) {
  if (jd == 0) return date();
  int64_t days = jd - julian_offset;
  // Accepts Julian days 1721426 to 5373484, the first and last day of the range.
  if (days < 1 || days > last_day) return std::nullopt;
  date d;
  d.days_ = static_cast<int32_t>(days);
  return d;
}

std::optional<date> date::parse(std::string_view text, int rollover) {
  text = trim(text, spaces_and_tabs);
  // The bare input mask ("  .  .    ") is a cleared date.
  if (text.find_first_not_of(" \t.") == std::string_view::npos) return date();
  // Typed without points: "ddmmyyyy" or "ddmmyy".
  if ((text.size() == 8 || text.size() == 6) &&
      std::all_of(text.begin(), text.end(), [](char c) { return is_digit(c); })) {
    auto two = [&](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    // The day comes first here, unlike in from_dtos(): "01022024" is 1 February 2024.
    int year = text.size() == 8 ? two(4) * 100 + two(6) : two(4);
    // With a rollover of 50, year 49 becomes 2049 and year 50 becomes 1950.
    if (text.size() == 6) year += year < rollover ? 2000 : 1900;
    return from_ymd(year, two(2), two(0));
  }
  int digits;
  int day = read_part(text, digits);
  if (day < 0 || digits > 2 || text.empty() || text.front() != '.') return std::nullopt;
  text.remove_prefix(1);
  int month = read_part(text, digits);
  if (month < 0 || digits > 2 || text.empty() || text.front() != '.') return std::nullopt;
  text.remove_prefix(1);
  int year = read_part(text, digits);
  if (year < 0 || (digits != 2 && digits != 4)) return std::nullopt;
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  if (!trim(text, spaces_and_tabs).empty()) return std::nullopt;
  // Decided by the digits typed, not by the value: "1.1.0099" stays in year 99, while "1.1.99"
  // gets a century.
  if (digits == 2) year += year < rollover ? 2000 : 1900;
  return from_ymd(year, month, day);
}

int date::year() const { return empty() ? 0 : civil_from_days(days_).year; }
int date::month() const { return empty() ? 0 : civil_from_days(days_).month; }
int date::day() const { return empty() ? 0 : civil_from_days(days_).day; }

// Monday is 1 and Sunday 7; 0 means an empty date. 1 January 2000 is day 730120, and 730119 % 7 +
// 1 gives 6, a Saturday.
int date::weekday() const {
  // 1 January of year 1 was a Monday.
  return empty() ? 0 : static_cast<int>((days_ - 1) % 7) + 1;
}

// Eight blanks for an empty date, which from_dtos() reads back as empty.
std::string date::dtos() const {
  if (empty()) return std::string(8, ' ');
  civil c = civil_from_days(days_);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", c.year, c.month, c.day);
  return buf;
}

std::string date::to_string() const {
  if (empty()) return {};
  civil c = civil_from_days(days_);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", c.day, c.month, c.year);
  return buf;
}

int64_t date::julian() const { return empty() ? 0 : days_ + julian_offset; }

date date::plus_days(int64_t n) const {
  if (empty()) return {};
  // Beyond the years 1..9999 there is no day to give; an empty date is
  // refused by every check that needs one, a clamped date would not be.
  if (n < -last_day || n > last_day) return {};
  // n was bounded above, so this sum cannot overflow.
  int64_t days = days_ + n;
  if (days < 1 || days > last_day) return {};
  date d;
  d.days_ = static_cast<int32_t>(days);
  return d;
}

date date::with_year(int year) const {
  if (empty() || year < 1 || year > 9999) return {};
  civil c = civil_from_days(days_);
  int day = c.day;
  if (c.month == 2 && day == 29 && !leap(year)) day = 28;
  // The year is in range and 29 February is already adjusted, so from_ymd() always has a value to
  // dereference.
  return *from_ymd(year, c.month, day);
}

bool date::leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int date::days_in_month(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A length of 0 leaves no valid day in such a month, and the return keeps the index below inside
  // the table.
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap(year) ? 29 : days[month - 1];
}

std::string time_of_day::to_string() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

}  // namespace platform
