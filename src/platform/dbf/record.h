// One record of a table, held as its own bytes.
//
// A `record` is what a program reads out of a table, changes field by field
// and writes back. It remembers the bytes it was read with, so that writing
// it back changes only the fields the program set: another process's change
// to another field of the same record is kept (see table::write).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dbf/structure.h"

namespace platform::dbf {

class record {
 public:
  record() = default;
  record(std::shared_ptr<const layout> fields, std::string bytes, uint32_t recno);

  const layout& fields() const { return *layout_; }
  const std::shared_ptr<const layout>& layout_ptr() const { return layout_; }
  record_view view() const { return record_view(layout_.get(), bytes_.data(), recno_); }
  uint32_t recno() const { return recno_; }
  bool deleted() const { return !bytes_.empty() && bytes_[0] == '*'; }
  bool empty() const { return bytes_.empty(); }
  const std::string& bytes() const { return bytes_; }
  const std::string& original() const { return original_; }

  // Whether the table has the field.
  bool has(std::string_view field) const { return index_of(field) >= 0; }

  // Getters by field name; a name the table does not have reads as empty.
  std::string text(std::string_view field) const;
  decimal number(std::string_view field) const;
  platform::date day(std::string_view field) const;
  bool flag(std::string_view field) const;
  int64_t whole(std::string_view field) const;
  date_time stamp(std::string_view field) const;
  bool is_null(std::string_view field) const;

  // Setters. Each converts and checks the value for the field's type and
  // width and refuses (invalid_input, with a Croatian message naming the
  // field) rather than cut or round a value silently:
  // - text: C fields; the text is converted to the table's code page and
  //   padded; longer text or a character the page lacks is refused. M fields
  //   take the text as the memo.
  // - number: N, F (rounded half away from zero to the field's decimals, which
  //   is how dBase stores them; too many digits before the point is refused),
  //   I (whole numbers only), Y (4 places), B.
  status set_text(std::string_view field, std::string_view utf8);
  status set_number(std::string_view field, const decimal& v);
  status set_date(std::string_view field, platform::date d);
  status set_flag(std::string_view field, bool v);
  status set_stamp(std::string_view field, const date_time& t);
  status set_null(std::string_view field);
  // Memo contents as stored bytes (no code-page conversion).
  status set_memo_bytes(std::string_view field, std::string bytes);
  // Bytes of a field exactly as stored, padded or cut to its width; for
  // copying between tables of one code page.
  status set_raw(std::string_view field, std::string_view bytes);

  // The same setters by field index, for loops over many records.
  status set_text(int field, std::string_view utf8);
  status set_number(int field, const decimal& v);
  status set_date(int field, platform::date d);
  status set_flag(int field, bool v);

  // Memo values set on this record and not yet written.
  const std::map<int, std::string>& pending_memos() const { return memos_; }

  // Used by the table when it writes or rereads the record.
  void rebase(std::string bytes, uint32_t recno);
  std::string& mutable_bytes() { return bytes_; }
  void clear_pending_memos() { memos_.clear(); }
  void set_deleted(bool d) { bytes_[0] = d ? '*' : ' '; }

 private:
  // Index of a field by name; -1 when the table lacks it (or for an empty record).
  int index_of(std::string_view field) const;
  int field_or_error(std::string_view name, status& st) const;
  char* at(int field) { return bytes_.data() + (*layout_)[field].offset; }
  void set_null_bit(int field, bool null);

  std::shared_ptr<const layout> layout_;
  std::string bytes_;
  std::string original_;
  uint32_t recno_ = 0;
  std::map<int, std::string> memos_;
};

// The field (lower case) whose width a number did not fit, from the refusal
// of set_number; empty for any other status. Windows tell the user by it
// in words of the field's meaning ("Količina je prevelika.").
std::string overflowing_field(const status& st);

}  // namespace platform::dbf
