#include "platform/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

constexpr i128 i128_max = static_cast<i128>(~static_cast<u128>(0) >> 1);
constexpr i128 i128_min = -i128_max - 1;

constexpr std::array<u128, 39> make_pow10() {
  std::array<u128, 39> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}
constexpr std::array<u128, 39> pow10 = make_pow10();

// 38 digits always fit: 10^38 - 1 < 2^127 - 1.
constexpr int max_digits = 38;

int clamp_places(int places) {
  return places < 0 ? 0 : (places > decimal::max_scale ? decimal::max_scale : places);
}

u128 magnitude(i128 v) { return v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v); }

// |u| / p rounded half away from zero, with the sign of u.
i128 div_round(i128 u, u128 p) {
  u128 m = magnitude(u);
  u128 q = m / p, r = m % p;
  if (r >= p - r) ++q;
  return u < 0 ? -static_cast<i128>(q) : static_cast<i128>(q);
}

// An unsigned 256-bit number, just enough of one for the slow paths: exact
// products of two units, and quotients of such products.
struct u256 {
  u128 hi = 0, lo = 0;

  static u256 of(u128 v) { return {0, v}; }
  bool fits_i128() const { return hi == 0 && lo <= static_cast<u128>(i128_max); }
  bool is_zero() const { return hi == 0 && lo == 0; }
  friend bool operator==(const u256&, const u256&) = default;
  friend std::strong_ordering operator<=>(const u256& a, const u256& b) {
    if (a.hi != b.hi)
      return a.hi < b.hi ? std::strong_ordering::less : std::strong_ordering::greater;
    if (a.lo != b.lo)
      return a.lo < b.lo ? std::strong_ordering::less : std::strong_ordering::greater;
    return std::strong_ordering::equal;
  }
  bool bit(int i) const { return i >= 128 ? (hi >> (i - 128)) & 1 : (lo >> i) & 1; }
  void set_bit(int i) {
    if (i >= 128)
      hi |= static_cast<u128>(1) << (i - 128);
    else
      lo |= static_cast<u128>(1) << i;
  }
  int bit_length() const {
    auto len = [](u128 v) {
      uint64_t h = static_cast<uint64_t>(v >> 64);
      if (h) return 128 - __builtin_clzll(h);
      uint64_t l = static_cast<uint64_t>(v);
      return l ? 64 - __builtin_clzll(l) : 0;
    };
    return hi ? 128 + len(hi) : len(lo);
  }
  u256 shl1() const { return {(hi << 1) | (lo >> 127), lo << 1}; }
  u256 operator+(const u256& b) const {
    u256 r{hi + b.hi, lo + b.lo};
    if (r.lo < lo) ++r.hi;
    return r;
  }
  u256 operator-(const u256& b) const {
    u256 r{hi - b.hi, lo - b.lo};
    if (lo < b.lo) --r.hi;
    return r;
  }
};

u256 mul(u128 a, u128 b) {
  uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
  uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
  u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1;
  u128 p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
  u128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
  return {p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64), (mid << 64) | static_cast<uint64_t>(p00)};
}

// Binary long division; only the slow paths come here.
void divmod(const u256& n, const u256& d, u256& q, u256& r) {
  q = {};
  r = {};
  for (int i = n.bit_length() - 1; i >= 0; --i) {
    r = r.shl1();
    if (n.bit(i)) r.lo |= 1;
    if (r >= d) {
      r = r - d;
      q.set_bit(i);
    }
  }
}

// n / d rounded half away from zero (n and d are magnitudes).
u256 div_round(const u256& n, const u256& d) {
  u256 q, r;
  divmod(n, d, q, r);
  if (r >= d - r) q = q + u256::of(1);
  return q;
}

u256 div_small(const u256& n, uint64_t d, uint64_t& rem) {
  u128 parts[4] = {n.hi >> 64, static_cast<uint64_t>(n.hi), n.lo >> 64,
                   static_cast<uint64_t>(n.lo)};
  u128 r = 0;
  for (auto& p : parts) {
    u128 cur = (r << 64) | p;
    p = cur / d;
    r = cur % d;
  }
  rem = static_cast<uint64_t>(r);
  return {(parts[0] << 64) | parts[1], (parts[2] << 64) | parts[3]};
}

