/*
 * Compiles the text of an index key or condition into a tree of expr_node and evaluates that tree
 * against records. expression::compile hands the source to `compiler`, which cuts it into tokens,
 * parses them by recursive descent and checks kinds, widths and nesting while it builds nodes;
 * subtrees of constants are replaced by their value through the same evaluators that later read
 * records. Evaluation starts in eval_node or test and goes down the tree through text_of,
 * number_of, day_of and flag_of, one for each kind of value. These share one growing string as
 * result and scratch space, so an evaluator must put its size back before it returns.
 */
#include "platform/dbf/expr.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace platform::dbf {

// Operations of a compiled expression. One enumeration serves all kinds;
// the node's kind says which of the evaluators below handles it.
enum class op : uint8_t {
  field,
  constant,
  // numbers
  neg,
  add,
  sub,
  mul,
  div,
  mod,
  date_diff,
  len,
  at,
  val,
  year,
  month,
  day,
  recno,
  abs,
  int_,
  round,
  // text
  concat,
  // a - b on texts: the trailing blanks of a move behind b, so the length stays that of a + b.
  concat_trim,
  upper,
  lower,
  alltrim,
  rtrim,
  ltrim,
  left,
  right,
  substr,
  padl,
  padr,
  space,
  replicate,
  str,
  dtos,
  dtoc,
  // dates
  date_add,
  date_sub,
  // logical
  eq,
  exact,
  ne,
  lt,
  le,
  gt,
  ge,
  contains,
  not_,
  and_,
  or_,
  empty,
  deleted,
  between,
  inlist,
  isnull,
  // any kind
  iif,
  min,
  max,
};

// One node of the compiled tree, which owns its operands through args. `constant` counts for
// op::constant alone; `field`, `type` and `offset` for op::field; `page` is set by the case and
// trim functions. The evaluators trust the number and kinds of args without checking, so a node
// must come from the compiler, which checks both before it hands a node out.
struct expr_node {
  op code = op::constant;
  value_kind kind = value_kind::logical;
  // Text: the longest result. Numbers: a bound on the length of the value
  // written out (sign, digits, point), like the width of an N field.
  int width = 0;
  int decimals = 0;
  int depth = 1;  // of the tree below, this node included
  int field = -1;
  field_type type = field_type::character;  // of the field
  int offset = 0;                           // of the field in the record
  const codepage* page = nullptr;
  value constant;
  std::vector<std::unique_ptr<expr_node>> args;
};

