// The structure of a dBase table: its fields and the index orders kept
// over it.
//
// `table_def` is what a program asks for when it creates a table (and what
// the table catalogue of the data set holds); `layout` is what an open table
// has, read from the file's header, with each field's offset in the record.
// A `record_view` reads typed field values out of the bytes of one record
// without copying them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace platform::dbf {

// Field types of dBase III, FoxPro 2 and Visual FoxPro tables, by their
// letter in the field descriptor.
enum class field_type : char {
  character = 'C',
  numeric = 'N',
  floating = 'F',
  date = 'D',
  logical = 'L',
  memo = 'M',
  general = 'G',   // OLE object, kept as a memo of bytes
  integer = 'I',   // 4-byte little-endian signed
  double_ = 'B',   // 8-byte IEEE double (Visual FoxPro)
  datetime = 'T',  // Julian day and milliseconds, two 4-byte integers
  currency = 'Y',  // 8-byte integer of 1/10000 units
  varchar = 'V',   // Visual FoxPro variable character
  varbinary = 'Q',
  blob = 'W',
  nullflags = '0',  // Visual FoxPro's hidden _NullFlags field
};

// Fields whose record bytes point to a memo in the memo file.
constexpr bool is_memo_type(field_type t) {
  return t == field_type::memo || t == field_type::general || t == field_type::blob;
}

// Field and tag names compare without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b);

// Descriptor flags of Visual FoxPro fields.
enum : uint8_t {
  field_system = 0x01,
  field_nullable = 0x02,
  field_binary = 0x04,
  field_autoinc = 0x0C,
};

struct field_def {
  std::string name;  // up to 10 characters; stored in upper case
  field_type type = field_type::character;
  int width = 0;
  int decimals = 0;
  uint8_t flags = 0;  // field_nullable, field_binary
};

// Shorthands for table definitions.
field_def character(std::string name, int width);
field_def numeric(std::string name, int width, int decimals = 0);
field_def date_field(std::string name);
field_def logical(std::string name);
field_def memo(std::string name);
field_def integer(std::string name);
field_def datetime(std::string name);
field_def currency(std::string name);
field_def double_field(std::string name, int decimals = 0);

// An index order over a table, kept by the engine from a key expression
// (xBase syntax over the table's fields: `racun`, `UPPER(komitent)`,
// `DTOS(datum)+codedok`, `STR(brojkur,10)`).
struct tag_def {
  std::string name;
  std::string key;
  // Only records for which this logical expression holds are in the order
  // ("LEN(ALLTRIM(racun))=3"); empty for all records.
  std::string condition;
  bool descending = false;
  // Two undeleted records may not have equal keys; a write that would make
  // them so is refused with duplicate_key.
  bool unique = false;
  // "" sorts text as the other programs of the dBase family sort it in the
  // table's code page (windows-1250: byte order with the Croatian letters
  // after their base letters, capitals before small letters; other pages:
  // the stored bytes). "hr" sorts by Croatian alphabetical order without
  // regard to case; as an UPPER(...) key it is the family's order (capitals
  // alone), which a .cdx holds, otherwise the order is kept in memory only.
  std::string collation;
};

// The dBase dialects a table can be created in (the first header byte).
enum class dialect : uint8_t {
  dbase3 = 0x03,        // dBase III / FoxBASE+, no memo
  dbase3_memo = 0x83,   // dBase III with .dbt memo
  dbase4_memo = 0x8B,   // dBase IV with .dbt memo
  foxpro2_memo = 0xF5,  // FoxPro 2.x with .fpt memo
  vfp = 0x30,           // Visual FoxPro
  vfp_autoinc = 0x31,   // Visual FoxPro with autoincrement fields
};

struct table_def {
  std::string name;  // file name without extension, lower case
  std::vector<field_def> fields;
  std::vector<tag_def> tags;
  dialect format = dialect::vfp;
  int codepage = 1250;

  const field_def* find_field(std::string_view name) const;
  const tag_def* find_tag(std::string_view name) const;
};

// One field of an open table.
struct field_info {
  std::string name;  // lower case
  field_type type = field_type::character;
  int width = 0;
  int decimals = 0;
  int offset = 0;  // from the start of the record, the deletion byte being 0
  uint8_t flags = 0;
  int null_bit = -1;  // bit in _NullFlags, when nullable
};