enum class parse_fault { none, empty, bad, too_many_digits, too_many_decimals };

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// The one number reader behind parse and parse_field. Counting significant
// digits up front keeps the accumulation free of overflow checks.
parse_fault read_number(const char* p, const char* end, i128& units, int& scale) {
  while (p < end && is_blank(*p)) ++p;
  while (end > p && is_blank(end[-1])) --end;
  if (p == end) return parse_fault::empty;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  {
    // Table fields hold at most 20 characters, so nearly every number has
    // 18 digits or fewer and fits a 64-bit count as written.
    const char* q = p;
    uint64_t small = 0;
    int whole = 0, fraction = 0;
    for (; q < end && static_cast<unsigned>(*q - '0') < 10; ++q, ++whole)
      small = small * 10 + static_cast<unsigned>(*q - '0');
    if (q < end && (*q == '.' || *q == ',')) {
      for (++q; q < end && static_cast<unsigned>(*q - '0') < 10; ++q, ++fraction)
        small = small * 10 + static_cast<unsigned>(*q - '0');
    }
    if (q == end && whole + fraction > 0 && whole + fraction <= 18) {
      units = negative ? -static_cast<i128>(small) : static_cast<i128>(small);
      scale = fraction;
      return parse_fault::none;
    }
  }
  u128 acc = 0;
  int digits = 0, significant = 0, decimals = 0, pending_zeros = 0;
  for (; p < end && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits) {
    if (acc == 0 && *p == '0') continue;
    if (++significant > max_digits) return parse_fault::too_many_digits;
    acc = acc * 10 + static_cast<unsigned>(*p - '0');
  }
  if (p < end && (*p == '.' || *p == ',')) {
    ++p;
    // Zeros are held back until a later digit shows they are not trailing,
    // so "1.50000000000000000000000" still reads.
    for (; p < end && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits) {
      if (*p == '0') {
        ++pending_zeros;
        continue;
      }
      decimals += pending_zeros + 1;
      if (decimals > decimal::max_scale) return parse_fault::too_many_decimals;
      if (acc != 0) significant += pending_zeros;
      if (++significant > max_digits) return parse_fault::too_many_digits;
      acc = acc * pow10[pending_zeros + 1] + static_cast<unsigned>(*p - '0');
      pending_zeros = 0;
    }
  }
  if (p != end || digits == 0) return parse_fault::bad;
  int kept =
      pending_zeros < decimal::max_scale - decimals ? pending_zeros : decimal::max_scale - decimals;
  if (acc != 0) {
    if (significant + kept > max_digits) kept = max_digits - significant;
    acc *= pow10[kept];
  }
  units = negative ? -static_cast<i128>(acc) : static_cast<i128>(acc);
  scale = decimals + kept;
  return parse_fault::none;
}

// Digits of a magnitude, written backwards from `end`; returns the start.
char* write_digits(u128 m, char* end) {
  // Most amounts fit 64 bits, whose division by ten is a multiplication.
  while (m > UINT64_MAX) {
    *--end = static_cast<char>('0' + static_cast<int>(m % 10));
    m /= 10;
  }
  // Two digits a step, from a table of the hundred pairs.
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  uint64_t small = static_cast<uint64_t>(m);
  while (small >= 100) {
    const size_t two = static_cast<size_t>(small % 100) * 2;
    small /= 100;
    end -= 2;
    end[0] = pairs[two];
    end[1] = pairs[two + 1];
  }
  if (small >= 10) {
    end -= 2;
    end[0] = pairs[small * 2];
    end[1] = pairs[small * 2 + 1];
  } else {
    *--end = static_cast<char>('0' + small);
  }
  return end;
}

constexpr const char* overflow_text = "***";

}  // namespace

// Internals that need the representation; kept out of the header.
struct decimal_ops {
  static decimal make(i128 units, int scale) {
    decimal d;
    // The most negative value has no positive twin; excluding it keeps
    // negation and magnitudes safe everywhere else.
    if (units == i128_min) return overflow(-1);
    d.units_ = units;
    d.scale_ = scale;
    return d;
  }
  static decimal overflow(int sign) {
    decimal d;
    d.units_ = sign;
    d.scale_ = -1;
    return d;
  }
  // A magnitude at a scale, made to fit when its trailing zero decimals allow.
  static decimal fit(u256 m, int scale, int sign) {
    while (!m.fits_i128() && scale > 0) {
      uint64_t rem;
      u256 q = div_small(m, 10, rem);
      if (rem != 0) break;
      m = q;
      --scale;
    }
    if (!m.fits_i128()) return overflow(sign);
    i128 v = static_cast<i128>(m.lo);
    return make(sign < 0 ? -v : v, scale);
  }
  // Magnitude of a finite value scaled up by 10^k (k <= 36).
  static u256 scaled(const decimal& d, int k) { return mul(magnitude(d.units_), pow10[k]); }

