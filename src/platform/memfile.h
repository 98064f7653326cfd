// Memory-variable files (.mem): named values saved and restored whole.
//
// The settings record, the colours, the collation table and a sibling
// program's settings live in files of this dBase/FoxPro format: a run of
// variables, each a 32-byte header (name, type, length) followed by its value,
// and an end-of-file byte 0x1A. Names of more than ten characters use the
// long-name form Visual FoxPro writes. docs/formats/mem.md describes the bytes.
//
// Inside the program a variable is a lower-case name and one of four kinds of
// value: text (UTF-8 here, windows-1250 in the file), number (decimal here, a
// binary double in the file), yes/no and date. Reading is all or nothing: a
// damaged or truncated file gives an error and no values at all, so that a
// half-read settings file can never pass for a good one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/status.h"

namespace platform {

enum class mem_kind { text, number, flag, day };

// One value; only the member of its kind means anything.
struct mem_value {
  mem_kind kind = mem_kind::text;
  std::string text;  // UTF-8
  decimal number;
  bool flag = false;
  date day;  // may be empty

  static mem_value of_text(std::string utf8);
  static mem_value of_number(decimal n);
  static mem_value of_flag(bool yes);
  static mem_value of_day(date d);

  // Same kind and same value (numbers by value: 2.5 equals 2.50).
  friend bool operator==(const mem_value& a, const mem_value& b);
};

// Variables in file order; names lower-case.
using mem_variables = std::vector<std::pair<std::string, mem_value>>;

// Longest name and longest text a file holds. A text is stored with its
// terminating NUL under a 16-bit length, so 65534 bytes of windows-1250.
inline constexpr size_t mem_max_name = 254;
inline constexpr size_t mem_max_text = 65534;
// A number goes through a binary double, which carries 15 significant decimal
// digits exactly; more are refused rather than silently changed.
inline constexpr int mem_number_digits = 15;

// Reads the bytes of a memory-variable file. `file_label` names the file in
// the message ("KORISNIK.MEM"). Names come back lower-case, in file order.
// Numbers are the stored double rounded to 15 significant digits (what a
// double holds exactly; the noise of binary fractions goes), written with at
// least the decimals the file records for them. Errors (nothing is returned
// with them): damaged for bytes that do not follow the format (truncated
// value, missing end mark, bad name, unknown type, a name twice, a date that
// is no day), unsupported for kinds of FoxPro variables this program never
// keeps (arrays, date-times, currency).
result<mem_variables> read_mem(std::string_view bytes, std::string_view file_label = {});

// The file bytes for `vars`, in their order, names upper-cased as FoxPro
// writes them. invalid_input naming the variable for a name that is empty,
// too long, not letters, digits and '_' or not starting with a letter or '_';
// a name given twice (case aside); a text with a character windows-1250 lacks
// or longer than mem_max_text; a number with more than 15 significant digits
// or the overflow value.
result<std::string> write_mem(const mem_variables& vars);

// The value of `name` (any case), or nullptr.
const mem_value* find_mem(const mem_variables& vars, std::string_view name);

// read_mem over a whole file through `e`; not_found when the file is missing,
// so a caller can tell a first start from a damaged file.
result<mem_variables> load_mem(env& e, const std::string& path);
// write_mem into a temporary file beside `path` that replaces it only when
// complete: a failed save leaves the old file as it was.
status save_mem(env& e, const std::string& path, const mem_variables& vars);

}  // namespace platform
