// Workbooks: an Office Open XML workbook (.xlsx) opened as a template,
// cells of its sheets written, and the result saved; or opened to read the
// values of its cells, each with its kind as the spreadsheet tells it.
//
// Sheets are taken by their position in the workbook (from 1), as the
// statements name them. A number is written as its exact decimal text, a
// text as an inline string (so a text such as "=1+1" stays text and is never
// a formula). A written cell keeps its style and loses its formula and
// value; when it was the master of a shared formula, the next cell of that
// formula becomes the master, with the formula moved to its place.
//
// The workbook's own formulas make the totals, so the saved workbook is
// marked for a full recalculation when it is opened, its calculation chain
// is dropped and the cached results of its formulas are cleared (a reader
// that does not recalculate shows an empty cell rather than a stale total).
// Every other part of the package is kept byte for byte. Saving writes a
// temporary file beside the target and renames it over the target only
// when it is complete. Nothing of a workbook is ever run. The format as
// this code reads and writes it: docs/formats/xlsx.md.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/status.h"

namespace platform {
class programs;
}

namespace platform::xlsx {

// A cell address ("D15"): column from 1, row from 1. Nothing for anything
// that is not a cell of a sheet (columns A to XFD, rows 1 to 1048576).
struct cell_address {
  int column = 0, row = 0;
  static std::optional<cell_address> parse(std::string_view a1);
  std::string text() const;
};

// A formula's relative references moved by rows and columns, as a shared
// formula reads in another cell; a reference moved off the sheet becomes
// #REF!. Texts in quotes, sheet names and function names are left alone.
std::string shift_formula(std::string_view formula, int rows, int columns);

// What format() adds to a cell's own style.
struct cell_format {
  bool bold = false;
  // A solid fill of this colour ("C0C0C0", red, green and blue in hex);
  // empty: the cell's own fill.
  std::string fill;
  // Thin lines on the cell's four sides.
  bool thin_borders = false;
};

// The grey of colour 15 of the spreadsheet's default palette.
inline constexpr const char* palette_grey = "C0C0C0";

// What a cell's number format makes of a number: a plain number, an
// amount of money (a currency or accounting format that shows a currency:
// the built-in formats 5 to 8, 42 and 44, or a format of its own with a
// currency symbol, "[$€-41A]" as LibreOffice writes it, "$", "€", "£",
// "¥", or "kn", "HRK", "EUR" in quotes), or a date and time (the built-in
// date and time formats, or a format of its own with day, month, year,
// hour or second codes outside quotes and escapes).
enum class number_format { number, currency, date_time };
number_format kind_of_format(int id, std::string_view code);

// A cell's value with its kind, as the spreadsheet's automation reads it:
// a number in a date or time format is a date and time, in a currency
// format an amount of money. A formula's cell holds its stored result.
enum class cell_kind { empty, number, currency, date_time, text, logical, error };
struct cell_value {
  cell_kind kind = cell_kind::empty;
  // number and currency: the value as the cell stores it (its exact
  // decimal text); date_time: the serial number of days.
  decimal number;
  // date_time: the date part (the workbook's 1900 or 1904 date system).
  date day;
  // text: the text; error: its code ("#N/A"); logical: "1" or "0".
  std::string text;
};

class workbook {
 public:
  workbook(workbook&&) noexcept;
  workbook& operator=(workbook&&) noexcept;
  ~workbook();

  // Reads the workbook's structure (not yet its sheets). damaged when the
  // file is no zip or no workbook, naming the file; not_found when missing.
  static result<workbook> open(const std::string& path);

  int sheet_count() const;
  // The sheet's name as the workbook shows it.
  std::string sheet_name(int sheet) const;

  // The value of a cell of sheet `sheet` (from 1); empty for a cell the
  // sheet lacks. invalid_input for a sheet that does not exist or an
  // address that is no cell; damaged when a part cannot be read.
  result<cell_value> value(int sheet, std::string_view cell);
  // The number of the last row of the sheet that holds a value (0 when
  // none does): the end of its used rows.
  result<int> last_row(int sheet);

  // Writes a number or a text into a cell of sheet `sheet` (from 1).
  // invalid_input for a sheet that does not exist or an address that is no
  // cell; damaged when the sheet's part cannot be read.
  status set_number(int sheet, std::string_view cell, const decimal& value);
  status set_text(int sheet, std::string_view cell, std::string_view utf8);
  // Writes a formula ("SUM(O11:O20)", without the "=") into a cell, with
  // no cached result: a reader recalculates it. Our own templates only;
  // a text of a user is never made a formula.
  status set_formula(int sheet, std::string_view cell, std::string_view formula);

  // Gives every cell of `range` ("A13:H20", or one cell) its own style
  // with `f` added: bold type, a solid fill, thin borders, as asked. The
  // styles the workbook has are left as they are; the new ones are added
  // after them (one for each style and format met). Cells the sheet lacks
  // are made, empty. invalid_input for a range that is no range of cells.
  status format(int sheet, std::string_view range, const cell_format& f);

  // Makes `cell` the sheet's current cell, where the cursor stands when
  // the workbook is next opened (the selection of its first view).
  status select(int sheet, std::string_view cell);

  // Saves the workbook as `path` (which may be the file it was opened
  // from): a temporary file in the same folder, renamed over `path` when
  // complete. On failure `path` is as it was.
  status save(env& e, const std::string& path);

 private:
  struct state;
  explicit workbook(std::unique_ptr<state> s);
  std::unique_ptr<state> s_;
};

// Writes a blank workbook as `path`: one empty sheet "List1". The
// program's own template.
status write_blank(env& e, const std::string& path);

// The office suite has the workbook open: its lock file stands beside it
// (".~lock.NAME#" of LibreOffice, "~$NAME" of Excel).
bool is_open_elsewhere(env& e, const std::string& path);

// Converts a legacy .xls workbook into an .xlsx in `folder` with LibreOffice
// (`soffice` as `progs` finds it), run headless with a profile of its own in
// `folder`, so that it neither meets a running office suite nor shows a
// window; returns the path of the converted file. refused with a message
// when LibreOffice is not installed or the conversion fails.
result<std::string> convert_xls(programs& progs, env& e, const std::string& xls,
                                const std::string& folder);

}  // namespace platform::xlsx
