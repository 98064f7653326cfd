// Working days of a Croatian year: weekdays that are no public holiday
// (the fixed holidays, Easter Monday and Corpus Christi).
#pragma once

#include <set>

#include "platform/date.h"

namespace demodata {

class kalendar {
 public:
  explicit kalendar(int year);
  bool radni(platform::date d) const { return d.weekday() <= 5 && !holidays_.count(d); }
  // The day itself or the next working day of the year; empty past it.
  platform::date radni_od(platform::date d) const;
  // The last working day of a month of the year.
  platform::date zadnji_radni(int month) const;

 private:
  int year_;
  std::set<platform::date> holidays_;
};

}  // namespace demodata
