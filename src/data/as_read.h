// The rule every window that edits a stored record keeps (a partner, an
// invoice header, a payer, a payment order): the record's bytes as
// the window read them travel with its working copy, and the save, under
// the record's lock, first checks that the record still holds them. A
// record another user or program changed in between is refused with a
// message and nothing is written: the values the window showed never
// replace a change it did not show (docs/formats/dbf.md, "Sharing").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/record.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace data {

// A stored record as an edit window read it. Empty bytes: the working copy
// was not read from the table (a new record, a copy a test builds), and
// nothing is checked.
struct as_read {
  uint32_t recno = 0;
  std::string bytes;
  // The stored bytes of the record's memo fields, in the order of the
  // fields, when read through the table: a memo another program rewrote in
  // the block it already had leaves `bytes` as they were. Empty: memos not
  // compared.
  std::vector<std::string> memos;
  bool operator==(const as_read&) const = default;
};

// What `r` holds now, as an edit window reads it (its memos not read).
as_read read_of(const platform::dbf::record& r);
// The same with the memos of `r` as `t`, the table it was read from, holds
// them.
platform::result<as_read> read_of(platform::dbf::table& t, const platform::dbf::record& r);

// For the change of table::update (the record read afresh under its lock):
// locked, with the message for the user naming the table `table`, when
// `now` is no longer the record `then` describes; success otherwise.
platform::status still_as_read(const platform::dbf::record& now, const as_read& then,
                               std::string_view table);
// The same with the memos `then` holds, read from `t`, the table `now` was
// read from.
platform::status still_as_read(platform::dbf::table& t, const platform::dbf::record& now,
                               const as_read& then, std::string_view table);
// The same, leaving out of the comparison the fields the window itself
// writes at once as the user works (an order's mark for the print).
platform::status still_as_read(const platform::dbf::record& now, const as_read& then,
                               std::string_view table, std::initializer_list<std::string_view> own);
// The same for a save that holds the record's lock itself: the record is
// read straight from the file of `t`, past any copy the open keeps, with
// the memos `then` holds.
platform::status still_as_read(platform::dbf::table& t, const as_read& then,
                               std::string_view table);
// The same in another copy of the table `then` was read from (network mode:
// the data folder's table, the window having read the workstation's copy):
// its record `recno`, which the caller holds locked, field by field by
// name as `read_with` (the layout `then` was read with) names them, and
// the memos.
platform::status still_as_read_in(platform::dbf::table& copy, uint32_t recno,
                                  const platform::dbf::layout& read_with, const as_read& then,
                                  std::string_view table);

// The refusal itself, for a value a window showed of record `recno` of
// `table` that the table no longer holds (a grid's cell typed over).
platform::status changed_since_read(std::string_view table, uint32_t recno);

}  // namespace data