  static decimal add_slow(const decimal& a, const decimal& b) {
    int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    u256 ma = scaled(a, s - a.scale_), mb = scaled(b, s - b.scale_);
    if ((a.units_ < 0) == (b.units_ < 0)) return fit(ma + mb, s, a.units_ < 0 ? -1 : 1);
    if (ma >= mb) return fit(ma - mb, s, a.units_ < 0 ? -1 : 1);
    return fit(mb - ma, s, b.units_ < 0 ? -1 : 1);
  }

  static decimal add(const decimal& a, const decimal& b) {
    if (a.overflowed() || b.overflowed()) {
      if (!b.overflowed()) return a;
      if (!a.overflowed()) return b;
      return overflow(a.units_ == b.units_ ? static_cast<int>(a.units_) : 0);
    }
    i128 r;
    if (a.scale_ == b.scale_ && !__builtin_add_overflow(a.units_, b.units_, &r))
      return make(r, a.scale_);
    if (a.scale_ < b.scale_) {
      i128 up;
      if (!__builtin_mul_overflow(a.units_, static_cast<i128>(pow10[b.scale_ - a.scale_]), &up) &&
          !__builtin_add_overflow(up, b.units_, &r))
        return make(r, b.scale_);
    } else if (a.scale_ > b.scale_) {
      i128 up;
      if (!__builtin_mul_overflow(b.units_, static_cast<i128>(pow10[a.scale_ - b.scale_]), &up) &&
          !__builtin_add_overflow(a.units_, up, &r))
        return make(r, a.scale_);
    }
    return add_slow(a, b);
  }

  // -1, 0, 1 for finite values; the overflow values rank beyond them.
  static int rank(const decimal& d) {
    if (!d.overflowed()) return 0;
    return d.units_ < 0 ? -1 : (d.units_ > 0 ? 1 : 2);
  }

  static std::strong_ordering compare(const decimal& a, const decimal& b) {
    int ra = rank(a), rb = rank(b);
    if (ra != 0 || rb != 0) return ra <=> rb;
    if (a.scale_ == b.scale_) return a.units_ <=> b.units_;
    i128 up;
    if (a.scale_ < b.scale_) {
      if (!__builtin_mul_overflow(a.units_, static_cast<i128>(pow10[b.scale_ - a.scale_]), &up))
        return up <=> b.units_;
    } else if (!__builtin_mul_overflow(b.units_, static_cast<i128>(pow10[a.scale_ - b.scale_]),
                                       &up)) {
      return a.units_ <=> up;
    }
    int sa = a.sign(), sb = b.sign();
    if (sa != sb) return sa <=> sb;
    int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    auto c = scaled(a, s - a.scale_) <=> scaled(b, s - b.scale_);
    return sa < 0 ? 0 <=> c : c;
  }

  // Rounds (or cuts) a finite value to fewer places.
  static decimal reduce(const decimal& d, int places, bool round) {
    u128 p = pow10[d.scale_ - places];
    i128 q = round ? div_round(d.units_, p) : d.units_ / static_cast<i128>(p);
    return make(q, places);
  }

  static decimal change_places(const decimal& d, int places, bool round) {
    if (d.overflowed()) return d;
    places = clamp_places(places);
    if (places < d.scale_) return reduce(d, places, round);
    if (places == d.scale_) return d;
    i128 up;
    if (__builtin_mul_overflow(d.units_, static_cast<i128>(pow10[places - d.scale_]), &up))
      return d;  // already exact at these places; only the zeros do not fit
    return make(up, places);
  }

  // Sign and digits with the point, no grouping: the core of every text.
  static size_t plain(const decimal& d, char* buf, char mark, char thousands) {
    char digits[48];
    char* end = digits + sizeof digits;
    char* start = write_digits(magnitude(d.units_), end);
    while (end - start < d.scale_ + 1) *--start = '0';
    size_t whole = static_cast<size_t>(end - start) - static_cast<size_t>(d.scale_);
    size_t n = 0;
    if (d.units_ < 0) buf[n++] = '-';
    if (thousands == 0) {
      std::memcpy(buf + n, start, whole);
      n += whole;
    } else {
      for (size_t i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0) buf[n++] = thousands;
        buf[n++] = start[i];
      }
    }
    if (d.scale_ > 0) {
      buf[n++] = mark;
      std::memcpy(buf + n, start + whole, static_cast<size_t>(d.scale_));
      n += static_cast<size_t>(d.scale_);
    }
    return n;
  }
};

