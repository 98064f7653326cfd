// Record codes: the unique names that identify postings, invoices, vouchers,
// users and plans in every copy of a table.
//
// A unique name is an underscore and nine characters drawn from the date and
// time; voucher codes are its last eight characters. Names are unique within
// a running program by construction and across workstations and processes by
// a random start and a check against the table before use, never by waiting
// for the clock to move.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/env.h"

namespace data {

// A new unique name of ten characters, different from every name this
// program drew before.
std::string new_unique_name(platform::env& e);

// Whether a record of `t`, deleted ones included, or of `also` when given
// holds `code` in `field`; the tables are read as they stand on disk.
platform::result<bool> code_taken(platform::dbf::table& t, std::string_view field,
                                  const std::string& code, platform::dbf::table* also = nullptr);

// A new code of `length` characters (10: the whole unique name; 8: its last
// eight characters) that no record of `t` holds in `field`, deleted records
// included, nor of `also` when given (the shared table of a local copy, to
// which other workstations add records with codes of their own). Looks the
// code up through the order named after the field when the table has one,
// else reads the table.
platform::result<std::string> new_code(platform::env& e, platform::dbf::table& t,
                                       std::string_view field, size_t length = 10,
                                       platform::dbf::table* also = nullptr);

// `n` new codes as new_code draws them, each different from the others as
// well, with the tables read once for all of them: codes for records to be
// written together, drawn under one hold of the code lock.
platform::result<std::vector<std::string>> new_codes(platform::env& e, platform::dbf::table& t,
                                                     std::string_view field, size_t length,
                                                     size_t n,
                                                     platform::dbf::table* also = nullptr);

// Holds the code lock of a table: while it is held no other program that
// draws codes for the same table under this lock draws one, so a code
// checked against the table stays free until its record is written. The
// lock is the record lock of record 0, which no record ever has; for a table
// opened exclusively it costs nothing.
class code_guard {
 public:
  static platform::result<std::unique_ptr<code_guard>> take(platform::dbf::table& t);
  ~code_guard();
  // Holds `other` (the guard of another table) as long as this one.
  void also(std::unique_ptr<code_guard> other) { other_ = std::move(other); }
  code_guard(const code_guard&) = delete;
  code_guard& operator=(const code_guard&) = delete;

 private:
  explicit code_guard(platform::dbf::table& t) : t_(t) {}
  platform::dbf::table& t_;
  std::unique_ptr<code_guard> other_;
};

}  // namespace data
