// Record codes: the unique names that identify postings, invoices, vouchers,
// users and plans in every copy of a table.
//
// A unique name is an underscore and nine characters drawn from the date and
// time; voucher codes are its last eight characters. Names are unique within
// a running program by construction and across workstations and processes by
// a random start and a check against the table before use, never by waiting
// for the clock to move.
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/table.h"
#include "platform/env.h"

namespace data {

// A new unique name of ten characters, different from every name this
// program drew before.
std::string new_unique_name(platform::env& e);

// A new code of `length` characters (10: the whole unique name; 8: its last
// eight characters) that no record of `t` holds in `field`, deleted records
// included, nor of `also` when given (the shared table of a local copy, to
// which other workstations add records with codes of their own). Looks the
// code up through the order named after the field when the table has one,
// else reads the table.
platform::result<std::string> new_code(platform::env& e, platform::dbf::table& t,
                                       std::string_view field, size_t length = 10,
                                       platform::dbf::table* also = nullptr);

}  // namespace data
