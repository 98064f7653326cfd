// Statement row tables: the rows of a statutory statement as data.
//
// A statement (the balance sheet, PR-RAS and its variants, the non-profit
// and county tables) is a list of rows named by their AOP number (or sheet
// row). A leaf row sums one amount of the postings whose account begins
// with one of its prefixes; a parent row adds or subtracts other rows; a
// zero row is written as 0; a row of kind none is neither computed nor
// written (the workbook's own formulas make it). Each table also names the
// closing vouchers its two passes leave out and, for the workbook fills,
// its cell map: the sheet by position, the column of each value column, the
// sheet row of each AOP and the rounding of a written value.
//
// The tables are written in a small text notation under tools/rowtables and
// turned into the data files of src/reports/layouts by tools/rowtable.py,
// which refuses a table that breaks its own rules; the data files are
// compiled in, so a build needs neither the text nor the tool. A table that
// takes the rows of another (a second cell map of the same rows, a few of
// them summed its own way) is compiled in as the other's name and the rows
// it gives itself, and resolved against it the first time the tables are
// asked for. A table may also describe its own button in the statements
// window and the fill it runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace reports {

enum class row_kind : uint8_t { leaf, parent, zero, none };

// What a leaf row takes of each posting.
enum class amount : uint8_t { d_minus_p, p_minus_d, debit, credit };

// Which vouchers' postings a leaf row takes, by the opening-balance mark of
// the voucher header (`dalips`).
enum class voucher_test : uint8_t {
  any,
  opening,            // opening-balance vouchers only
  other,              // every other voucher (no header included)
  opening_first_day,  // opening-balance vouchers, postings dated on the period's first day
};

// The year-end closing vouchers a pass leaves out.
enum class closing_rule : uint8_t {
  none,       // every voucher counts
  both,       // "klase 3-8" and "zaključak" left out
  zakljucak,  // "zaključak" alone left out
};

// How a value is rounded when it is written into a cell.
enum class rounding : uint8_t { none, cents, units };

struct term {
  int sign;  // +1 or -1
  int aop;
};

struct row_def {
  int aop;
  row_kind kind;
  amount take;
  voucher_test vouchers;
  bool abs;           // the finished sum replaced by its absolute value
  bool current_only;  // computed by the current pass only; 0 in the prior-year column
  uint16_t first_prefix, prefix_count;
  uint16_t first_term, term_count;
};

struct column_def {
  int column;               // the value column (1 prior year, 2 current, ...)
  std::string_view letter;  // the sheet column
};

// The sheet row of AOP a of [first, last] is a + offset; a run with a
// column writes only that value column, into `letter`.
struct sheet_run {
  int first, last, offset;
  int column;
  std::string_view letter;
};

// The status text shown once the cell of `aop` is written (in every
// column, or in value column `column` alone), or with `before` just before
// it is written.
struct caption_def {
  int aop;
  int column;
  std::string_view text;
  bool before = false;
};

struct cell_map {
  int sheet;  // by position, from 1
  rounding round;
  bool writes[3];  // leaf, parent, zero rows
  std::span<const column_def> columns;
  std::span<const sheet_run> runs;
  std::span<const caption_def> captions;
  std::span<const int> skipped;  // rows of the written kinds that no fill writes
  // The breadcrumbs set before a group of cells is written, in the same
  // form: set before the cell of `aop` (in every column, or in one).
  std::span<const caption_def> crumbs;
};

// One cell a fill writes.
struct cell_ref {
  int aop;
  int column;  // the value column written
  std::string_view letter;
  int row;
};

// What a page prints of a row besides its values: the account or account
// group of its first cell (empty for none) and the row's name, UTF-8.
struct row_label {
  int aop;
  std::string_view account;
  std::string_view text;
};

// What a table's own button in the statements window runs.
enum class fill_kind : uint8_t {
  // The consolidated workbook: one group of units a value column of the
  // map, from one pass over the period's postings (reports/sdz1.h).
  consolidated,
};

struct fill_def {
  fill_kind kind;
  int order;                      // the button's place among the buttons of tables, from 1
  std::string_view button;        // its caption, UTF-8
  std::string_view desktop_name;  // the desktop file a template of the program's folder is saved as
  bool header;                    // the organisation's header block written too
  std::string_view below;         // the table whose rows a column takes below these; empty: none
  std::span<const std::string_view> progress;  // shown before each group's column is written
};

struct row_table {
  std::string_view name;
  int first_aop, last_aop;
  closing_rule closing[2];        // of the prior-year pass (column 1) and the current pass
  bool index;                     // column 3: column 2 / column 1 x 100
  std::span<const row_def> rows;  // ascending AOP
  std::span<const std::string_view> prefix_pool;
  std::span<const term> term_pool;
  const cell_map* map;  // null: the table is not written into a workbook
  // The rows a page prints, ascending AOP; empty: the table has no page.
  std::span<const row_label> labels = {};
  const fill_def* fill = nullptr;  // null: the table has no button of its own

  const row_def* find(int aop) const;
  const row_label* label(int aop) const;
  std::span<const std::string_view> prefixes(const row_def& r) const {
    return prefix_pool.subspan(r.first_prefix, r.prefix_count);
  }
  std::span<const term> terms(const row_def& r) const {
    return term_pool.subspan(r.first_term, r.term_count);
  }
  // A leaf row tests the voucher's opening-balance mark: the pass reads
  // the voucher headers.
  bool tests_vouchers() const;
  // The cells a fill writes, in ascending AOP order within each run of the
  // map, for the value columns of the map; empty without a map.
  std::vector<cell_ref> cells() const;
};

// A table as compiled in when it takes the rows of `base`: the base's rows
// with those of `rows` (ascending AOP, of the pools here) in place of the
// base's rows of the same AOP; the rest is the table's own.
struct derived_table {
  std::string_view name;
  std::string_view base;
  int first_aop, last_aop;
  closing_rule closing[2];
  bool index;
  std::span<const row_def> rows;
  std::span<const std::string_view> prefix_pool;
  std::span<const term> term_pool;
  const cell_map* map;
  std::span<const row_label> labels = {};
  const fill_def* fill = nullptr;
};

// Every row table compiled in, by name; a derived table resolved against
// its base (itself perhaps derived).
const std::vector<const row_table*>& row_tables();
const row_table* find_row_table(std::string_view name);
// The tables of `full` and `derived` in one list by name, each derived one
// as a table of all its rows: what row_tables() is made of. A derived table
// whose base is not among them is left out (the tool that writes the list
// refuses such a folder).
std::vector<const row_table*> resolve_row_tables(std::vector<const row_table*> full,
                                                 std::vector<const derived_table*> derived);
// The tables that have a button of their own, in the buttons' order.
std::vector<const row_table*> tables_with_buttons();

}  // namespace reports
