/*
 * Builds one year's public holidays once, in the constructor; both searches then step day by day,
 * testing each date against that set and the weekday.
 */
#include "demodata_calendar.h"

namespace demodata {

using platform::date;

kalendar::kalendar(int year) : year_(year) {
  const int fixed[][2] = {{1, 1},  {1, 6},  {5, 1},   {5, 30},  {6, 22}, {8, 5},
                          {8, 15}, {11, 1}, {11, 18}, {12, 25}, {12, 26}};
  for (auto [m, d] : fixed) holidays_.insert(*date::from_ymd(year, m, d));
  // Easter Monday and Corpus Christi move with Easter (Gregorian computus).
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4, f = (b + 8) / 25,
            g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4,
            l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451,
            month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  const date easter = *date::from_ymd(year, month, day);
  holidays_.insert(easter.plus_days(1));
  // Easter on 31 March 2024 gives 30 May, already a fixed holiday; the set keeps it once.
  holidays_.insert(easter.plus_days(60));
}

// Holidays are known for `year_` only, so a date outside it comes back empty at once.
date kalendar::radni_od(date d) const {
  while (d.year() == year_ && !radni(d)) d = d.plus_days(1);
  return d.year() == year_ ? d : date();
}

date kalendar::zadnji_radni(int month) const {
  // For May 2026 this starts on Sunday the 31st and ends on Friday the 29th.
  date d = *date::from_ymd(year_, month, date::days_in_month(year_, month));
  while (!radni(d)) d = d.plus_days(-1);
  return d;
}

}  // namespace demodata
