/*
 * Builds, reads and changes one table record in place, as the raw bytes laid out by the table's
 * layout. Readers turn a name into a field index and decode through a temporary view. Setters
 * check the value against the field's type and encode it straight into the bytes, except memo
 * contents, which wait in a map keyed by field index. A refused value returns a status before any
 * byte is touched, so the record stays as it was.
 */
#include "platform/dbf/record.h"

#include <cmath>
#include <cstring>

#include "platform/dbf/bytes.h"

namespace platform::dbf {

namespace {

// The context carries the bare field name, with no marker after it, so overflowing_field returns
// empty for these refusals.
status bad_value(const field_info& f, std::string why) {
  return status(error_kind::invalid_input, "Polje „" + f.name + "“: " + why + ".", f.name);
}

// Suffix that set_number puts on the status context and overflowing_field looks for; both must use
// this same constant.
constexpr std::string_view too_many_digits = " (previše znamenaka)";

}  // namespace

// original_ copies the member bytes_, not the moved-from parameter, which works because bytes_ is
// declared before original_ in the class.
record::record(std::shared_ptr<const layout> fields, std::string bytes, uint32_t recno)
    : layout_(std::move(fields)), bytes_(std::move(bytes)), original_(bytes_), recno_(recno) {}

// Makes the given bytes the new baseline: current and original are equal again and memos not yet
// written are dropped. The layout stays, so the bytes must follow it.
void record::rebase(std::string bytes, uint32_t recno) {
  bytes_ = std::move(bytes);
  original_ = bytes_;
  recno_ = recno;
  memos_.clear();
}

// Writes st only when the name is unknown, so callers return st just when the index is negative.
int record::field_or_error(std::string_view name, status& st) const {
  int i = index_of(name);
  if (i < 0)
    st = status(error_kind::not_found, "Tablica nema polje „" + std::string(name) + "“.",
                std::string(name));
  return i;
}

// A default-constructed record has no layout; -1 here keeps the getters from making a view over a
// null one.
int record::index_of(std::string_view field) const { return layout_ ? layout_->find(field) : -1; }

std::string record::text(std::string_view field) const {
  int i = index_of(field);
  return i < 0 ? std::string() : view().text(i);
}
decimal record::number(std::string_view field) const {
  int i = index_of(field);
  return i < 0 ? decimal() : view().number(i);
}
platform::date record::day(std::string_view field) const {
  int i = index_of(field);
  return i < 0 ? platform::date() : view().day(i);
}
bool record::flag(std::string_view field) const {
  int i = index_of(field);
  return i >= 0 && view().flag(i);
}
int64_t record::whole(std::string_view field) const {
  int i = index_of(field);
  return i < 0 ? 0 : view().whole(i);
}
date_time record::stamp(std::string_view field) const {
  int i = index_of(field);
  return i < 0 ? date_time() : view().stamp(i);
}
bool record::is_null(std::string_view field) const {
  int i = index_of(field);
  return i >= 0 && view().is_null(i);
}

// Does nothing for a field without a null bit, so setters can call it for any field. The bits are
// numbered across the bytes of the null-flags field: null_bit 10 is byte 1, mask 4.
void record::set_null_bit(int field, bool null) {
  const field_info& f = (*layout_)[field];
  int nf = layout_->nullflags_index();
  if (f.null_bit < 0 || nf < 0) return;
  const field_info& n = (*layout_)[nf];
  int byte = f.null_bit / 8;
  if (byte >= n.width) return;
  auto& b = reinterpret_cast<uint8_t&>(bytes_[static_cast<size_t>(n.offset + byte)]);
  uint8_t bit = static_cast<uint8_t>(1u << (f.null_bit % 8));
  b = null ? (b | bit) : (b & ~bit);
}

// The index is not checked here; it must be a valid one, as the overload by name ensures.
status record::set_text(int i, std::string_view utf8) {
  const field_info& f = (*layout_)[i];
  if (is_memo_type(f.type)) {
    auto bytes = layout_->page().from_utf8(utf8);
    if (!bytes) return bad_value(f, bytes.error().message());
    memos_[i] = std::move(*bytes);
    set_null_bit(i, false);
    return {};
  }
  if (f.type != field_type::character && f.type != field_type::varchar)
    return bad_value(f, "nije tekstualno polje");
  auto bytes = layout_->page().from_utf8(utf8);
  if (!bytes) return bad_value(f, bytes.error().message());
  std::string_view b = *bytes;
  // Trailing blanks are padding anyway; only real text must fit.
  while (b.size() > static_cast<size_t>(f.width) && b.back() == ' ') b.remove_suffix(1);
  // The length counts bytes after conversion to the table's page, not UTF-8 bytes. With width 5,
  // "abc" and four blanks was trimmed to 5 bytes and passes, while "abcdef" is refused.
  if (b.size() > static_cast<size_t>(f.width))
    return bad_value(
        f, "tekst „" + std::string(utf8) + "“ je dulji od " + std::to_string(f.width) + " znakova");
  char* p = at(i);
  std::memcpy(p, b.data(), b.size());
  std::memset(p + b.size(), ' ', static_cast<size_t>(f.width) - b.size());
  set_null_bit(i, false);
  return {};
}

status record::set_raw(std::string_view field, std::string_view raw) {
  status st;
  int i = field_or_error(field, st);
  if (i < 0) return st;
  const field_info& f = (*layout_)[i];
  char* p = at(i);
  size_t n = std::min(raw.size(), static_cast<size_t>(f.width));
  std::memcpy(p, raw.data(), n);
  // Types stored as characters are filled with blanks, the others with zero bytes. A 3-byte value
  // in a character field of width 5 gets two blanks.
  std::memset(p + n,
              f.type == field_type::character || f.type == field_type::numeric ||
                      f.type == field_type::floating || f.type == field_type::date ||
                      f.type == field_type::logical
                  ? ' '
                  : '\0',
              static_cast<size_t>(f.width) - n);
  return {};
}

status record::set_number(int i, const decimal& v) {
  const field_info& f = (*layout_)[i];
  char* p = at(i);
  switch (f.type) {
    case field_type::numeric:
    case field_type::floating: {
      auto text = v.to_field(f.width, f.decimals);
      if (!text)
        return status(error_kind::invalid_input,
                      "Polje „" + f.name + "“: iznos " + v.to_string() + " ne stane u " +
                          std::to_string(f.width) + " znakova.",
                      f.name + std::string(too_many_digits));
      // Copies exactly the field's width, so to_field must return text already padded to it.
      std::memcpy(p, text->data(), static_cast<size_t>(f.width));
      break;
    }
    case field_type::integer: {
      auto w = v.to_int64();
      // The range is checked before the narrowing cast, which would turn 3000000000 into a
      // negative number.
      if (!w || *w < INT32_MIN || *w > INT32_MAX)
        return bad_value(f, "vrijednost " + v.to_string() + " nije cijeli broj koji polje prima");
      put_le32(p, static_cast<uint32_t>(static_cast<int32_t>(*w)));
      break;
    }
    case field_type::currency: {
      decimal r = v.rounded(4);
      __int128 u = r.units();
      // Brings the units to four places: 12.5 held as 125 at scale 1 is multiplied three times and
      // stored as 125000. The 128-bit type leaves room to test the 64-bit range afterwards.
      for (int s = r.scale(); s < 4; ++s) u *= 10;
      if (u > INT64_MAX || u < INT64_MIN) return bad_value(f, "iznos je prevelik");
      put_le64(p, static_cast<uint64_t>(static_cast<int64_t>(u)));
      break;
    }
    case field_type::double_: {
      double d = v.to_double();
      std::memcpy(p, &d, 8);
      break;
    }
    default:
      return bad_value(f, "nije brojčano polje");
  }
  // Reached only when a value was stored; every refusal has returned already, leaving the null bit
  // alone.
  set_null_bit(i, false);
  return {};
}

status record::set_date(int i, platform::date d) {
  const field_info& f = (*layout_)[i];
  char* p = at(i);
  if (f.type == field_type::date) {
    std::string s = d.dtos();
    std::memcpy(p, s.data(), 8);
  } else if (f.type == field_type::datetime) {
    // Day number in the first four bytes, milliseconds since midnight in the next four; a plain
    // date is stored as midnight.
    put_le32(p, d.empty() ? 0 : static_cast<uint32_t>(d.julian()));
    put_le32(p + 4, 0);
  } else {
    return bad_value(f, "nije polje datuma");
  }
  set_null_bit(i, false);
  return {};
}

status record::set_flag(int i, bool v) {
  const field_info& f = (*layout_)[i];
  if (f.type != field_type::logical) return bad_value(f, "nije logičko polje");
  *at(i) = v ? 'T' : 'F';
  set_null_bit(i, false);
  return {};
}

status record::set_text(std::string_view field, std::string_view utf8) {
  status st;
  int i = field_or_error(field, st);
  return i < 0 ? st : set_text(i, utf8);
}
status record::set_number(std::string_view field, const decimal& v) {
  status st;
  int i = field_or_error(field, st);
  return i < 0 ? st : set_number(i, v);
}
status record::set_date(std::string_view field, platform::date d) {
  status st;
  int i = field_or_error(field, st);
  return i < 0 ? st : set_date(i, d);
}
status record::set_flag(std::string_view field, bool v) {
  status st;
  int i = field_or_error(field, st);
  return i < 0 ? st : set_flag(i, v);
}

status record::set_stamp(std::string_view field, const date_time& t) {
  status st;
  int i = field_or_error(field, st);
  if (i < 0) return st;
  const field_info& f = (*layout_)[i];
  // A date field keeps the day and drops the time.
  if (f.type == field_type::date) return set_date(i, t.day);
  if (f.type != field_type::datetime) return bad_value(f, "nije polje datuma i vremena");
  char* p = at(i);
  put_le32(p, t.day.empty() ? 0 : static_cast<uint32_t>(t.day.julian()));
  // 01:02:03.004 gives 3723004; a whole day is under 86400000, so int is enough.
  int ms = ((t.time.hour * 60 + t.time.minute) * 60 + t.time.second) * 1000 + t.time.millisecond;
  // An empty day zeroes the time too, whatever t.time holds.
  put_le32(p + 4, static_cast<uint32_t>(t.day.empty() ? 0 : ms));
  set_null_bit(i, false);
  return {};
}

status record::set_null(std::string_view field) {
  status st;
  int i = field_or_error(field, st);
  if (i < 0) return st;
  const field_info& f = (*layout_)[i];
  // Without this test set_null_bit would silently do nothing and the caller would be told it
  // succeeded.
  if (f.null_bit < 0) return bad_value(f, "polje ne prima praznu vrijednost (NULL)");
  // Only the flag changes; the field's own bytes keep their old value.
  set_null_bit(i, true);
  return {};
}

status record::set_memo_bytes(std::string_view field, std::string bytes) {
  status st;
  int i = field_or_error(field, st);
  if (i < 0) return st;
  const field_info& f = (*layout_)[i];
  if (!is_memo_type(f.type)) return bad_value(f, "nije memo polje");
  // A later call for the same field replaces the waiting value. The field's bytes in the record
  // are not changed here.
  memos_[i] = std::move(bytes);
  set_null_bit(i, false);
  return {};
}

// Recognises the refusal by kind and context suffix: "kolicina (previše znamenaka)" yields
// "kolicina". A context no longer than the suffix has no name in it and gives empty, which also
// keeps the subtraction from wrapping.
std::string overflowing_field(const status& st) {
  const std::string& c = st.context();
  if (st.kind() != error_kind::invalid_input || c.size() <= too_many_digits.size() ||
      c.compare(c.size() - too_many_digits.size(), too_many_digits.size(), too_many_digits) != 0)
    return {};
  return c.substr(0, c.size() - too_many_digits.size());
}

}  // namespace platform::dbf
