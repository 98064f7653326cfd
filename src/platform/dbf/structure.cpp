/*
 * Decodes the raw bytes of a dBase record into typed values and answers lookups over a table's
 * fields. A layout says where each field lies; record_view takes the bytes at that offset and
 * reads them by the field's type, so the layout has to match the buffer and the index has to be
 * one of that layout's fields. Nothing here returns an error object: unreadable values come back
 * as zero, an empty date or false, with number reporting through ok and memo_block through
 * 0xFFFFFFFF.
 */
#include "platform/dbf/structure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dbf/bytes.h"
#include "platform/text.h"

namespace platform::dbf {

namespace {}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only A to Z are folded, so letters outside ASCII have to match byte for byte, whatever the
    // locale or code page.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

field_def character(std::string name, int width) {
  return {std::move(name), field_type::character, width, 0, 0};
}
field_def numeric(std::string name, int width, int decimals) {
  return {std::move(name), field_type::numeric, width, decimals, 0};
}
field_def date_field(std::string name) { return {std::move(name), field_type::date, 8, 0, 0}; }
field_def logical(std::string name) { return {std::move(name), field_type::logical, 1, 0, 0}; }
field_def memo(std::string name) { return {std::move(name), field_type::memo, 4, 0, 0}; }
field_def integer(std::string name) { return {std::move(name), field_type::integer, 4, 0, 0}; }
field_def datetime(std::string name) { return {std::move(name), field_type::datetime, 8, 0, 0}; }
// The 4 decimals match the scale number() uses for this type: a stored 123400 reads as 12.34.
field_def currency(std::string name) { return {std::move(name), field_type::currency, 8, 4, 0}; }
field_def double_field(std::string name, int decimals) {
  return {std::move(name), field_type::double_, 8, decimals, 0};
}

const field_def* table_def::find_field(std::string_view n) const {
  for (const auto& f : fields)
    if (same_name(f.name, n)) return &f;
  return nullptr;
}

const tag_def* table_def::find_tag(std::string_view n) const {
  for (const auto& t : tags)
    if (same_name(t.name, n)) return &t;
  return nullptr;
}

layout::layout(std::vector<field_info> fields, int record_length, const codepage& cp, dialect d)
    : fields_(std::move(fields)), record_length_(record_length), page_(&cp), dialect_(d) {
  for (int i = 0; i < size(); ++i) {
    fields_[static_cast<size_t>(i)].name = ascii_lower(fields_[static_cast<size_t>(i)].name);
    // is_null finds the null bits through this index; it stays -1 when the table has no such
    // field.
    if (fields_[static_cast<size_t>(i)].type == field_type::nullflags) nullflags_ = i;
  }
}

int layout::find(std::string_view name) const {
  for (int i = 0; i < size(); ++i)
    if (same_name(fields_[static_cast<size_t>(i)].name, name)) return i;
  return -1;
}

bool layout::has_memo() const {
  return std::any_of(fields_.begin(), fields_.end(),
                     [](const field_info& f) { return is_memo_type(f.type); });
}

bool layout::binary_memo_pointers() const {
  return dialect_ == dialect::vfp || dialect_ == dialect::vfp_autoinc;
}

std::string_view record_view::raw(int field) const {
  const field_info& f = (*layout_)[field];
  return {bytes_ + f.offset, static_cast<size_t>(f.width)};
}

std::string_view record_view::raw_text(int field) const {
  return trim_right(raw(field), field_padding);
}

std::string record_view::text(int field) const { return layout_->page().to_utf8(raw_text(field)); }

decimal record_view::number(int field, bool* ok) const {
  const field_info& f = (*layout_)[field];
  const char* p = bytes_ + f.offset;
  if (ok) *ok = true;
  switch (f.type) {
    case field_type::numeric:
    case field_type::floating: {
      // Sums over millions of postings read these fields: the form dBase
      // programs write (blanks, a sign, digits, a point) is read here, and
      // anything else goes to the full reader.
      int64_t units;
      int scale;
      // A field holding "  -12.50" comes back as units -1250 and scale 2; more than 18 digits,
      // which might not fit an int64_t, go on to parse_field.
      if (plain_number(p, f.width, units, scale)) return decimal::from_units(units, scale);
      auto v = decimal::parse_field(std::string_view(p, static_cast<size_t>(f.width)));
      if (!v) {
        if (ok) *ok = false;
        return {};
      }
      return *v;
    }
    case field_type::integer:
      return decimal(static_cast<int32_t>(le32(p)));
    case field_type::currency:
      return decimal::from_units(static_cast<int64_t>(le64(p)), 4);
    case field_type::double_: {
      double d;
      std::memcpy(&d, p, 8);
      // NaN and infinity have no decimal value, so they count as damaged.
      if (!std::isfinite(d)) {
        if (ok) *ok = false;
        return {};
      }
      // At least six decimals are asked for, so 0.125 in a field that declares 2 keeps its third
      // decimal.
      return decimal::from_double(d, std::max(f.decimals, 6)).normalized();
    }
    default:
      if (ok) *ok = false;
      return {};
  }
}

platform::date record_view::day(int field) const {
  const field_info& f = (*layout_)[field];
  const char* p = bytes_ + f.offset;
  if (f.type == field_type::date) {
    auto d = platform::date::from_dtos(std::string_view(p, 8));
    // Text that from_dtos refuses gives the default date, not an error.
    return d ? *d : platform::date();
  }
  if (f.type == field_type::datetime) return stamp(field).day;
  return {};
}

date_time record_view::stamp(int field) const {
  const field_info& f = (*layout_)[field];
  const char* p = bytes_ + f.offset;
  if (f.type == field_type::date) return {day(field), {}};
  if (f.type != field_type::datetime) return {};
  auto jd = static_cast<int32_t>(le32(p));
  auto ms = static_cast<int32_t>(le32(p + 4));
  date_time out;
  if (auto d = platform::date::from_julian(jd)) out.day = *d;
  // A time outside one day (86400000 ms) becomes midnight, while the day is kept.
  if (ms < 0 || ms >= 86400000) ms = 0;
  // 45296789 ms becomes 12 h, 34 min, 56 s and 789 ms.
  out.time = {ms / 3600000, (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000};
  return out;
}

bool record_view::flag(int field) const {
  const field_info& f = (*layout_)[field];
  char c = bytes_[f.offset];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

int64_t record_view::whole(int field) const {
  const field_info& f = (*layout_)[field];
  if (f.type == field_type::integer) return static_cast<int32_t>(le32(bytes_ + f.offset));
  // Other types go through number(), so damaged text gives 0 and -3.7 gives -3; a value beyond
  // int64_t also ends as 0.
  decimal d = number(field).truncated(0);
  auto v = d.to_int64();
  return v ? *v : 0;
}

bool record_view::is_null(int field) const {
  const field_info& f = (*layout_)[field];
  int nf = layout_->nullflags_index();
  if (f.null_bit < 0 || nf < 0) return false;
  const field_info& n = (*layout_)[nf];
  int byte = f.null_bit / 8;
  if (byte >= n.width) return false;
  // Bit 10 is bit 2 of the second byte: 10 / 8 = 1 and 10 % 8 = 2.
  return (static_cast<uint8_t>(bytes_[n.offset + byte]) >> (f.null_bit % 8)) & 1;
}

uint32_t record_view::memo_block(int field) const {
  const field_info& f = (*layout_)[field];
  const char* p = bytes_ + f.offset;
  if (f.width == 4) return le32(p);
  uint32_t v = 0;
  // In the ASCII form blanks and NULs are skipped wherever they stand, so an empty field yields 0,
  // no memo.
  for (int i = 0; i < f.width; ++i) {
    char c = p[i];
    if (c >= '0' && c <= '9') {
      // At 429496728 one more digit gives at most 4294967289, still below 2^32; a larger v could
      // wrap round to another memo's block.
      if (v > 429496728u) return 0xFFFFFFFFu;  // not a block any file can have
      v = v * 10 + static_cast<uint32_t>(c - '0');
    } else if (c != ' ' && c != '\0') {
      return 0xFFFFFFFFu;
    }
  }
  return v;
}

}  // namespace platform::dbf