// The fields of an open table, with their offsets.
class layout {
 public:
  layout() = default;
  layout(std::vector<field_info> fields, int record_length, const codepage& cp, dialect d);

  const std::vector<field_info>& fields() const { return fields_; }
  int size() const { return static_cast<int>(fields_.size()); }
  const field_info& operator[](int i) const { return fields_[static_cast<size_t>(i)]; }
  // Index of a field by name (any case), -1 when the table has none.
  int find(std::string_view name) const;
  int record_length() const { return record_length_; }
  const codepage& page() const { return *page_; }
  dialect format() const { return dialect_; }
  bool has_memo() const;
  // Memo pointers are 4-byte binary in Visual FoxPro tables, 10 ASCII digits
  // in the older dialects.
  bool binary_memo_pointers() const;
  int nullflags_index() const { return nullflags_; }

 private:
  std::vector<field_info> fields_;
  int record_length_ = 0;
  const codepage* page_ = &codepage::cp1250();
  dialect dialect_ = dialect::vfp;
  int nullflags_ = -1;
};

// Typed access to the bytes of one record. The bytes belong to the caller
// (a table's buffer or a `record`); the view is valid while they are.
// Field arguments are indexes from `layout::find`.
class record_view {
 public:
  record_view() = default;
  record_view(const layout* l, const char* bytes, uint32_t recno)
      : layout_(l), bytes_(bytes), recno_(recno) {}

  const layout& fields() const { return *layout_; }
  uint32_t recno() const { return recno_; }
  bool deleted() const { return bytes_[0] == '*'; }
  const char* bytes() const { return bytes_; }

  // The stored bytes of a field, in the table's code page, padding included.
  std::string_view raw(int field) const;
  // Character field as UTF-8, trailing blanks removed (leading ones kept).
  std::string text(int field) const;
  // Character field in the table's code page, trailing blanks removed.
  std::string_view raw_text(int field) const;
  // N, F, I, B, Y fields; blanks are zero. Damaged text gives zero and sets
  // `ok` false when asked for.
  decimal number(int field, bool* ok = nullptr) const;
  // An N or F field as a whole count of units of its declared decimals
  // (12.34 in an N(15,2) field is 1234), for sums over many records that
  // stay in integers until the end. False when the stored text is not in
  // that form (more decimals than declared, damaged text): use number().
  bool units(int field, int64_t& out) const {
    const field_info& f = (*layout_)[field];
    int scale;
    if ((f.type != field_type::numeric && f.type != field_type::floating) ||
        !plain_number(bytes_ + f.offset, f.width, out, scale) || scale > f.decimals)
      return false;
    for (; scale < f.decimals; ++scale) out *= 10;
    return true;
  }

  // Reads the plain form dBase programs write in N fields (blanks, a sign,
  // digits, one point) as a whole number and its decimals; false for
  // anything else, which the full reader takes.
  static bool plain_number(const char* p, int w, int64_t& units, int& scale) {
    int i = 0;
    while (i < w && p[i] == ' ') ++i;
    if (i == w) {
      units = 0, scale = 0;
      return true;
    }
    bool neg = p[i] == '-';
    if (neg) ++i;
    int64_t v = 0;
    int digits = 0, sc = -1;
    for (; i < w; ++i) {
      char c = p[i];
      if (c >= '0' && c <= '9') {
        v = v * 10 + (c - '0');
        ++digits;
        if (sc >= 0) ++sc;
      } else if (c == '.' && sc < 0) {
        sc = 0;
      } else {
        return false;
      }
    }
    if (digits == 0 || digits > 18) return false;
    units = neg ? -v : v;
    scale = sc < 0 ? 0 : sc;
    return true;
  }
  platform::date day(int field) const;
  bool flag(int field) const;        // L: true for T, t, Y, y
  date_time stamp(int field) const;  // T
  int64_t whole(int field) const;    // I, and N/F rounded towards zero
  bool is_null(int field) const;
  // Block number of a memo field, 0 when it has none.
  uint32_t memo_block(int field) const;

 private:
  const layout* layout_ = nullptr;
  const char* bytes_ = nullptr;
  uint32_t recno_ = 0;
};

}  // namespace platform::dbf
