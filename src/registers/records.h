// The steps every register takes over its own records, whatever it holds:
// finding the live record of a code, proposing the next code, adding a
// record under a code no live record has, refusing the delete of a record
// that postings name, deleting, and the activity-log line of a step.
//
// A register is named by its table, the field of its codes and the field
// of its names. The field of the codes is also the name of the register's
// order by code (where it has one) and of the postings' field that names a
// record of it ("racun", "skom", "soje", "pozicija").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/record.h"
#include "platform/dbf/table.h"
#include "platform/status.h"
#include "registers/code_change.h"

namespace registers::detail {

struct register_table {
  std::string_view alias;  // "kpl", "kom", "oje", "poz"
  std::string_view code;   // "racun", "skom", "soje", "pozicija"
  std::string_view name;   // "imerac", "komitent", "poje", "imepoz"
};

inline constexpr register_table racuni{"kpl", "racun", "imerac"};
inline constexpr register_table komitenti{"kom", "skom", "komitent"};
inline constexpr register_table jedinice{"oje", "soje", "poje"};
inline constexpr register_table pozicije{"poz", "pozicija", "imepoz"};

// The record number of the live record whose code equals `code` (trailing
// blanks ignored), sought in the register's order by code when it has one;
// 0 when there is none or the table's code page cannot hold the code.
// not_found when the table is not open.
platform::result<uint32_t> live_record(const app::workspace& ws, const register_table& reg,
                                       std::string_view code);

// The live record of `code`, as `live_record` finds it; not_found
// "<subject> <code> <gone>" (the code trimmed) when there is none.
platform::result<uint32_t> required_record(const app::workspace& ws, const register_table& reg,
                                           std::string_view code, std::string_view subject,
                                           std::string_view gone = "ne postoji.");

// The name of the live record of `code` (`live_record`), right-trimmed;
// `none` when the code is empty, no live record has it or the register is
// not open.
std::string live_name(const app::workspace& ws, const register_table& reg, std::string_view code,
                      const std::string& none);

// An activity-log line of a register: the action ("OJE.Grid", "KPL.BRIŠI",
// ...), the code and the name, both trimmed, joined by blanks.
platform::status log_line(const app::workspace& ws, std::string_view action, std::string_view code,
                          std::string_view name);

// The code "novi" proposes: the highest numeric value of the live records'
// codes plus one ("1" when none has a numeric code), and past it while any
// record, deleted ones included, holds the code (compared trimmed and in
// capitals), so that a deleted record's old references are never taken
// over by a new one. invalid_input when the table lacks the code field.
platform::result<std::string> next_code(const app::workspace& ws, const register_table& reg);

// Another live record of `t` than `self` whose `field` equals `code`,
// both trimmed and in capitals; 0 when there is none.
platform::result<uint32_t> other_live(platform::dbf::table& t, std::string_view field,
                                      uint32_t self, std::string_view code);

// The `taken` of a code change (`code_change`) for a register whose codes
// are unique among its live records, compared as `other_live` compares
// them: duplicate_key "<subject> <code> već postoji." with the refusal
// note of `w`.
std::function<platform::status(uint32_t recno, const std::string& new_code)> live_code_taken(
    const app::workspace& ws, const register_table& reg, const rewrite_words& w,
    std::string subject);

// What `add_record` adds besides the code and the name.
using fill_fn = std::function<platform::status(platform::dbf::record& r)>;

// Adds a record with the code (blanks around it removed), the name
// (trailing blanks removed) and whatever `fill` sets, and appends the log
// line `action` with the code and the name. Returns the
// new record's number. Refused, with nothing written: an empty code
// (invalid_input, empty message); a code another live record has, as
// `other_live` compares them, or that the register's unique order refuses
// (duplicate_key `taken`); a text a field cannot hold.
platform::result<uint32_t> add_record(const app::workspace& ws, const register_table& reg,
                                      std::string_view code, std::string_view name,
                                      const char* taken, std::string_view action,
                                      const fill_fn& fill = {});

// Changes the live record at `recno` under its lock: `change` sets its
// fields, and what it set is written. not_found `gone` when the record is
// deleted or past the table, checked before the lock and again under it
// (another workstation may delete it meanwhile); then nothing is written.
platform::status update_live(
    const app::workspace& ws, const register_table& reg, uint32_t recno, const std::string& gone,
    const std::function<platform::status(platform::dbf::record& r)>& change);

// invalid_input `refusal` when a non-deleted posting names the code (in
// network mode the shared postings are asked too); success otherwise.
// not_found when the register is not open.
platform::status refuse_if_posted(app::workspace& ws, const register_table& reg,
                                  std::string_view code, const std::string& refusal);

// After the user answered "Da": marks the live record of `code` deleted and
// appends the log line `action` with its code and name; no deletion stamps.
// Refused with invalid_input `refusal` when a posting names the code (asked
// again here); not_found "<subject> <code> više ne postoji." when no live
// record has the code any longer.
platform::status delete_unposted(app::workspace& ws, const register_table& reg,
                                 std::string_view code, const std::string& refusal,
                                 std::string_view subject, std::string_view action);

}  // namespace registers::detail
