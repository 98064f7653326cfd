/*
 * Turns the debit and credit bytes of a posting into integers in the field's smallest unit,
 * falling back to exact decimals, and turns summed totals back into decimals.
 * posting_amounts::of() looks up the two fields once; after that the header's units() calls one()
 * for each amount, and read() turns to exact() as soon as one() refuses either. The text helpers
 * treat NUL and blank padding alike, so that merged sums do not split one code in two.
 */
#include "data/posting_sums.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/text.h"

namespace data {

namespace dbf = platform::dbf;
using platform::decimal;

std::string_view stored_text(const char* p, int width) {
  return platform::trim_right({p, static_cast<size_t>(width)}, platform::field_padding);
}

// Reads exactly `width` bytes, so the key needs no terminator. A pointer into `scratch` holds only
// until the next call that rewrites it.
const char* blank_padded(const char* key, int width, std::string& scratch) {
  if (!std::memchr(key, '\0', static_cast<size_t>(width))) return key;
  scratch.assign(key, static_cast<size_t>(width));
  std::replace(scratch.begin(), scratch.end(), '\0', ' ');
  return scratch.data();
}

// Word by word: most fields of a posting are mostly blanks.
bool blank_field(const char* p, int width) {
  constexpr uint64_t blanks = 0x2020202020202020ull;
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w != blanks) break;
  }
  // Takes the tail and also any word that was not all blanks: a NUL among blanks stops the loop
  // above yet still counts as blank here.
  for (; i < width; ++i)
    if (p[i] != ' ' && p[i] != '\0') return false;
  return true;
}

platform::result<posting_amounts> posting_amounts::of(const dbf::layout& l,
                                                      std::string_view table) {
  posting_amounts a;
  // Only the pointer is kept, and read() builds record views from it, so the layout must outlive
  // the result.
  a.layout_ = &l;
  a.debit_ = l.find("duguje");
  a.credit_ = l.find("potrazuje");
  if (a.debit_ < 0 || a.credit_ < 0)
    return platform::status(platform::error_kind::not_found,
                            "Tablica " + std::string(table) + " nema polja duguje i potrazuje.",
                            std::string(table));
  const dbf::field_info &d = l[a.debit_], &p = l[a.credit_];
  a.o_debit_ = d.offset, a.w_debit_ = d.width, a.debit_scale_ = d.decimals;
  a.o_credit_ = p.offset, a.w_credit_ = p.width, a.credit_scale_ = p.decimals;
  auto whole = [](dbf::field_type t) {
    return t == dbf::field_type::numeric || t == dbf::field_type::floating;
  };
  a.whole_debit_ = whole(d.type);
  a.whole_credit_ = whole(p.type);
  return a;
}

// The form dBase programs write in N fields: blanks, a sign, digits and a
// point; anything else (NUL padding, damage) goes to the full reader.
bool posting_amounts::one(const char* f, int width, int decimals, bool whole, int64_t& out) {
  if (!whole) return false;
  constexpr uint64_t blanks = 0x2020202020202020ull;
  const char* p = f;
  const char* const end = f + width;
  for (uint64_t w; end - p >= 8; p += 8) {
    std::memcpy(&w, p, 8);
    if (w != blanks) break;
  }
  while (p < end && *p == ' ') ++p;
  if (p == end) {
    out = 0;
    return true;
  }
  const bool negative = *p == '-';
  if (negative) ++p;
  uint64_t v = 0;
  int digits = 0;
  const char* point = nullptr;
  for (; p < end; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - '0';
    if (d <= 9) {
      v = v * 10 + d;
      ++digits;
    } else if (*p == '.' && !point) {
      point = p;
    } else {
      break;
    }
  }
  // Something other than a number's characters was met. A field of mere padding is still zero;
  // "12.50" followed by a blank is left to exact().
  if (p != end) {
    if (!blank_field(f, width)) return false;
    out = 0;
    return true;
  }
  // Eighteen digits always fit 64 bits. With more, `v` may have wrapped, but it is discarded here
  // unused.
  if (digits == 0 || digits > 18) return false;
  int scale = point ? static_cast<int>(end - point - 1) : 0;
  if (scale > decimals) return false;
  int64_t units = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  constexpr int64_t most = std::numeric_limits<int64_t>::max() / 10;
  // Brings the value to the declared decimals: with two, "12.5" is read as 125 at scale 1 and
  // becomes 1250. The bound is tested before multiplying, since signed overflow is undefined.
  for (; scale < decimals; ++scale) {
    if (units > most || units < -most) return false;
    units *= 10;
  }
  out = units;
  return true;
}

bool posting_amounts::exact(const dbf::record_view& r, decimal& d, decimal& p) const {
  bool ok_d = true, ok_p = true;
  d = r.number(debit_, &ok_d);
  p = r.number(credit_, &ok_p);
  return ok_d && ok_p;
}

decimal posting_total::debit(int debit_scale) const {
  return decimal::from_units(debit_units, debit_scale) + debit_other;
}

decimal posting_total::credit(int credit_scale) const {
  return decimal::from_units(credit_units, credit_scale) + credit_other;
}

// Units are added as they stand, so both totals must come from fields of the same scales.
posting_total& posting_total::operator+=(const posting_total& o) {
  count += o.count;
  debit_units += o.debit_units;
  credit_units += o.credit_units;
  debit_other += o.debit_other;
  credit_other += o.credit_other;
  return *this;
}

}  // namespace data