namespace {

using node_ptr = std::unique_ptr<expr_node>;

// Longest text any expression may yield; beyond it the expression is refused
// rather than let keys grow without bound.
constexpr int max_width = 65535;
// Bound for results whose length is computed only when evaluating (SPACE(n),
// PADL(s, n), STR(x, n) with n not a constant): the widest character field.
constexpr int runtime_width = 254;
// Decimals of a quotient; the values of a division in a key are compared at
// this precision.
constexpr int quotient_places = 8;
constexpr int max_number_width = 40;
// Expressions come from table definitions, so their nesting is bounded before
// the recursion of the parser or the evaluator could run the stack out.
constexpr int max_nesting = 200;  // recursive parser calls open at once
// Needed besides max_nesting because a chain such as a * b * c is parsed in a loop: 600 factors
// keep few parser calls open at once, yet give a tree some 600 levels deep that the evaluators
// would descend recursively.
constexpr int max_depth = 500;    // levels of the compiled tree

// ---------------------------------------------------------------- evaluation
//
// Every evaluator takes a buffer. Text evaluators append their result to it;
// all of them may use the space past its end for intermediate text but leave
// the buffer as they found it apart from their own result. So one buffer per
// evaluation serves the whole tree and, once grown, nothing allocates.

void text_of(const expr_node& n, const record_view& r, std::string& out);
decimal number_of(const expr_node& n, const record_view& r, std::string& buf);
platform::date day_of(const expr_node& n, const record_view& r, std::string& buf);
bool flag_of(const expr_node& n, const record_view& r, std::string& buf);

// The buffer is emptied at each call, so it is fetched once, at the outermost entry (eval_node,
// expression::test), and handed down from there. An evaluator that called this itself would wipe
// the intermediate text of the callers above it.
std::string& scratch() {
  // Per thread, so that two threads may evaluate the same expression.
  thread_local std::string buf;
  buf.clear();
  return buf;
}

// k may be at most 38: 10^38 still fits a signed 128-bit integer, 10^39 does not and would
// overflow. Zero or a negative k gives 1.
__int128 pow10(int k) {
  __int128 v = 1;
  for (int i = 0; i < k; ++i) v *= 10;
  return v;
}

// A decimal made from an infinity with the sign asked for; sign 0 counts as positive.
decimal overflow_value(int sign) {
  return decimal::from_double(
      sign < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity(),
      0);
}

// Whole part towards zero, saturated far beyond any count or length.
int64_t whole_of(const decimal& v) {
  // About 1.1 * 10^12. Callers subtract one from the result or negate it (SUBSTR's start, a date
  // minus days), and with this bound neither can overflow 64 bits.
  constexpr int64_t huge = int64_t{1} << 40;
  if (v.overflowed()) return v.sign() < 0 ? -huge : huge;
  auto i = v.truncated(0).to_int64();
  if (!i) return v.sign() < 0 ? -huge : huge;
  return std::clamp(*i, -huge, huge);
}

int64_t int_of(const expr_node& n, const record_view& r, std::string& buf) {
  return whole_of(number_of(n, r, buf));
}

// A count taken from an expression as a size between 0 and `hi`: -3 gives 0, and 12 with hi 5
// gives 5.
size_t count_in(int64_t v, size_t hi) {
  if (v <= 0) return 0;
  return static_cast<size_t>(std::min<int64_t>(v, static_cast<int64_t>(hi)));
}

// EMPTY() takes tabs and line ends for blank too, while the trim functions remove spaces alone: a
// text holding one tab is empty, yet ALLTRIM leaves it as it is.
bool blank_for_empty(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Text comparison of = and friends: the shorter operand counts as padded
// with blanks, bytes compare unsigned.
int compare_padded(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  bool a_longer = a.size() > n;
  // The common part is equal, so the first byte of the longer rest that is not a blank decides.
  // "ab" equals "ab  " and stands before "abc"; "ab" followed by a tab (9, below 32) stands before
  // "ab", because the missing byte counts as a blank.
  std::string_view rest = a_longer ? a.substr(n) : b.substr(n);
  for (char ch : rest) {
    auto u = static_cast<uint8_t>(ch);
    if (u != ' ') return (u > ' ') == a_longer ? 1 : -1;
  }
  return 0;
}

// Evaluates two text operands into `buf`; the views are valid until `buf`
// changes, the caller restores its size.
std::pair<std::string_view, std::string_view> two_texts(const expr_node& a, const expr_node& b,
                                                        const record_view& r, std::string& buf) {
  // Offsets are kept rather than pointers, since appending the second text may move the buffer.
  // The views are made only after both texts are in place.
  size_t p0 = buf.size();
  text_of(a, r, buf);
  size_t p1 = buf.size();
  text_of(b, r, buf);
  return {std::string_view(buf.data() + p0, p1 - p0),
          std::string_view(buf.data() + p1, buf.size() - p1)};
}

// Three-way comparison of two operands of the same kind.
int compare(const expr_node& a, const expr_node& b, const record_view& r, std::string& buf) {
  switch (a.kind) {
    case value_kind::text: {
      size_t p0 = buf.size();
      auto [x, y] = two_texts(a, b, r, buf);
      // The comparison has to come before the resize, which gives up the bytes the two views look
      // at.
      int c = compare_padded(x, y);
      buf.resize(p0);
      return c;
    }
    case value_kind::number: {
      auto c = number_of(a, r, buf) <=> number_of(b, r, buf);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case value_kind::date: {
      auto c = day_of(a, r, buf) <=> day_of(b, r, buf);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case value_kind::logical:
      // False stands before true: the difference is -1, 0 or 1.
      return static_cast<int>(flag_of(a, r, buf)) - static_cast<int>(flag_of(b, r, buf));
  }
  return 0;
}

// Equality as = has it: texts padded, numbers by value.
bool equal(const expr_node& a, const expr_node& b, const record_view& r, std::string& buf) {
  if (a.kind == value_kind::number) return number_of(a, r, buf) == number_of(b, r, buf);
  return compare(a, b, r, buf) == 0;
}

// For ==: texts must agree in length and in each byte, so "ab" and "ab " differ here though =
// takes them for equal. Other kinds compare as with =.
bool exactly_equal(const expr_node& a, const expr_node& b, const record_view& r, std::string& buf) {
  if (a.kind != value_kind::text) return equal(a, b, r, buf);
  size_t p0 = buf.size();
  auto [x, y] = two_texts(a, b, r, buf);
  bool same = x == y;
  buf.resize(p0);
  return same;
}

// Writes the last `digits` digits of v with leading zeros: 5 at two digits gives "05". v must not
// be negative and `digits` at most 8, the room in tmp.
void put_digits(std::string& out, int v, int digits) {
  char tmp[8];
  for (int i = digits - 1; i >= 0; --i) {
    tmp[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.append(tmp, static_cast<size_t>(digits));
}

// v at exactly `places` decimals, right-aligned in `width`; false when it
// does not fit. A value between -1 and 1 drops its leading zero when that
// alone makes it fit, as dBase writes them.
bool put_fixed(std::string& out, const decimal& v, int width, int places) {
  // The value is units / 10^scale. Rounding may leave fewer decimals than asked, so the units are
  // scaled up to exactly `places`: 1.5 held as 15 at scale 1 becomes 150 for two places, and in
  // width 6 is written as two blanks and "1.50". Nothing is appended before the last `return
  // false`, so put_str can try again with other places on the same buffer.
  decimal x = v.rounded(places);
  __int128 u = x.units();
  int s = x.scale();
  if (s > places || places - s > 38) return false;
  // The check above keeps the exponent within what pow10 can hold. The product is tested by
  // dividing the limits first, because signed overflow is undefined and could not be detected
  // afterwards.
  __int128 scale_up = pow10(places - s);
  if (u != 0 && (u > std::numeric_limits<__int128>::max() / scale_up ||
                 u < std::numeric_limits<__int128>::min() / scale_up))
    return false;
  u *= scale_up;
  bool negative = u < 0;
  // Adding one before the negation and again after it gives the magnitude of the smallest 128-bit
  // value too, whose plain negation would overflow.
  auto mag =
      negative ? static_cast<unsigned __int128>(-(u + 1)) + 1 : static_cast<unsigned __int128>(u);
  // Digits are stored from the last to the first: digits[0] is the last decimal and digits[nd - 1]
  // the first whole digit. A 128-bit magnitude has at most 39 digits.
  char digits[48];
  int nd = 0;
  // 128-bit division is slow; nearly every value fits 64 bits.
  for (; mag > std::numeric_limits<uint64_t>::max(); mag /= 10)
    digits[nd++] = static_cast<char>('0' + static_cast<int>(mag % 10));
  for (auto small = static_cast<uint64_t>(mag); small != 0; small /= 10)
    digits[nd++] = static_cast<char>('0' + static_cast<int>(small % 10));
  while (nd < places + 1) digits[nd++] = '0';  // at least "0" before the point
  int whole_digits = nd - places;
  bool drop_zero = false;
  int len = (negative ? 1 : 0) + whole_digits + (places > 0 ? places + 1 : 0);
  if (len > width) {
    // Only a single whole digit 0 may go, and only when one character is what is missing: 0.5 with
    // one decimal in width 2 becomes ".5", and -0.5 in width 3 becomes "-.5". A value such as 1.5
    // in width 2 is refused.
    if (!(whole_digits == 1 && digits[nd - 1] == '0' && places > 0 && len - 1 <= width))
      return false;
    drop_zero = true;
    --len;
  }
  out.append(static_cast<size_t>(width - len), ' ');
  if (negative) out.push_back('-');
  int i = nd - 1;
  if (drop_zero) --i;
  for (; i >= places; --i) out.push_back(digits[i]);
  if (places > 0) {
    out.push_back('.');
    for (; i >= 0; --i) out.push_back(digits[i]);
  }
  return true;
}

// STR(): as many of the asked decimals as fit, else a field of '*'.
void put_str(std::string& out, const decimal& v, int width, int places) {
  // No width, no text, not even asterisks. Otherwise decimals are given up one at a time until the
  // number fits: 123.456 in width 5 with two places needs six characters, so one place is tried
  // and gives "123.5"; 123456 does not fit even without decimals and gives "*****".
  if (width <= 0) return;
  places = std::clamp(places, 0, decimal::max_scale);
  if (!v.overflowed())
    for (int d = places; d >= 0; --d)
      if (put_fixed(out, v, width, d)) return;
  out.append(static_cast<size_t>(width), '*');
}

// The numeric prefix of a text as VAL() reads it: leading blanks, a sign,
// digits and decimals; anything else ends it. No digits give zero.
decimal val_of(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // The number runs from `start`, sign included, to `end`, which moves past the point only once a
  // decimal has been read. So "12." is read as "12" and "12abc" as 12, while a lone "-" or "." has
  // no digits and gives zero.
  size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  size_t end = i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    size_t decimals = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      ++i, ++digits;
      // Beyond the decimals a value keeps the digits are cut.
      if (++decimals <= static_cast<size_t>(decimal::max_scale)) end = i;
    }
  }
  if (digits == 0) return decimal();
  auto v = decimal::parse(s.substr(start, end - start));
  // Digits were found, so a prefix that does not parse is taken as a number too large to hold,
  // with the sign the text had.
  if (!v) return overflow_value(s[start] == '-' ? -1 : 1);
  return *v;
}

// The % operator. An overflowed operand is passed on and a zero divisor gives back the dividend,
// so a record does not fail for its values. Both operands are brought to the larger scale, where
// the remainder of the integers is exact: 5.5 % 2 works on 55 and 20 and gives 15 at scale 1, that
// is 1.5.
decimal floor_mod(const decimal& a, const decimal& b) {
  if (a.overflowed()) return a;
  if (b.overflowed()) return b;
  if (b.is_zero()) return a;
  int s = std::max(a.scale(), b.scale());
  __int128 ua = 0, ub = 0;
  if (__builtin_mul_overflow(a.units(), pow10(s - a.scale()), &ua) ||
      __builtin_mul_overflow(b.units(), pow10(s - b.scale()), &ub))
    return overflow_value(a.sign());
  // The C++ remainder has the dividend's sign: -7 % 3 is -1, and adding the divisor makes it 2; 7
  // % -3 is 1 and becomes -2.
  __int128 m = ua % ub;
  // The result takes the divisor's sign, as xBase's MOD does.
  if (m != 0 && ((m < 0) != (ub < 0))) m += ub;
  return decimal::from_units(m, s);
}

decimal round_at(const decimal& v, int64_t places) {
  if (places >= 0)
    return v.rounded(static_cast<int>(std::min<int64_t>(places, decimal::max_scale)));
  // Negative places round before the point, by dividing by a power of ten, keeping a whole
  // quotient and multiplying back: 1234 at -2 gives 12, then 1200. Below -37 the result is zero,
  // which also keeps the power within pow10's range. If the division fails the value is returned
  // unchanged.
  if (v.overflowed()) return v;
  if (places < -37) return decimal();
  decimal unit = decimal::from_units(pow10(static_cast<int>(-places)), 0);
  auto q = decimal::divide(v, unit, 0);
  return q ? *q * unit : v;
}

platform::date shifted(platform::date d, int64_t days) {
  // An empty date stays empty. For others the number of days is cut so that the result stays
  // between 1 January of year 1 and 31 December 9999: 30 December 9999 plus 5 is moved by one day.
  // Without this the counts of up to 2^40 that whole_of lets through would leave the calendar.
  if (d.empty()) return d;
  static const platform::date first = *platform::date::from_ymd(1, 1, 1);
  static const platform::date last = *platform::date::from_ymd(9999, 12, 31);
  return d.plus_days(std::clamp(days, first.minus(d), last.minus(d)));
}

// Whether the eight bytes of a D field are a valid day written as digits.
bool stored_day_is_valid(const char* p) {
  // The month is tested before days_in_month is asked, so that function sees valid months only.
  // 20240230 fails on the day, eight blanks on the first digit test.
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v[i] = p[i] - '0';
  }
  int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  int month = v[4] * 10 + v[5];
  int day = v[6] * 10 + v[7];
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 &&
         day <= platform::date::days_in_month(year, month);
}

// Counts blanks back to `from` at most; what stands before it is the result of another operand and
// must not be touched.
size_t trailing_blanks(const std::string& s, size_t from) {
  size_t n = s.size();
  while (n > from && s[n - 1] == ' ') --n;
  return s.size() - n;
}

void text_of(const expr_node& n, const record_view& r, std::string& out) {
  // The node's own text begins at p0, and what lies before belongs to callers still at work. Each
  // case below may cut or move bytes from p0 on, and those alone. Number and logical operands are
  // evaluated with the same buffer as scratch and leave its size as it was.
  const size_t p0 = out.size();
  switch (n.code) {
    case op::field:
      // The field's bytes as stored, trailing blanks included, so a plain field gives the same
      // length for each record.
      out.append(r.bytes() + n.offset, static_cast<size_t>(n.width));
      return;
    case op::constant:
      out.append(n.constant.text);
      return;
    case op::concat:
      for (const auto& a : n.args) text_of(*a, r, out);
      return;
    case op::concat_trim: {
      text_of(*n.args[0], r, out);
      // "ab  " - "cd": two blanks are counted and cut, "cd" is appended and the blanks follow,
      // giving "abcd  ". The length does not depend on how full the first operand is, which keeps
      // key parts at a fixed length.
      size_t blanks = trailing_blanks(out, p0);
      out.resize(out.size() - blanks);
      text_of(*n.args[1], r, out);
      out.append(blanks, ' ');
      return;
    }
    case op::upper:
      text_of(*n.args[0], r, out);
      // Byte for byte through the table's code page, so the length does not change and the width
      // worked out at compile time stays right.
      for (size_t i = p0; i < out.size(); ++i) out[i] = n.page->upper(out[i]);
      return;
    case op::lower:
      text_of(*n.args[0], r, out);
      for (size_t i = p0; i < out.size(); ++i) out[i] = n.page->lower(out[i]);
      return;
    case op::alltrim:
    case op::ltrim:
    case op::rtrim: {
      text_of(*n.args[0], r, out);
      if (n.code != op::ltrim) out.resize(out.size() - trailing_blanks(out, p0));
      if (n.code != op::rtrim) {
        size_t i = p0;
        while (i < out.size() && out[i] == ' ') ++i;
        out.erase(p0, i - p0);
      }
      return;
    }
    case op::left:
    case op::right: {
      int64_t count = int_of(*n.args[1], r, out);
      text_of(*n.args[0], r, out);
      size_t len = out.size() - p0;
      // LEFT and RIGHT never give more than the text has, and a count of zero or less gives an
      // empty text. RIGHT removes what stands before the kept part: of "abcd" with count 2 the
      // first two bytes go and "cd" stays.
      size_t keep = count_in(count, len);
      if (n.code == op::left)
        out.resize(p0 + keep);
      else
        out.erase(p0, len - keep);
      return;
    }
    case op::substr: {
      int64_t start = int_of(*n.args[1], r, out);
      bool has_count = n.args.size() > 2;
      int64_t count = has_count ? int_of(*n.args[2], r, out) : 0;
      text_of(*n.args[0], r, out);
      size_t len = out.size() - p0;
      // Positions count from 1: SUBSTR("abcdef", 3, 2) skips two bytes and keeps two, "cd". A
      // start of zero or less counts as 1, a start past the end gives an empty text, and without a
      // count the rest is kept.
      size_t from = count_in(start - 1, len);
      size_t keep = has_count ? count_in(count, len - from) : len - from;
      out.erase(p0, from);
      out.resize(p0 + keep);
      return;
    }
    case op::padl:
    case op::padr: {
      // The length asked for is held to the width fixed at compile time, so no record can yield a
      // longer text than width() announced.
      size_t want = count_in(int_of(*n.args[1], r, out), static_cast<size_t>(n.width));
      char fill = ' ';
      if (n.args.size() > 2) {
        text_of(*n.args[2], r, out);
        // The first byte of the third argument fills; an empty one leaves the blank. The argument
        // is removed again before the text itself is evaluated at the same place.
        if (out.size() > p0) fill = out[p0];
        out.resize(p0);
      }
      text_of(*n.args[0], r, out);
      size_t len = out.size() - p0;
      // Both functions cut a text that is too long at its right end: PADL("abcdef", 3) is "abc".
      // Shorter ones are filled, as in PADL("7", 3, "0"), which gives "007".
      if (len >= want)
        out.resize(p0 + want);
      else if (n.code == op::padl)
        out.insert(p0, want - len, fill);
      else
        out.append(want - len, fill);
      return;
    }
    case op::space:
      out.append(count_in(int_of(*n.args[0], r, out), static_cast<size_t>(n.width)), ' ');
      return;
    case op::replicate: {
      size_t times = count_in(int_of(*n.args[1], r, out), static_cast<size_t>(n.width));
      text_of(*n.args[0], r, out);
      size_t len = out.size() - p0;
      // Bounded by the width as well, so the last copy may be partial: "abc" repeated by a count
      // from a field has the bound 254 and can end after 84 copies and two more bytes.
      size_t total = std::min(len * times, static_cast<size_t>(n.width));
      if (len == 0 || total == 0) {
        out.resize(p0);
        return;
      }
      // The loop appends from the string's own bytes. With the room reserved beforehand they stay
      // where they are while it runs.
      out.reserve(p0 + total);
      while (out.size() - p0 < total)
        out.append(out.data() + p0, std::min(len, total - (out.size() - p0)));
      return;
    }
    case op::str: {
      // STR(x) alone means width 10 and no decimals. The places are first cut to 0..38 so that the
      // narrowing to int is harmless; put_str then applies the bound of the decimal type.
      decimal v = number_of(*n.args[0], r, out);
      int width =
          n.args.size() > 1
              ? static_cast<int>(count_in(int_of(*n.args[1], r, out), static_cast<size_t>(n.width)))
              : 10;
      int64_t places = n.args.size() > 2 ? int_of(*n.args[2], r, out) : 0;
      put_str(out, v, width, static_cast<int>(std::clamp<int64_t>(places, 0, 38)));
      return;
    }
    case op::dtos: {
      if (n.args[0]->code == op::field && n.args[0]->type == field_type::date) {
        // A D field holds DTOS's own form already; only doubtful bytes go
        // the long way.
        const char* p = r.bytes() + n.args[0]->offset;
        if (stored_day_is_valid(p)) {
          out.append(p, 8);
          return;
        }
      }
      platform::date d = day_of(*n.args[0], r, out);
      // Eight blanks keep the result as long as that of a real day, and in byte order they stand
      // before the digits.
      if (d.empty()) {
        out.append(8, ' ');
        return;
      }
      put_digits(out, d.year(), 4);
      put_digits(out, d.month(), 2);
      put_digits(out, d.day(), 2);
      return;
    }
    case op::dtoc: {
      // Day, month, year with points, as 31.01.2024. An empty date keeps the points, so the text
      // has ten bytes in both cases.
      platform::date d = day_of(*n.args[0], r, out);
      if (d.empty()) {
        out.append("  .  .    ");
        return;
      }
      put_digits(out, d.day(), 2);
      out.push_back('.');
      put_digits(out, d.month(), 2);
      out.push_back('.');
      put_digits(out, d.year(), 4);
      return;
    }
    case op::iif:
      // Only the chosen branch is evaluated. The result is not padded to the other branch's width,
      // so its length may differ from record to record.
      text_of(flag_of(*n.args[0], r, out) ? *n.args[1] : *n.args[2], r, out);
      return;
    case op::min:
    case op::max: {
      text_of(*n.args[0], r, out);
      // The best text so far lies from p0 to p1 and the next candidate behind it; whichever loses
      // is removed, so the winner ends up at p0 again. On a tie under padded comparison the
      // earlier argument stays.
      for (size_t i = 1; i < n.args.size(); ++i) {
        size_t p1 = out.size();
        text_of(*n.args[i], r, out);
        int c = compare_padded(std::string_view(out.data() + p1, out.size() - p1),
                               std::string_view(out.data() + p0, p1 - p0));
        if (n.code == op::min ? c < 0 : c > 0)
          out.erase(p0, p1 - p0);
        else
          out.resize(p1);
      }
      return;
    }
    default:
      return;
  }
}

// `buf` is scratch for text operands and comes back at the size it had. Codes that yield no number
// fall to the default and give zero; the compiler does not build such a node here.
decimal number_of(const expr_node& n, const record_view& r, std::string& buf) {
  const auto& a = n.args;
  switch (n.code) {
    case op::field:
      return r.number(n.field);
    case op::constant:
      return n.constant.number;
    case op::neg:
      return -number_of(*a[0], r, buf);
    case op::add:
      return number_of(*a[0], r, buf) + number_of(*a[1], r, buf);
    case op::sub:
      return number_of(*a[0], r, buf) - number_of(*a[1], r, buf);
    case op::mul:
      return number_of(*a[0], r, buf) * number_of(*a[1], r, buf);
    case op::div: {
      decimal x = number_of(*a[0], r, buf);
      decimal y = number_of(*a[1], r, buf);
      // A key must have a value: a quotient by zero is zero. Checked here so
      // that records with a zero divisor do not each build an error.
      if (y.is_zero()) return decimal();
      // An overflowed dividend passes through as it is. Other quotients are worked out to the
      // decimals fixed when compiling, at least quotient_places unless the decimal type holds
      // fewer.
      if (x.overflowed()) return x;
      auto q = decimal::divide(x, y, n.decimals);
      return q ? *q : decimal();
    }
    case op::mod: {
      decimal x = number_of(*a[0], r, buf);
      return floor_mod(x, number_of(*a[1], r, buf));
    }
    case op::date_diff: {
      platform::date x = day_of(*a[0], r, buf);
      platform::date y = day_of(*a[1], r, buf);
      // A difference with an empty date on either side is zero days, not an error.
      if (x.empty() || y.empty()) return decimal();
      return decimal(x.minus(y));
    }
    case op::len: {
      // A field's text has its full width in each record, blanks included, so LEN of a 20 byte
      // field is 20 without copying it.
      if (a[0]->code == op::field) return decimal(a[0]->width);
      size_t p0 = buf.size();
      text_of(*a[0], r, buf);
      auto len = static_cast<int64_t>(buf.size() - p0);
      buf.resize(p0);
      return decimal(len);
    }
    case op::at: {
      size_t p0 = buf.size();
      // Evaluated before the two texts, because the views stay valid only while the buffer is left
      // alone.
      int64_t nth = a.size() > 2 ? int_of(*a[2], r, buf) : 1;
      auto [needle, hay] = two_texts(*a[0], *a[1], r, buf);
      int64_t found = 0;
      if (!needle.empty() && nth > 0) {
        size_t at = 0;
        // The search goes on one byte past the last match, so overlapping matches count: the
        // second "aa" in "aaaa" is at 2. Positions are bytes from 1. Zero comes back for an empty
        // needle, an occurrence below 1 or too few matches.
        for (int64_t k = 0; k < nth; ++k, ++at) {
          at = hay.find(needle, at);
          if (at == std::string_view::npos) break;
          if (k == nth - 1) found = static_cast<int64_t>(at) + 1;
        }
      }
      buf.resize(p0);
      return decimal(found);
    }
    case op::val: {
      size_t p0 = buf.size();
      text_of(*a[0], r, buf);
      decimal v = val_of(std::string_view(buf.data() + p0, buf.size() - p0));
      buf.resize(p0);
      return v;
    }
    case op::year:
    case op::month:
    case op::day: {
      platform::date d = day_of(*a[0], r, buf);
      if (d.empty()) return decimal();
      return decimal(n.code == op::year ? d.year() : (n.code == op::month ? d.month() : d.day()));
    }
    case op::recno:
      return decimal(static_cast<int64_t>(r.recno()));
    case op::abs: {
      decimal v = number_of(*a[0], r, buf);
      return v.sign() < 0 ? -v : v;
    }
    case op::int_:
      return number_of(*a[0], r, buf).truncated(0);
    case op::round: {
      decimal v = number_of(*a[0], r, buf);
      return round_at(v, int_of(*a[1], r, buf));
    }
    case op::iif:
      return number_of(flag_of(*a[0], r, buf) ? *a[1] : *a[2], r, buf);
    case op::min:
    case op::max: {
      decimal best = number_of(*a[0], r, buf);
      for (size_t i = 1; i < a.size(); ++i) {
        decimal v = number_of(*a[i], r, buf);
        if (n.code == op::min ? v < best : v > best) best = v;
      }
      return best;
    }
    default:
      return decimal();
  }
}

platform::date day_of(const expr_node& n, const record_view& r, std::string& buf) {
  const auto& a = n.args;
  switch (n.code) {
    case op::field:
      return r.day(n.field);
    case op::constant:
      return n.constant.day;
    case op::date_add:
    case op::date_sub: {
      platform::date d = day_of(*a[0], r, buf);
      // At most 2^40 either way (whole_of), so the negation below cannot overflow.
      int64_t days = int_of(*a[1], r, buf);
      return shifted(d, n.code == op::date_add ? days : -days);
    }
    case op::iif:
      return day_of(flag_of(*a[0], r, buf) ? *a[1] : *a[2], r, buf);
    case op::min:
    case op::max: {
      platform::date best = day_of(*a[0], r, buf);
      for (size_t i = 1; i < a.size(); ++i) {
        platform::date v = day_of(*a[i], r, buf);
        if (n.code == op::min ? v < best : v > best) best = v;
      }
      return best;
    }
    default:
      return {};
  }
}

// What EMPTY() means for each kind: a text without characters or with white space alone, the
// number zero, the empty date, and false.
bool is_empty(const expr_node& n, const record_view& r, std::string& buf) {
  switch (n.kind) {
    case value_kind::text: {
      size_t p0 = buf.size();
      text_of(n, r, buf);
      bool blank =
          std::all_of(buf.begin() + static_cast<std::ptrdiff_t>(p0), buf.end(), blank_for_empty);
      buf.resize(p0);
      return blank;
    }
    case value_kind::number:
      return number_of(n, r, buf).is_zero();
    case value_kind::date:
      return day_of(n, r, buf).empty();
    case value_kind::logical:
      return !flag_of(n, r, buf);
  }
  return false;
}

bool flag_of(const expr_node& n, const record_view& r, std::string& buf) {
  const auto& a = n.args;
  switch (n.code) {
    case op::field:
      return r.flag(n.field);
    case op::constant:
      return n.constant.flag;
    case op::eq:
      return equal(*a[0], *a[1], r, buf);
    case op::ne:
      return !equal(*a[0], *a[1], r, buf);
    case op::exact:
      return exactly_equal(*a[0], *a[1], r, buf);
    case op::lt:
      return compare(*a[0], *a[1], r, buf) < 0;
    case op::le:
      return compare(*a[0], *a[1], r, buf) <= 0;
    case op::gt:
      return compare(*a[0], *a[1], r, buf) > 0;
    case op::ge:
      return compare(*a[0], *a[1], r, buf) >= 0;
    case op::contains: {
      size_t p0 = buf.size();
      auto [needle, hay] = two_texts(*a[0], *a[1], r, buf);
      // `a $ b` asks whether b contains a. An empty a is found nowhere, though
      // std::string_view::find would report it at 0.
      bool in = !needle.empty() && hay.find(needle) != std::string_view::npos;
      buf.resize(p0);
      return in;
    }
    case op::not_:
      return !flag_of(*a[0], r, buf);
    case op::and_:
      // The right operand is evaluated only when the left one leaves the answer open; .OR. below
      // works the same way.
      return flag_of(*a[0], r, buf) && flag_of(*a[1], r, buf);
    case op::or_:
      return flag_of(*a[0], r, buf) || flag_of(*a[1], r, buf);
    case op::empty:
      return is_empty(*a[0], r, buf);
    case op::deleted:
      return r.deleted();
    case op::between:
      // Both ends belong to the range. The first operand is evaluated again for the upper end.
      return compare(*a[0], *a[1], r, buf) >= 0 && compare(*a[0], *a[2], r, buf) <= 0;
    case op::inlist:
      for (size_t i = 1; i < a.size(); ++i)
        if (equal(*a[0], *a[i], r, buf)) return true;
      return false;
    case op::isnull:
      // Asks about the field by its index and evaluates nothing; `shape` has made sure that the
      // argument is a field.
      return r.is_null(a[0]->field);
    case op::iif:
      return flag_of(flag_of(*a[0], r, buf) ? *a[1] : *a[2], r, buf);
    default:
      return false;
  }
}

void eval_node(const expr_node& n, const record_view& r, value& out) {
  // Only the member of `out` that belongs to the kind is set; the others keep what an earlier use
  // left in them, so a reader must go by out.kind. Text is built directly in out.text, whose
  // capacity serves again from record to record.
  out.kind = n.kind;
  switch (n.kind) {
    case value_kind::text:
      out.text.clear();
      text_of(n, r, out.text);
      break;
    case value_kind::number:
      out.number = number_of(n, r, scratch());
      break;
    case value_kind::date:
      out.day = day_of(n, r, scratch());
      break;
    case value_kind::logical:
      out.flag = flag_of(n, r, scratch());
      break;
  }
}

// ------------------------------------------------------------------- parsing

enum class tok : uint8_t {
  end,
  name,
  number,
  text,
  day,
  lparen,
  rparen,
  comma,
  plus,
  minus,
  star,
  slash,
  percent,
  eq,
  exact,
  ne,
  lt,
  le,
  gt,
  ge,
  contains,
  not_,
  and_,
  or_,
  true_,
  false_,
};

// `text` points into the source, which therefore must outlive the tokens. For a text literal it is
// still UTF-8; the parser converts it to the table's code page.
struct token {
  tok kind = tok::end;
  size_t pos = 0;         // byte offset in the source
  std::string_view text;  // a name, a number, or the inside of a text literal
  platform::date day;
};

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "^yyyy-mm-dd", with - / or . between the parts.
std::optional<platform::date> strict_date(std::string_view s) {
  if (s.empty() || s[0] != '^') return std::nullopt;
  size_t k = 1;
  int parts[3] = {0, 0, 0};
  // Year, month and day with one to four digits each, so the sums cannot overflow. The two
  // separators need not be the same: ^2024-1/5 is read as 5 January 2024. Whether the day exists
  // is left to from_ymd.
  for (int p = 0; p < 3; ++p) {
    if (p > 0) {
      if (k >= s.size() || (s[k] != '-' && s[k] != '/' && s[k] != '.')) return std::nullopt;
      ++k;
    }
    size_t digits = 0;
    while (k < s.size() && is_digit(s[k]) && digits < 4) {
      parts[p] = parts[p] * 10 + (s[k] - '0');
      ++k, ++digits;
    }
    if (digits == 0) return std::nullopt;
  }
  if (k != s.size()) return std::nullopt;
  return platform::date::from_ymd(parts[0], parts[1], parts[2]);
}

// Compares without regard to ASCII case. `upper` must already be in upper case, as only the first
// word is folded.
bool same_word(std::string_view a, std::string_view upper) {
  if (a.size() != upper.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

struct function_entry {
  const char* name;
  op code;
  // Argument kinds: t text, n number, d date, l logical, * any; the last
  // letter stands for all further arguments.
  const char* args;
  int min_args, max_args;
};

constexpr int many = 255;

// A new function needs an entry here, a case in compiler::shape for its result and one in the
// evaluator of that kind. No two names share their first four letters, so an abbreviation is
// unambiguous; if two did, the earlier entry would win.
const function_entry functions[] = {
    {"ABS", op::abs, "n", 1, 1},          {"ALLTRIM", op::alltrim, "t", 1, 1},
    {"AT", op::at, "ttn", 2, 3},          {"BETWEEN", op::between, "*", 3, 3},
    {"DAY", op::day, "d", 1, 1},          {"DELETED", op::deleted, "", 0, 0},
    {"DTOC", op::dtoc, "d", 1, 1},        {"DTOS", op::dtos, "d", 1, 1},
    {"EMPTY", op::empty, "*", 1, 1},      {"IIF", op::iif, "l**", 3, 3},
    {"INLIST", op::inlist, "*", 2, many}, {"INT", op::int_, "n", 1, 1},
    {"ISNULL", op::isnull, "*", 1, 1},    {"LEFT", op::left, "tn", 2, 2},
    {"LEN", op::len, "t", 1, 1},          {"LOWER", op::lower, "t", 1, 1},
    {"LTRIM", op::ltrim, "t", 1, 1},      {"MAX", op::max, "*", 2, many},
    {"MIN", op::min, "*", 2, many},       {"MONTH", op::month, "d", 1, 1},
    {"PADL", op::padl, "tnt", 2, 3},      {"PADR", op::padr, "tnt", 2, 3},
    {"RECNO", op::recno, "", 0, 0},       {"REPLICATE", op::replicate, "tn", 2, 2},
    {"RIGHT", op::right, "tn", 2, 2},     {"ROUND", op::round, "nn", 2, 2},
    {"RTRIM", op::rtrim, "t", 1, 1},      {"SPACE", op::space, "n", 1, 1},
    {"STR", op::str, "nnn", 1, 3},        {"SUBSTR", op::substr, "tnn", 2, 3},
    {"TRIM", op::rtrim, "t", 1, 1},       {"UPPER", op::upper, "t", 1, 1},
    {"VAL", op::val, "t", 1, 1},          {"YEAR", op::year, "d", 1, 1},
};

// By its full name or, as xBase allows, by its first four letters or more.
const function_entry* find_function(std::string_view name) {
  std::string u = ascii_upper(name);
  for (const auto& f : functions) {
    std::string_view full = f.name;
    // "SUBS" and "SUBST" both find SUBSTR, while "SUB" is too short for an abbreviation and is
    // unknown.
    if (u == full || (u.size() >= 4 && full.starts_with(u))) return &f;
  }
  return nullptr;
}

bool kind_fits(char want, value_kind k) {
  switch (want) {
    case 't':
      return k == value_kind::text;
    case 'n':
      return k == value_kind::number;
    case 'd':
      return k == value_kind::date;
    case 'l':
      return k == value_kind::logical;
    default:
      return true;
  }
}

// Stops one past max_width rather than at it, so that `call` can still see that a result is too
// long: SPACE(100000) gets 65536 and is refused.
int clamp_width(int64_t w) { return static_cast<int>(std::clamp<int64_t>(w, 0, max_width + 1)); }
int number_width(int64_t w) {
  return static_cast<int>(std::clamp<int64_t>(w, 1, max_number_width));
}

// Sees literals and folded subtrees alike, so that the length in PADR(x, 2 * 10) is known as 20
// while compiling.
std::optional<int64_t> constant_int(const expr_node& n) {
  if (n.code != op::constant || n.kind != value_kind::number) return std::nullopt;
  return whole_of(n.constant.number);
}

node_ptr make(op code, value_kind kind, int width = 0) {
  auto n = std::make_unique<expr_node>();
  n->code = code;
  n->kind = kind;
  n->width = width;
  return n;
}

// The binary operators that compare two operands, and what they compile to.
constexpr std::pair<tok, op> comparison_ops[] = {
    {tok::eq, op::eq}, {tok::exact, op::exact}, {tok::ne, op::ne}, {tok::lt, op::lt},
    {tok::le, op::le}, {tok::gt, op::gt},       {tok::ge, op::ge}, {tok::contains, op::contains},
};

class compiler {
 public:
  // Made for one run: the tokens, the position and the first error stay in the object. It refers
  // to the source and the layout without copying them.
  compiler(std::string_view source, const layout& fields) : src_(source), fields_(fields) {}

  result<node_ptr> run() {
    if (!tokenize()) return error_;
    if (tokens_.size() == 1) return status(error_kind::invalid_input, "Izraz je prazan");
    node_ptr root = parse_or();
    // The parser stops at the first token it cannot use. Anything left over, such as the second
    // name in "A B", is an error at that place, although a valid tree has been built.
    if (root && peek().kind != tok::end) syntax(peek().pos);
    if (!error_.ok()) return error_;
    return root;
  }

 private:
  // ------------------------------------------------------------ messages

  int char_number(size_t byte) const {
    // Messages count characters from 1, not bytes, so a letter that takes two bytes in UTF-8 moves
    // the position by one.
    return 1 + static_cast<int>(char_count(src_.substr(0, std::min(byte, src_.size()))));
  }

  // The source as messages quote it: whole unless absurdly long.
  std::string quoted() const {
    constexpr size_t shown = 200;
    if (src_.size() <= shown) return "„" + std::string(src_) + "“";
    // The loop below steps back over UTF-8 continuation bytes, so the quoted part does not end
    // inside a character.
    size_t cut = shown;
    while (cut > 0 && (static_cast<uint8_t>(src_[cut]) & 0xC0) == 0x80) --cut;
    return "„" + std::string(src_.substr(0, cut)) + "…“";
  }

  std::string in_source(size_t pos) const {
    return "u izrazu " + quoted() + " kod znaka " + std::to_string(char_number(pos));
  }

  std::nullptr_t fail(std::string message) {
    // The first error stays; later ones tend to follow from it. The null returned travels up
    // through the parser, whose node builders take a null operand to mean that the error is
    // already recorded.
    if (error_.ok()) error_ = status(error_kind::invalid_input, std::move(message));
    return nullptr;
  }

  std::nullptr_t syntax(size_t pos, std::string_view hint = {}) {
    std::string m = "Pogrešan izraz " + quoted() + " kod znaka " + std::to_string(char_number(pos));
    if (!hint.empty()) m += ": " + std::string(hint);
    return fail(std::move(m));
  }

  std::nullptr_t type_mismatch(size_t pos) {
    return fail("Nespojive vrste podataka " + in_source(pos));
  }

  std::nullptr_t too_long(size_t pos) {
    return fail("Izraz " + quoted() + " daje tekst dulji od " + std::to_string(max_width) +
                " znakova (kod znaka " + std::to_string(char_number(pos)) + ")");
  }

  std::nullptr_t too_deep() { return fail("Izraz " + quoted() + " je preduboko ugniježđen"); }

  // --------------------------------------------------------------- lexer

  bool tokenize() {
    size_t i = 0;
    while (true) {
      while (i < src_.size() &&
             (src_[i] == ' ' || src_[i] == '\t' || src_[i] == '\r' || src_[i] == '\n'))
        ++i;
      token t;
      t.pos = i;
      if (i >= src_.size()) {
        // The list ends with an `end` token, on which peek and take rely to stay inside it.
        tokens_.push_back(t);
        return true;
      }
      if (!lex_one(i, t)) return false;
      tokens_.push_back(t);
    }
  }

  bool lex_one(size_t& i, token& t) {
    char c = src_[i];
    auto next = [&](size_t k) { return i + k < src_.size() ? src_[i + k] : '\0'; };
    auto single = [&](tok k, size_t len) {
      t.kind = k;
      i += len;
      return true;
    };
    if (is_alpha(c)) {
      size_t b = i;
      while (i < src_.size() && (is_alpha(src_[i]) || is_digit(src_[i]))) ++i;
      t.text = src_.substr(b, i - b);
      // These words are operators in any case and with or without points, so a field with such a
      // name cannot be reached by it.
      t.kind = same_word(t.text, "AND")   ? tok::and_
               : same_word(t.text, "OR")  ? tok::or_
               : same_word(t.text, "NOT") ? tok::not_
                                          : tok::name;
      return true;
    }
    // A point begins a number only when a digit follows; otherwise it must open a word such as .T.
    // or .AND..
    if (is_digit(c) || (c == '.' && is_digit(next(1)))) return lex_number(i, t);
    if (c == '.') return lex_dotted(i, t);
    if (c == '"' || c == '\'' || c == '[') {
      // There are no escapes: a text ends at the next closing mark of its own sort. One that
      // contains a quote is written with another pair, as in [it's].
      char close = c == '[' ? ']' : c;
      size_t end = src_.find(close, i + 1);
      if (end == std::string_view::npos) return fail("Nezavršen tekst " + in_source(i)), false;
      t.kind = tok::text;
      t.text = src_.substr(i + 1, end - i - 1);
      i = end + 1;
      return true;
    }
    if (c == '{') return lex_date(i, t);
    switch (c) {
      case '(':
        return single(tok::lparen, 1);
      case ')':
        return single(tok::rparen, 1);
      case ',':
        return single(tok::comma, 1);
      case '+':
        return single(tok::plus, 1);
      case '-':
        return single(tok::minus, 1);
      case '*':
        return single(tok::star, 1);
      case '/':
        return single(tok::slash, 1);
      case '%':
        return single(tok::percent, 1);
      case '$':
        return single(tok::contains, 1);
      case '#':
        return single(tok::ne, 1);
      case '=':
        return next(1) == '=' ? single(tok::exact, 2) : single(tok::eq, 1);
      case '!':
        return next(1) == '=' ? single(tok::ne, 2) : single(tok::not_, 1);
      case '<':
        if (next(1) == '=') return single(tok::le, 2);
        if (next(1) == '>') return single(tok::ne, 2);
        return single(tok::lt, 1);
      case '>':
        return next(1) == '=' ? single(tok::ge, 2) : single(tok::gt, 1);
      default:
        return syntax(i), false;
    }
  }

  bool lex_number(size_t& i, token& t) {
    size_t b = i;
    while (i < src_.size() && is_digit(src_[i])) ++i;
    // The point belongs to the number only when a digit follows, so that X=1.AND.Y=2 is read as 1,
    // .AND. and Y rather than as a broken decimal. A letter straight after the digits, as in 12AB,
    // is an error.
    if (i + 1 < src_.size() && src_[i] == '.' && is_digit(src_[i + 1])) {
      ++i;
      while (i < src_.size() && is_digit(src_[i])) ++i;
    }
    if (i < src_.size() && is_alpha(src_[i])) return syntax(i), false;
    t.kind = tok::number;
    t.text = src_.substr(b, i - b);
    return true;
  }

  // .T. .F. .Y. .N. .AND. .OR. .NOT.
  bool lex_dotted(size_t& i, token& t) {
    size_t b = i + 1, e = b;
    while (e < src_.size() && is_alpha(src_[e])) ++e;
    if (e >= src_.size() || src_[e] != '.') return syntax(i), false;
    std::string_view w = src_.substr(b, e - b);
    if (same_word(w, "T") || same_word(w, "Y"))
      t.kind = tok::true_;
    else if (same_word(w, "F") || same_word(w, "N"))
      t.kind = tok::false_;
    else if (same_word(w, "AND"))
      t.kind = tok::and_;
    else if (same_word(w, "OR"))
      t.kind = tok::or_;
    else if (same_word(w, "NOT"))
      t.kind = tok::not_;
    else
      return syntax(i), false;
    i = e + 1;
    return true;
  }

  // {} is the empty date, {^yyyy-mm-dd} a day.
  bool lex_date(size_t& i, token& t) {
    size_t b = i;
    size_t end = src_.find('}', i);
    if (end == std::string_view::npos) return fail("Pogrešan datum " + in_source(b)), false;
    std::string_view inner = trim(src_.substr(i + 1, end - i - 1));
    t.kind = tok::day;
    i = end + 1;
    // Braces with nothing or blanks between them leave t.day as it was made, the empty date.
    if (inner.empty()) return true;
    auto d = strict_date(inner);
    if (!d) return fail("Pogrešan datum " + in_source(b)), false;
    t.day = *d;
    return true;
  }

  // -------------------------------------------------------------- parser

  const token& peek() const { return tokens_[at_]; }
  // Does not step past the `end` token, so the parser may keep taking after the source has run
  // out. The reference stays valid because the list does not change while parsing.
  const token& take() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
  bool accept(tok k) {
    if (peek().kind != k) return false;
    take();
    return true;
  }

  // Counts an open parser call for as long as it lives. The count goes up even when the bound is
  // passed, which matches the destructor's unconditional decrement. Each level of parentheses
  // passes through parse_or, parse_not and parse_unary and costs three, so 65 pairs around a field
  // are accepted and 66 are not.
  struct nesting {
    explicit nesting(compiler& c) : c_(c), ok(++c.nesting_ <= max_nesting) {}
    ~nesting() { --c_.nesting_; }
    compiler& c_;
    bool ok;
  };

  // The weakest operator; each function below it binds more tightly: and, not, comparison, sum,
  // product, sign. Loops make the operators of one level group from the left.
  node_ptr parse_or() {
    nesting guard(*this);
    if (!guard.ok) return too_deep();
    node_ptr left = parse_and();
    while (left && peek().kind == tok::or_) {
      size_t pos = take().pos;
      left = logical_pair(op::or_, pos, std::move(left), parse_and());
    }
    return left;
  }

  node_ptr parse_and() {
    node_ptr left = parse_not();
    while (left && peek().kind == tok::and_) {
      size_t pos = take().pos;
      left = logical_pair(op::and_, pos, std::move(left), parse_not());
    }
    return left;
  }

  node_ptr parse_not() {
    nesting guard(*this);
    if (!guard.ok) return too_deep();
    // A negation here covers a whole comparison: .NOT. a = b means .NOT. (a = b). The same goes
    // for a leading !, which is the same token.
    if (peek().kind != tok::not_) return parse_compare();
    size_t pos = take().pos;
    return negation(pos, parse_not());
  }

  node_ptr parse_compare() {
    node_ptr left = parse_sum();
    // Comparisons chain from the left: a = b = c compares the logical result of a = b with c, so c
    // must be logical.
    while (left) {
      auto c = std::find_if(std::begin(comparison_ops), std::end(comparison_ops),
                            [&](const auto& p) { return p.first == peek().kind; });
      if (c == std::end(comparison_ops)) return left;
      size_t pos = take().pos;
      left = comparison(c->second, pos, std::move(left), parse_sum());
    }
    return left;
  }

  node_ptr parse_sum() {
    node_ptr left = parse_product();
    while (left && (peek().kind == tok::plus || peek().kind == tok::minus)) {
      const token& t = take();
      left = sum(t.kind == tok::plus, t.pos, std::move(left), parse_product());
    }
    return left;
  }

  node_ptr parse_product() {
    node_ptr left = parse_unary();
    while (left) {
      tok k = peek().kind;
      // Any token other than * and / gives op::mod here; the next line returns before this matters
      // unless the token is %.
      op code = k == tok::star ? op::mul : k == tok::slash ? op::div : op::mod;
      if (k != tok::star && k != tok::slash && k != tok::percent) return left;
      size_t pos = take().pos;
      left = arithmetic(code, pos, std::move(left), parse_unary());
    }
    return left;
  }

  node_ptr parse_unary() {
    nesting guard(*this);
    if (!guard.ok) return too_deep();
    tok k = peek().kind;
    if (k == tok::minus || k == tok::plus) {
      size_t pos = take().pos;
      node_ptr a = parse_unary();
      if (!a) return nullptr;
      if (a->kind != value_kind::number) return type_mismatch(pos);
      // A plus sign leaves no node behind. A minus gets one, with a place more for the sign, and
      // over a literal fold turns it into a negative constant.
      if (k == tok::plus) return a;
      int w = a->width + 1, d = a->decimals;
      node_ptr n = make(op::neg, value_kind::number);
      n->args.push_back(std::move(a));
      n->width = number_width(w);
      n->decimals = d;
      return fold(std::move(n));
    }
    // After an operator (x = !y) a negation binds to its operand alone.
    if (k == tok::not_) {
      size_t pos = take().pos;
      return negation(pos, parse_unary());
    }
    return parse_primary();
  }

  node_ptr parse_primary() {
    const token& t = take();
    switch (t.kind) {
      case tok::number: {
        auto v = decimal::parse(t.text);
        if (!v) return fail("Pogrešan broj " + in_source(t.pos));
        node_ptr n = constant_node({.kind = value_kind::number, .number = *v},
                                   number_width(static_cast<int64_t>(t.text.size())));
        n->decimals = v->scale();
        return n;
      }
      case tok::text: {
        // Fields are compared byte for byte, so the literal must be in the table's code page as
        // well. Its width is taken after the conversion: a letter of two UTF-8 bytes counts as one
        // in a single-byte page.
        auto bytes = fields_.page().from_utf8(t.text);
        if (!bytes)
          return fail("Tekst " + in_source(t.pos) +
                      " nema zapis u kodnoj stranici tablice: " + bytes.error().message());
        if (bytes->size() > static_cast<size_t>(max_width)) return too_long(t.pos);
        int width = static_cast<int>(bytes->size());
        return constant_node({.kind = value_kind::text, .text = std::move(*bytes)}, width);
      }
      case tok::day:
        return constant_node({.kind = value_kind::date, .day = t.day}, 8);
      case tok::true_:
      case tok::false_:
        return constant_node({.kind = value_kind::logical, .flag = t.kind == tok::true_}, 1);
      case tok::lparen: {
        // Parentheses leave no node of their own, so (NAME) compiles to the same tree as NAME.
        node_ptr inner = parse_or();
        if (!inner) return nullptr;
        if (!accept(tok::rparen)) return syntax(peek().pos, "nedostaje „)“");
        return inner;
      }
      case tok::name:
        // The parenthesis decides, so a field that has the name of a function, say DAY, can still
        // be used.
        if (peek().kind == tok::lparen) return parse_call(t);
        return field_ref(t);
      default:
        return syntax(t.pos);
    }
  }

  node_ptr parse_call(const token& name) {
    take();  // (
    std::vector<node_ptr> args;
    if (!accept(tok::rparen)) {
      while (true) {
        // An argument may be a full expression. A comma must be followed by one: F(a,) fails when
        // the parser meets the closing parenthesis.
        node_ptr a = parse_or();
        if (!a) return nullptr;
        args.push_back(std::move(a));
        if (accept(tok::rparen)) break;
        if (!accept(tok::comma)) return syntax(peek().pos, "nedostaje „)“");
      }
    }
    return call(name, std::move(args));
  }

  node_ptr field_ref(const token& t) {
    int i = fields_.find(t.text);
    if (i < 0) return fail("Nepoznato polje „" + std::string(t.text) + "“ " + in_source(t.pos));
    const field_info& f = fields_[i];
    value_kind kind;
    int width = f.width;
    switch (f.type) {
      case field_type::character:
      case field_type::varchar:
        kind = value_kind::text;
        break;
      case field_type::numeric:
      case field_type::floating:
        kind = value_kind::number;
        break;
      case field_type::integer:
        kind = value_kind::number;
        // The longest 32-bit value, -2147483648, has 11 characters; the field's own width counts
        // its stored bytes and would be too small.
        width = 11;
        break;
      case field_type::double_:
        kind = value_kind::number;
        width = 20;
        break;
      case field_type::currency:
        kind = value_kind::number;
        width = 21;
        break;
      case field_type::date:
      // Both kinds are used as days, so the time in a datetime plays no part in an expression.
      case field_type::datetime:
        kind = value_kind::date;
        width = 8;
        break;
      case field_type::logical:
        kind = value_kind::logical;
        width = 1;
        break;
      default:
        return fail("Polje „" + std::string(t.text) + "“ vrste " +
                    std::string(1, static_cast<char>(f.type)) + " ne može biti " +
                    in_source(t.pos));
    }
    node_ptr n = make(op::field, kind);
    n->field = i;
    n->type = f.type;
    // Text fields, and DTOS over a date field, are read straight from the record's bytes at this
    // offset; the other kinds go through the record by field index.
    n->offset = f.offset;
    n->width = width;
    if (kind == value_kind::number)
      n->decimals =
          f.type == field_type::currency ? 4 : (f.type == field_type::integer ? 0 : f.decimals);
    return n;
  }

  // -------------------------------------------------------- node building

  static node_ptr constant_node(value v, int width) {
    node_ptr n = make(op::constant, v.kind, width);
    n->constant = std::move(v);
    return n;
  }

  // `n` over the operands a and b, folded.
  node_ptr binary(node_ptr n, node_ptr a, node_ptr b) {
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return fold(std::move(n));
  }

  // Replaces a node whose operands are all constants by its value, so that
  // lengths written as expressions count as constants and nothing is
  // recomputed per record.
  node_ptr fold(node_ptr n) {
    // The depth is checked before anything is evaluated, so the evaluators do not recurse deeper
    // than max_depth. A folded node starts again at depth 1.
    int below = 0;
    for (const auto& a : n->args) below = std::max(below, a->depth);
    n->depth = below + 1;
    if (n->depth > max_depth) return too_deep();
    // DELETED() and RECNO() have no operands, so the test below for constants alone would let them
    // through and freeze the answer of an empty record.
    if (n->code == op::field || n->code == op::constant || n->code == op::deleted ||
        n->code == op::recno || n->code == op::isnull)
      return n;
    for (const auto& a : n->args)
      if (a->code != op::constant) return n;
    node_ptr c = make(op::constant, n->kind);
    // An empty record is enough, since with constant operands nothing reads from it. PADR("a", 3 +
    // 2) folds twice: first to 5 for the length, then to a text of five bytes.
    eval_node(*n, record_view(), c->constant);
    c->width = n->kind == value_kind::text ? static_cast<int>(c->constant.text.size()) : n->width;
    c->decimals = n->decimals;
    return c;
  }

  node_ptr logical_pair(op code, size_t pos, node_ptr a, node_ptr b) {
    if (!a || !b) return nullptr;
    if (a->kind != value_kind::logical || b->kind != value_kind::logical) return type_mismatch(pos);
    return binary(make(code, value_kind::logical, 1), std::move(a), std::move(b));
  }

  node_ptr negation(size_t pos, node_ptr a) {
    if (!a) return nullptr;
    if (a->kind != value_kind::logical) return type_mismatch(pos);
    node_ptr n = make(op::not_, value_kind::logical, 1);
    n->args.push_back(std::move(a));
    return fold(std::move(n));
  }

  node_ptr comparison(op code, size_t pos, node_ptr a, node_ptr b) {
    if (!a || !b) return nullptr;
    bool fits = a->kind == b->kind;
    // $ works on texts only. Logical values can be compared for equality but have no order, so .T.
    // < .F. is refused.
    if (code == op::contains) fits = fits && a->kind == value_kind::text;
    if (a->kind == value_kind::logical && code != op::eq && code != op::ne && code != op::exact)
      fits = false;
    if (!fits) return type_mismatch(pos);
    return binary(make(code, value_kind::logical, 1), std::move(a), std::move(b));
  }

  node_ptr sum(bool plus, size_t pos, node_ptr a, node_ptr b) {
    if (!a || !b) return nullptr;
    value_kind ka = a->kind, kb = b->kind;
    if (ka == value_kind::number && kb == value_kind::number)
      return arithmetic(plus ? op::add : op::sub, pos, std::move(a), std::move(b));
    if (ka == value_kind::text && kb == value_kind::text) {
      int64_t w = int64_t{a->width} + b->width;
      if (w > max_width) return too_long(pos);
      node_ptr n;
      // A further + joins the existing node: A + B + C is one node with three operands, so a key
      // of many parts does not grow deep. This holds for the left side; A + (B + C) keeps an inner
      // node.
      if (plus && a->code == op::concat) {
        n = std::move(a);
      } else {
        n = make(plus ? op::concat : op::concat_trim, value_kind::text);
        n->args.push_back(std::move(a));
      }
      n->args.push_back(std::move(b));
      n->width = static_cast<int>(w);
      return fold(std::move(n));
    }
    // Two dates can be subtracted, giving days, but not added. Number + date is turned round into
    // date + number, while number - date is refused.
    if (ka == value_kind::date && kb == value_kind::date && !plus)
      return binary(make(op::date_diff, value_kind::number, 8), std::move(a), std::move(b));
    if (plus && ka == value_kind::number && kb == value_kind::date) std::swap(a, b);
    if (a->kind == value_kind::date && b->kind == value_kind::number)
      return binary(make(plus ? op::date_add : op::date_sub, value_kind::date, 8), std::move(a),
                    std::move(b));
    return type_mismatch(pos);
  }

  node_ptr arithmetic(op code, size_t pos, node_ptr a, node_ptr b) {
    if (!a || !b) return nullptr;
    if (a->kind != value_kind::number || b->kind != value_kind::number) return type_mismatch(pos);
    node_ptr n = make(code, value_kind::number);
    int wa = a->width, wb = b->width, da = a->decimals, db = b->decimals;
    // Estimates the width and decimals of the result. With operands of width 6 and 2 decimals and
    // of width 4 and none, the product gets width 10 and 2 decimals, the sum 7 and 2, and the
    // quotient 8 decimals and 6 + 8 + 1 = 15, provided the decimal type holds that many.
    switch (code) {
      case op::mul:
        n->width = number_width(int64_t{wa} + wb);
        n->decimals = std::min(da + db, decimal::max_scale);
        break;
      case op::div:
        n->decimals = std::min(std::max({quotient_places, da, db}), decimal::max_scale);
        n->width = number_width(int64_t{wa} + n->decimals + 1);
        break;
      case op::mod:
        n->width = wb;
        n->decimals = std::max(da, db);
        break;
      default:
        n->width = number_width(int64_t{std::max(wa, wb)} + 1);
        n->decimals = std::max(da, db);
        break;
    }
    return binary(std::move(n), std::move(a), std::move(b));
  }

  std::nullptr_t bad_arguments(const token& name, std::string_view what) {
    return fail(std::string(what) + " funkcije „" + ascii_upper(name.text) + "“ " +
                in_source(name.pos));
  }

  node_ptr call(const token& name, std::vector<node_ptr> args) {
    const function_entry* f = find_function(name.text);
    if (!f)
      return fail("Nepoznata funkcija „" + std::string(name.text) + "“ " + in_source(name.pos));
    int count = static_cast<int>(args.size());
    if (count < f->min_args || count > f->max_args)
      return bad_arguments(name, "Pogrešan broj argumenata");
    std::string_view sig = f->args;
    for (int i = 0; i < count; ++i) {
      // Arguments past the end of the signature take its last letter, so "*" serves INLIST at any
      // length. An empty signature goes with a maximum of zero arguments, and the loop does not
      // run for it.
      char want = sig[std::min<size_t>(static_cast<size_t>(i), sig.size() - 1)];
      if (!kind_fits(want, args[static_cast<size_t>(i)]->kind))
        return bad_arguments(name, "Pogrešna vrsta argumenta");
    }
    // The kind is provisional until `shape` sets it. `shape` reads the arguments, so they are
    // moved into the node only afterwards.
    node_ptr n = make(f->code, value_kind::number);
    if (!shape(*n, name, args)) return nullptr;
    if (n->kind == value_kind::text && n->width > max_width) return too_long(name.pos);
    n->args = std::move(args);
    return fold(std::move(n));
  }

  // Kind, width and decimals of a function's result; false (with the error
  // set) for arguments the function cannot take.
  bool shape(expr_node& n, const token& name, const std::vector<node_ptr>& a) {
    auto text_result = [&](int64_t width) {
      n.kind = value_kind::text;
      n.width = clamp_width(width);
      return true;
    };
    auto number_result = [&](int width, int decimals) {
      n.kind = value_kind::number;
      n.width = width;
      n.decimals = decimals;
      return true;
    };
    auto logical_result = [&] {
      n.kind = value_kind::logical;
      n.width = 1;
      return true;
    };
    auto same_kinds = [&](size_t from) {
      for (size_t i = from + 1; i < a.size(); ++i)
        if (a[i]->kind != a[from]->kind) return false;
      return true;
    };
    // Empty when the argument is missing or not constant; the cases below then use a bound that
    // does not depend on its value.
    auto arg_int = [&](size_t i) { return i < a.size() ? constant_int(*a[i]) : std::nullopt; };
    const int w0 = a.empty() ? 0 : a[0]->width;
    switch (n.code) {
      case op::upper:
      case op::lower:
      case op::alltrim:
      case op::rtrim:
      case op::ltrim:
        n.page = &fields_.page();
        return text_result(w0);
      case op::left:
      case op::right: {
        auto k = arg_int(1);
        return text_result(k ? std::clamp<int64_t>(*k, 0, w0) : w0);
      }
      case op::substr: {
        auto start = arg_int(1);
        // From a field of 20 bytes, start 6 leaves 15 and a count of 3 then gives 3; start 30
        // leaves nothing. A start below 1 counts as 1, as in text_of.
        int64_t avail = start ? std::max<int64_t>(0, w0 - (std::max<int64_t>(*start, 1) - 1)) : w0;
        auto k = arg_int(2);
        return text_result(k ? std::clamp<int64_t>(*k, 0, avail) : avail);
      }
      case op::padl:
      case op::padr: {
        auto k = arg_int(1);
        // This is also the limit text_of applies to each record, so a length that comes from a
        // field is cut at 254 or at the operand's own width, whichever is larger.
        return text_result(k ? std::max<int64_t>(*k, 0) : std::max(w0, runtime_width));
      }
      case op::space: {
        auto k = arg_int(0);
        return text_result(k ? std::max<int64_t>(*k, 0) : runtime_width);
      }
      case op::replicate: {
        auto k = arg_int(1);
        // Worked out in 64 bits, as the count may be as large as 2^40; text_result then brings the
        // product down to what fits an int.
        return text_result(k ? int64_t{w0} * std::max<int64_t>(*k, 0)
                             : std::max(w0, runtime_width));
      }
      case op::str: {
        if (a.size() < 2) return text_result(10);
        auto k = arg_int(1);
        return text_result(k ? std::max<int64_t>(*k, 0) : runtime_width);
      }
      case op::dtos:
        return text_result(8);
      case op::dtoc:
        return text_result(10);
      case op::len:
      case op::at:
      case op::recno:
        return number_result(10, 0);
      case op::val:
        return number_result(number_width(w0 + 1), 0);
      case op::year:
        return number_result(4, 0);
      case op::month:
      case op::day:
        return number_result(2, 0);
      case op::abs:
        return number_result(a[0]->width, a[0]->decimals);
      case op::int_:
        return number_result(a[0]->width, 0);
      case op::round: {
        auto k = arg_int(1);
        int d =
            k ? static_cast<int>(std::clamp<int64_t>(*k, 0, decimal::max_scale)) : a[0]->decimals;
        return number_result(number_width(a[0]->width + 1), d);
      }
      case op::inlist:
        if (!same_kinds(0)) return type_mismatch(name.pos), false;
        return logical_result();
      case op::between:
        if (!same_kinds(0) || a[0]->kind == value_kind::logical)
          return type_mismatch(name.pos), false;
        return logical_result();
      case op::isnull:
        // The null flag belongs to a field of the record, so ISNULL(UPPER(NAME)) has nothing to
        // ask about and is refused.
        if (a[0]->code != op::field) return bad_arguments(name, "Pogrešna vrsta argumenta"), false;
        return logical_result();
      case op::iif:
      case op::min:
      case op::max: {
        // IIF's first argument is the condition and does not take part in the comparison of kinds.
        // Width and decimals are the largest among the possible results, since the choice falls
        // per record. IIF may yield a logical value, MIN and MAX may not.
        size_t from = n.code == op::iif ? 1 : 0;
        if (!same_kinds(from)) return type_mismatch(name.pos), false;
        value_kind k = a[from]->kind;
        if (n.code != op::iif && k == value_kind::logical) return type_mismatch(name.pos), false;
        int w = 0, d = 0;
        for (size_t i = from; i < a.size(); ++i) {
          w = std::max(w, a[i]->width);
          d = std::max(d, a[i]->decimals);
        }
        n.kind = k;
        n.width = w;
        n.decimals = k == value_kind::number ? d : 0;
        return true;
      }
      default:
        // Serves EMPTY and DELETED. A function added to the table without a case above would be
        // compiled as logical as well.
        return logical_result();
    }
  }

  std::string_view src_;
  const layout& fields_;
  std::vector<token> tokens_;
  size_t at_ = 0;
  int nesting_ = 0;
  status error_;
};

}  // namespace

// Defined here, where expr_node is a complete type, as destroying the tree through unique_ptr
// requires.
expression::expression() = default;
expression::~expression() = default;
expression::expression(expression&&) noexcept = default;
expression& expression::operator=(expression&&) noexcept = default;

result<expression> expression::compile(std::string_view source, const layout& fields) {
  // The source is needed during this call only and is copied at the end. The nodes keep field
  // indexes, offsets and a pointer to the code page of `fields`, so the result fits only records
  // of that layout, and the code page must outlive it.
  compiler c(source, fields);
  auto root = c.run();
  if (!root) return root.error();
  expression e;
  e.root_ = std::move(*root);
  e.source_ = std::string(source);
  return e;
}

// An expression that was not compiled answers as a logical of width 0, and evaluating it gives a
// default value.
value_kind expression::kind() const { return root_ ? root_->kind : value_kind::logical; }

int expression::width() const { return root_ ? root_->width : 0; }

int expression::decimals() const {
  return root_ && root_->kind == value_kind::number ? root_->decimals : 0;
}

int expression::single_field() const {
  // The index of the field when the expression is that field and nothing more, else -1: NAME and
  // (NAME) qualify, UPPER(NAME) does not.
  return root_ && root_->code == op::field ? root_->field : -1;
}

value expression::eval(const record_view& r) const {
  value v;
  if (!root_) return v;
  // Room for the longest result at once; intermediate text may still make the string grow beyond
  // it.
  if (root_->kind == value_kind::text) v.text.reserve(static_cast<size_t>(root_->width));
  eval_node(*root_, r, v);
  return v;
}

void expression::eval(const record_view& r, value& out) const {
  if (!root_) {
    out = value();
    return;
  }
  // Meant for many records with one `out`: its text buffer is used again, where the overload above
  // makes a new value each time.
  eval_node(*root_, r, out);
}

bool expression::test(const record_view& r) const {
  // False for an expression that is missing or not logical, so such a condition selects no record.
  // The answer comes straight from flag_of without building a value.
  if (!root_ || root_->kind != value_kind::logical) return false;
  return flag_of(*root_, r, scratch());
}

}  // namespace platform::dbf
