// Small helpers the ledger's files share: texts of settings and fields,
// whole numbers out of decimals, sort keys of numbers, the report pages, and
// the cross-process guard under which a new record code is drawn and its
// record written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"

namespace ledger::detail {

std::string trim(std::string_view s);
std::string trim_right(std::string_view s);
int64_t whole(const platform::decimal& d);
// A text setting by name (`kortt03skr`); empty for a name that is not one.
std::string text_setting(const settings::record& r, std::string_view name);
// A number setting by name (`korttv03`) as a whole number; 0 for none.
int64_t number_setting(const settings::record& r, std::string_view name);

// The shortest account a posting may keep: `korminnivo` 1 gives 4
// characters, 2 gives 5, anything else no minimum (0).
size_t minimum_account_length(const settings::record& r);
// What the user reads when a typed account is shorter than that.
std::string minimum_account_message(size_t minimum);

// A number as bytes that sort as the number does (to 12 decimals).
std::string number_key(const platform::decimal& v);

// The report page `name` in the program folder, titled `title`, with the
// table rules the user chose (`korcrte`); with `generator` the GENERATOR
// and CREATED tags.
platform::result<platform::html_page> begin_report(app::workspace& ws, const std::string& name,
                                                   const std::string& title, bool generator = true);

// The fields of a record by name, for a table whose layout may lack one: a
// field it lacks reads as blank, zero, an empty day or false.
class named_fields {
 public:
  explicit named_fields(const platform::dbf::record_view& r) : r_(r) {}
  std::string text(std::string_view field) const;
  platform::decimal number(std::string_view field) const;
  platform::date day(std::string_view field) const;
  bool flag(std::string_view field) const;

 private:
  const platform::dbf::record_view& r_;
};

// Holds the code lock of a table: while it is held no other program that
// draws codes for the same table through the ledger draws one, so a code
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

}  // namespace ledger::detail

namespace ledger::detail {

// The first `n` characters of a UTF-8 text.
std::string first_chars(std::string_view utf8, size_t n);
// An amount right-aligned in 12 characters as the user reads amounts (two
// decimals after ",", "." between thousands), as the lists and the grids'
// totals show it; a longer amount is shown whole.
std::string amount12(const platform::decimal& d);
// `s` right-aligned in `width` characters (blanks before it); longer text
// as it is.
std::string right_aligned(const std::string& s, size_t width);
// Keeps each text once, in the order first given.
std::vector<std::string> unique_texts(std::vector<std::string> texts);

}  // namespace ledger::detail
