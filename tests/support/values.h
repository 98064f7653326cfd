// Values as the tests write them: an amount from its text with a decimal
// point ("1250.00"), a date from its year, month and day. Only for texts
// and dates that are valid.
#pragma once

#include "platform/date.h"
#include "platform/decimal.h"

namespace testing_support {

inline platform::decimal amount(const char* text) { return *platform::decimal::parse(text); }
inline platform::date day(int y, int m, int d) { return *platform::date::from_ymd(y, m, d); }

}  // namespace testing_support
