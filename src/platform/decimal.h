// Exact decimal numbers for money, quantities, rates and order keys.
//
// A value is an integer count of units of 10^-scale, held in 128 bits, so
// every amount a dBase N field can hold (at most 20 characters) is exact and
// sums of millions of postings stay exact. There is no binary floating point
// anywhere in the arithmetic: rounding happens only where a caller asks for
// it, half away from zero, at the places the caller names.
//
// Values compare by what they are worth: 1.5 == 1.50.
//
// Overflow. 128 bits hold about 38 digits, so only absurd values (a product
// of two 20-digit fields, say) can fail to fit. Where an exact result still
// fits once trailing zero decimals are dropped, that is done (the value is
// unchanged). Otherwise the operation yields the overflow value instead of a
// wrong number: overflowed() is true, sign() keeps the direction where it is
// known, is_zero() is false, == is false against everything (itself too, like
// a NaN), ordering puts it beyond every number on its side, further arithmetic
// keeps it, to_field() refuses it, divide() fails on it, to_int64() gives
// nothing, and the texts show "***". Nothing that parses text makes one.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

class decimal {
 public:
  // Most digits after the point a value keeps; a product that would need
  // more is rounded to this many.
  static constexpr int max_scale = 18;

  constexpr decimal() = default;
  // An integer.
  constexpr decimal(int64_t whole) : units_(whole), scale_(0) {}
  // units * 10^-scale: from_units(12345, 2) is 123.45. scale is 0..max_scale;
  // a larger scale is rounded to max_scale, a negative one multiplies.
  static decimal from_units(__int128 units, int scale) {
    // A scale in range is kept as it is, here where the sums of a report
    // turn into figures, a row at a time; the most negative value, which has
    // no positive twin, and the other scales are dealt with apart.
    if (scale >= 0 && scale <= max_scale && units != lowest_units) {
      decimal d;
      d.units_ = units;
      d.scale_ = scale;
      return d;
    }
    return from_other_units(units, scale);
  }

  // Parses a number as a user types it or a table stores it: optional blanks
  // around it, an optional sign, digits with a point or a comma before the
  // decimals ("1234.5", "-0,05", ".5", "7."). No thousands separators, no
  // exponent. Empty or all-blank text is not a number (invalid_input); callers
  // that treat blanks as zero say so (see parse_field). The value keeps the
  // decimals as written ("1.50" has scale 2); zeros beyond max_scale decimals
  // are dropped, other digits there and more than 38 digits are refused.
  static result<decimal> parse(std::string_view text);

  // Parses the bytes of a dBase N or F field: blanks alone are zero, a field
  // filled with '*' (the overflow mark of dBase programs) is damaged data.
  // Returns nothing for text that is not a number. NUL bytes count as blanks
  // (some writers pad with them). Allocates nothing and ignores the locale:
  // table scans call it for every record.
  static std::optional<decimal> parse_field(std::string_view field);

  // For the overflow value: units() is its sign, scale() is -1.
  __int128 units() const { return units_; }
  int scale() const { return scale_; }

  bool overflowed() const { return scale_ < 0; }
  bool is_zero() const { return units_ == 0 && scale_ >= 0; }
  // -1, 0 or 1.
  int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }

  // This value at `places` decimals (0..max_scale), half away from zero:
  // 0.205 -> 0.21, -0.005 -> -0.01. With more places than it has, the value is
  // only given more trailing zeros. Places outside 0..max_scale are taken as
  // the nearest end of that range (here and in every call with `places`).
  decimal rounded(int places) const;
  // Cut to `places` decimals towards zero.
  decimal truncated(int places) const;
  // The same value with trailing zero decimals removed (1.500 -> 1.5).
  decimal normalized() const;

  decimal operator-() const;
  friend decimal operator+(const decimal& a, const decimal& b);
  friend decimal operator-(const decimal& a, const decimal& b);
  // Exact product; its scale is the sum of the two, capped at max_scale
  // (rounded half away from zero beyond it).
  friend decimal operator*(const decimal& a, const decimal& b);
  decimal& operator+=(const decimal& b) { return *this = *this + b; }
  decimal& operator-=(const decimal& b) { return *this = *this - b; }
  decimal& operator*=(const decimal& b) { return *this = *this * b; }

  // a / b rounded half away from zero at `places` decimals; invalid_input
  // when b is zero, when either is the overflow value or when the quotient
  // does not fit. 100.00 / 3 at 2 places is 33.33.
  static result<decimal> divide(const decimal& a, const decimal& b, int places);

  friend bool operator==(const decimal& a, const decimal& b);
  friend std::strong_ordering operator<=>(const decimal& a, const decimal& b);

  // Plain text with a point: "-1234.5", "0.00". With places >= 0 the value is
  // first rounded to that many places and written with exactly that many.
  std::string to_string(int places = -1) const;

  // Text in a chosen form: `decimal_mark` before the decimals and, when
  // `thousands` is not 0, that character between groups of three digits
  // ("1.234.567,89"). Rounds to `places` first.
  std::string format(int places, char decimal_mark, char thousands) const;
  // The same into `out`, which has room for format_room bytes (for pages
  // that write a million amounts); returns the length.
  static constexpr size_t format_room = 96;
  size_t format_to(char* out, int places, char decimal_mark, char thousands) const;

  // The value as a dBase N field of `width` characters with `decimals`
  // places: rounded, right-aligned, blank-padded. invalid_input when it does
  // not fit the width. As dBase does, a value between -1 and 1 drops its
  // leading zero (".50") when that alone makes it fit.
  result<std::string> to_field(int width, int decimals) const;

  // The whole part when the value is whole and fits, else nothing.
  std::optional<int64_t> to_int64() const;
  // Nearest double, for the few outside formats that store binary floats
  // (FoxPro B fields). Never use it for arithmetic. The overflow value gives
  // an infinity of its sign (NaN when the sign is unknown).
  double to_double() const;
  // The exact value of a double (not its shortest text), rounded half away
  // from zero at `places`. NaN, infinities and values too large give the
  // overflow value. Read a stored double at the decimals it was written with
  // and round after: 2.675 is held as 2.67499..., so from_double(2.675, 2)
  // is 2.67 while from_double(2.675, 3).rounded(2) is 2.68.
  static decimal from_double(double v, int places);

 private:
  friend struct decimal_ops;

  static constexpr __int128 lowest_units =
      static_cast<__int128>(static_cast<unsigned __int128>(1) << 127);
  static decimal from_other_units(__int128 units, int scale);

  __int128 units_ = 0;
  int scale_ = 0;
};

// The whole part of `d` (towards zero): a number setting or field read as a
// count, a year or a choice; `otherwise` when it does not fit in 64 bits.
int64_t whole_part(const decimal& d, int64_t otherwise = 0);

// The whole part of `d` when it lies strictly between -1000 and 1000, as
// the prints read the choices their settings hold; `otherwise` beyond.
int small_whole(const decimal& d, int otherwise);

}  // namespace platform