decimal decimal::from_other_units(__int128 units, int scale) {
  if (scale < 0) {
    if (units == 0) return {};
    i128 up;
    if (-scale > max_digits || __builtin_mul_overflow(units, static_cast<i128>(pow10[-scale]), &up))
      return decimal_ops::overflow(units < 0 ? -1 : 1);
    return decimal_ops::make(up, 0);
  }
  if (scale > max_scale) {
    if (units == i128_min) return decimal_ops::overflow(-1);
    int drop = scale - max_scale;
    if (drop > max_digits) return decimal_ops::make(0, max_scale);
    return decimal_ops::make(div_round(units, pow10[drop]), max_scale);
  }
  return decimal_ops::make(units, scale);
}

result<decimal> decimal::parse(std::string_view text) {
  i128 units;
  int scale;
  switch (read_number(text.data(), text.data() + text.size(), units, scale)) {
    case parse_fault::none:
      return decimal_ops::make(units, scale);
    case parse_fault::empty:
      return status(error_kind::invalid_input, "Broj nije upisan.");
    case parse_fault::too_many_digits:
      return status(error_kind::invalid_input,
                    "Broj „" + std::string(text) + "“ ima previše znamenki.");
    case parse_fault::too_many_decimals:
      return status(error_kind::invalid_input, "Broj „" + std::string(text) + "“ ima više od " +
                                                   std::to_string(max_scale) + " decimala.");
    case parse_fault::bad:
      break;
  }
  return status(error_kind::invalid_input, "„" + std::string(text) + "“ nije ispravan broj.");
}

std::optional<decimal> decimal::parse_field(std::string_view field) {
  i128 units;
  int scale;
  switch (read_number(field.data(), field.data() + field.size(), units, scale)) {
    case parse_fault::none:
      return decimal_ops::make(units, scale);
    case parse_fault::empty:
      return decimal();
    default:
      return std::nullopt;
  }
}

decimal decimal::rounded(int places) const {
  return decimal_ops::change_places(*this, places, true);
}

decimal decimal::truncated(int places) const {
  return decimal_ops::change_places(*this, places, false);
}

decimal decimal::normalized() const {
  if (overflowed()) return *this;
  if (units_ == 0) return {};
  decimal d = *this;
  while (d.scale_ > 0 && d.units_ % 10 == 0) {
    d.units_ /= 10;
    --d.scale_;
  }
  return d;
}

decimal decimal::operator-() const {
  decimal d = *this;
  d.units_ = -d.units_;  // never the most negative value, and the overflow sign flips
  return d;
}

decimal operator+(const decimal& a, const decimal& b) { return decimal_ops::add(a, b); }

decimal operator-(const decimal& a, const decimal& b) { return decimal_ops::add(a, -b); }

decimal operator*(const decimal& a, const decimal& b) {
  int sign = a.sign() * b.sign();
  if (a.overflowed() || b.overflowed()) return decimal_ops::overflow(sign);
  int s = a.scale_ + b.scale_;
  __int128 r;
  if (!__builtin_mul_overflow(a.units_, b.units_, &r)) {
    if (s <= decimal::max_scale) return decimal_ops::make(r, s);
    if (r != i128_min)
      return decimal_ops::make(div_round(r, pow10[s - decimal::max_scale]), decimal::max_scale);
  }
  u256 m = mul(magnitude(a.units_), magnitude(b.units_));
  if (s > decimal::max_scale) {
    uint64_t p = static_cast<uint64_t>(pow10[s - decimal::max_scale]), rem;
    m = div_small(m, p, rem);
    if (rem >= p - rem) m = m + u256::of(1);
    s = decimal::max_scale;
  }
  return decimal_ops::fit(m, s, sign);
}

result<decimal> decimal::divide(const decimal& a, const decimal& b, int places) {
  if (a.overflowed() || b.overflowed())
    return status(error_kind::invalid_input, "Broj je prevelik za dijeljenje.", "decimal overflow");
  if (b.is_zero()) return status(error_kind::invalid_input, "Dijeljenje s nulom nije moguće.");
  places = clamp_places(places);
  int e = places + b.scale_ - a.scale_;
  u256 num = decimal_ops::scaled(a, e > 0 ? e : 0);
  u256 den = decimal_ops::scaled(b, e < 0 ? -e : 0);
  decimal q = decimal_ops::fit(div_round(num, den), places, a.sign() * b.sign());
  if (q.overflowed())
    return status(error_kind::invalid_input, "Rezultat dijeljenja je prevelik.",
                  a.to_string() + " / " + b.to_string());
  return q;
}

bool operator==(const decimal& a, const decimal& b) {
  if (a.overflowed() || b.overflowed()) return false;
  if (a.scale_ == b.scale_) return a.units_ == b.units_;
  return decimal_ops::compare(a, b) == 0;
}

