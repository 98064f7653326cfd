// Codes as the tables hold them. A code is compared exactly with trailing
// blanks ignored ("121" equals "121       " but not " 121" or "1211"), on
// the bytes the table stores, so the comparisons of a scan need no
// conversion per record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace data {

// A UTF-8 text in a table's code page (windows-1250 for ours); nothing when
// a character has no form there (then no stored code can equal it).
std::optional<std::string> in_page(const platform::codepage& page, std::string_view utf8);

// A UTF-8 text in capitals, letter by letter as the tables' code page pairs
// them (č to Č); characters the page lacks stay as they are.
std::string upper_utf8(std::string_view utf8);

// The form in which the new-record dialogs compare codes: blanks around it
// removed and in capitals, in the table's code page (`raw` as stored).
std::string loose_code(const platform::codepage& page, std::string_view raw);

// A code as the records of a field hold it: the field's number and the code
// in the table's page; no key when the page cannot hold the code (it then
// names no record).
struct exact_code {
  int f = -1;
  std::optional<std::string> key;

  // invalid_input when the table lacks the field.
  static platform::result<exact_code> of(const platform::dbf::table& t, std::string_view field,
                                         std::string_view code);
  // A live record whose field holds the code exactly, trailing blanks
  // ignored: the records each_holding visits.
  bool holds(const platform::dbf::record_view& r) const;
};

// Visits the non-deleted records of `t` whose `field` holds exactly `code`
// (trailing blanks ignored), in record order, found from an order over the
// field when the table has one. invalid_input when the table lacks the field;
// a code the table's code page cannot hold names no record.
platform::status each_holding(platform::dbf::table& t, std::string_view field,
                              std::string_view code,
                              const std::function<void(const platform::dbf::record_view&)>& visit);

// The same visits until `visit` returns false.
platform::status each_holding_while(
    platform::dbf::table& t, std::string_view field, std::string_view code,
    const std::function<bool(const platform::dbf::record_view&)>& visit);

// The record numbers of the records each_holding visits, in record order,
// each record looked at on one of a few threads.
platform::result<std::vector<uint32_t>> records_holding(platform::dbf::table& t,
                                                        std::string_view field,
                                                        std::string_view code);

// The records an order over `field` names for `code`, in record order,
// read only until one of them holds it: every record records_holding gives,
// perhaps with deleted ones and a few others, for a caller that reads them
// all anyway and keeps those that hold the code (exact_code); the list of
// records_holding when no order can name them. Empty when no live record
// holds the code.
platform::result<std::vector<uint32_t>> records_named(platform::dbf::table& t,
                                                      std::string_view field,
                                                      std::string_view code);

// The record number of the first record, in stored order, whose `field`
// holds exactly `code`; deleted records only when `deleted_too`. 0 when
// there is none.
platform::result<uint32_t> record_holding(platform::dbf::table& t, std::string_view field,
                                          std::string_view code, bool deleted_too = false);

}  // namespace data
