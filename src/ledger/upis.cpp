/*
 * Reads typed text into numbers, dates and amounts, and shows amounts as text again. Bad input
 * comes back as invalid_input together with the text, never as a partly read value. iznos_upisa
 * checks the grouping of thousands while the points are still there, then drops them and lets
 * decimal::parse read the rest.
 */
#include "ledger/upis.h"

#include <algorithm>

#include "app/texts.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

result<int64_t> broj_upisa(std::string_view text) {
  const std::string t = platform::trimmed(text, platform::spaces_and_tabs);
  if (t.empty()) return int64_t{0};
  const status wrong(error_kind::invalid_input, "Upisani broj nije ispravan.", t);
  size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  // A sign alone is refused. Eighteen digits are the most that fit int64_t whatever they are;
  // zeros in front count towards them.
  if (i == t.size() || t.size() - i > 18) return wrong;
  if (!std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.end(),
                   [](char c) { return c >= '0' && c <= '9'; }))
    return wrong;
  auto d = decimal::parse(t);
  if (!d) return wrong;
  auto n = d->to_int64();
  if (!n) return wrong;
  return *n;
}

result<platform::date> datum_upisa(std::string_view text) {
  auto d = platform::date::parse(text);
  if (!d)
    return status(error_kind::invalid_input, "Upisani datum nije ispravan.", std::string(text));
  return *d;
}

result<decimal> iznos_upisa(std::string_view text, int decimals) {
  std::string t = platform::trimmed(text, platform::spaces_and_tabs);
  if (t.empty()) return decimal();
  const status wrong(error_kind::invalid_input, "Upisani iznos nije ispravan.", t);
  const bool comma = t.find(',') != std::string::npos;
  const size_t points = static_cast<size_t>(std::count(t.begin(), t.end(), '.'));
  // A single point without a comma skips this block, so "1.000" is one with three decimals, not a
  // thousand.
  if (comma || points > 1) {
    // Points group thousands: every group after the first has three digits.
    const size_t end = comma ? t.find(',') : t.size();
    if (t.find(',', end + 1) != std::string::npos) return wrong;
    size_t last = std::string::npos;
    for (size_t p = t.find('.'); p < end; p = t.find('.', p + 1)) {
      // Neighbouring points lie 4 apart: the point and three digits. In "1.000.000,50" they stand
      // at 1 and 5 and the comma at 9, so both distances fit.
      if (last != std::string::npos && p - last != 4) return wrong;
      if (last == std::string::npos &&
          (p == 0 || !std::isdigit(static_cast<unsigned char>(t[p - 1]))))
        return wrong;
      last = p;
    }
    if (last != std::string::npos && end - last != 4) return wrong;
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
  }
  auto d = decimal::parse(t);
  if (!d || d->overflowed()) return wrong;
  // Surplus decimals are refused instead of rounded away, unless they are zeros: with two allowed,
  // "1,005" fails and "1,500" passes.
  if (d->rounded(decimals) != *d) return wrong;
  return d->rounded(decimals);
}

std::string tekst_iznosa(const decimal& v) { return v.is_zero() ? std::string() : app::zarez(v); }

}  // namespace ledger