std::strong_ordering operator<=>(const decimal& a, const decimal& b) {
  return decimal_ops::compare(a, b);
}

std::string decimal::to_string(int places) const { return format(places, '.', 0); }

std::string decimal::format(int places, char decimal_mark, char thousands) const {
  char buf[format_room];
  return std::string(buf, format_to(buf, places, decimal_mark, thousands));
}

size_t decimal::format_to(char* out, int places, char decimal_mark, char thousands) const {
  constexpr std::string_view overflowed_text = overflow_text;
  if (overflowed()) return overflowed_text.copy(out, overflowed_text.size());
  const decimal& d = places >= 0 ? rounded(places) : *this;
  if (d.overflowed()) return overflowed_text.copy(out, overflowed_text.size());
  return decimal_ops::plain(d, out, decimal_mark, thousands);
}

result<std::string> decimal::to_field(int width, int decimals) const {
  if (width <= 0 || decimals < 0 || decimals > max_scale)
    return status(error_kind::invalid_input, "Neispravna širina ili broj decimala polja.",
                  "width " + std::to_string(width) + ", decimals " + std::to_string(decimals));
  if (overflowed())
    return status(error_kind::invalid_input, "Broj je prevelik za polje.", "decimal overflow");
  std::string text = to_string(decimals);
  if (static_cast<int>(text.size()) > width) {
    size_t zero = text[0] == '-' ? 1 : 0;
    if (decimals > 0 && text.compare(zero, 2, "0.") == 0 &&
        static_cast<int>(text.size()) - 1 <= width)
      text.erase(zero, 1);
  }
  if (static_cast<int>(text.size()) > width)
    return status(error_kind::invalid_input,
                  "Broj " + format(decimals, ',', '.') + " ne stane u polje od " +
                      std::to_string(width) + " znakova.",
                  "N(" + std::to_string(width) + "," + std::to_string(decimals) + ")");
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::optional<int64_t> decimal::to_int64() const {
  if (overflowed()) return std::nullopt;
  i128 whole = units_;
  if (scale_ > 0) {
    i128 p = static_cast<i128>(pow10[scale_]);
    if (units_ % p != 0) return std::nullopt;
    whole = units_ / p;
  }
  if (whole < std::numeric_limits<int64_t>::min() || whole > std::numeric_limits<int64_t>::max())
    return std::nullopt;
  return static_cast<int64_t>(whole);
}

double decimal::to_double() const {
  if (overflowed())
    return units_ == 0 ? std::numeric_limits<double>::quiet_NaN()
                       : (units_ < 0 ? -HUGE_VAL : HUGE_VAL);
  // from_chars reads the exact decimal text correctly rounded and, unlike
  // strtod, without regard to the locale the windows set.
  char buf[96];
  size_t n = decimal_ops::plain(*this, buf, '.', 0);
  double v = 0;
  std::from_chars(buf, buf + n, v);
  return v;
}

decimal decimal::from_double(double v, int places) {
  places = clamp_places(places);
  if (std::isnan(v)) return decimal_ops::overflow(0);
  if (std::isinf(v)) return decimal_ops::overflow(v < 0 ? -1 : 1);
  int sign = std::signbit(v) ? -1 : 1;
  int exp;
  // v = mantissa * 2^exp with an integer mantissa below 2^53.
  double frac = std::frexp(std::fabs(v), &exp);
  u128 mant = static_cast<u128>(std::ldexp(frac, 53));
  exp -= 53;
  if (mant == 0) return decimal_ops::make(0, places);
  if (exp >= 0) {
    if (exp > 127 - 53) return decimal_ops::overflow(sign);
    u256 m = mul(mant << exp, pow10[places]);
    return decimal_ops::fit(m, places, sign);
  }
  // mantissa * 10^places < 2^113: shifting right by -exp with the last bit
  // shifted out deciding the rounding is exact.
  u128 scaled = mant * pow10[places];
  int shift = -exp;
  u128 q;
  if (shift > 120) {
    q = 0;
  } else {
    q = scaled >> shift;
    if ((scaled >> (shift - 1)) & 1) ++q;
  }
  i128 units = static_cast<i128>(q);
  return decimal_ops::make(sign < 0 ? -units : units, places);
}

int64_t whole_part(const decimal& d, int64_t otherwise) {
  return d.truncated(0).to_int64().value_or(otherwise);
}

int small_whole(const decimal& d, int otherwise) {
  auto v = d.truncated(0).to_int64();
  return v && *v > -1000 && *v < 1000 ? static_cast<int>(*v) : otherwise;
}

}  // namespace platform
