// The statement engine: the values of a row table from one pass over the
// postings.
//
// A pass covers the postings of a period, of the ticked units and positions
// (the "***" row standing for an empty code) or of the units of a group,
// without the closing vouchers the table's rule for that column leaves out.
// It reads the postings once, through the shared block-by-block pass
// (postings.h), and totals debit and credit by account, split by month, by
// group of units or by the opening-balance mark where the table's rows need
// it. Every row is then resolved from the sorted totals: a leaf row adds the
// accounts that begin with one of its prefixes (an account shorter than a
// prefix never matches; an account counts in every row whose prefix begins
// it, but once in a row of several prefixes), takes its absolute value where
// marked, and the parent rows add their terms once these are complete; a
// table with an index gets column 2 / column 1 x 100 in column 3. Amounts
// stay exact decimals; they are rounded only when a fill writes a cell.
//
// The selection stays in this program's memory: nothing is marked in the
// postings tables.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "reports/postings.h"
#include "reports/row_table.h"

namespace reports {

// Statement values, keyed by AOP (or sheet row) and column; 0 where no
// value was set.
class statement_values {
 public:
  platform::decimal get(int aop, int column) const;
  void set(int aop, int column, const platform::decimal& v);
  // Every value of the column back to 0.
  void clear(int column);

 private:
  std::map<int, std::vector<platform::decimal>> columns_;
};

// The postings a pass covers.
struct pass_request {
  // Both days included; a start after the end covers nothing.
  platform::date od, to;
  // Only the postings dated in this year (the county tables), besides the
  // period.
  std::optional<int> godina;
  // Ticked units and positions; choice::all() for every posting.
  choice jedinice = choice::all();
  choice pozicije = choice::all();
  // The units of each group (consolidated statements): the totals are then
  // split by group, in this order; a posting of no group's unit counts in
  // none, and an empty code in a group stands for the postings without a
  // unit. Empty: no groups.
  std::vector<std::vector<std::string>> grupe;
  // Split by month (the county tables).
  bool by_month = false;
  // The closing vouchers left out.
  closing_rule closing = closing_rule::both;
  // Another year's postings and voucher headers (last_year.h); null: the
  // workspace's `promet` and `tem`.
  std::shared_ptr<platform::dbf::table> postings, headers;
  // Threads of the pass; 0: as many as pay off.
  int threads = 0;
};

// Debit and credit of one account, with their part on opening-balance
// vouchers and the part of that on the period's first day.
struct account_total {
  std::string racun;  // as stored, trimmed, in the table's code page
  platform::decimal d, p;
  platform::decimal psd, psp;
  platform::decimal prvid, prvip;
};

// The totals of a pass: one list of accounts, sorted by account, per part
// (part 0 alone without a split; by month parts 1 to 12; by group parts 0
// to groups - 1, or group x 13 + month with both).
struct statement_totals {
  std::vector<std::vector<account_total>> parts;
  const std::vector<account_total>& part(size_t i) const;
};

// The pass over the postings for a table: one scan, split as its rows and
// the request need. Errors: those of total_postings (a table not open or
// lacking a field, a damaged amount named by its record).
platform::result<statement_totals> scan(const app::workspace& ws, const row_table& t,
                                        const pass_request& request);
// scan() for several tables at once: one scan reading every class their
// rows begin with, the totals serving each of them.
platform::result<statement_totals> scan(const app::workspace& ws,
                                        std::span<const row_table* const> tables,
                                        const pass_request& request);

// Column `column` of every row of `t` from one part of the totals: every
// value of the column is reset first. `prior`: the prior-year column, where
// the rows marked current-only stay 0.
void resolve(const row_table& t, const std::vector<account_total>& totals, bool prior, int column,
             statement_values& values);

// Column 3 of every row: column 2 / column 1 x 100, 0 where column 1 is 0.
void index_column(const row_table& t, statement_values& values);

// scan() and resolve() of part 0 for one column, the closing rule taken
// from the table for that column (1: prior year, 2: current).
platform::status compute_column(const app::workspace& ws, const row_table& t, pass_request request,
                                int column, statement_values& values);

// A table whose column a pass fills, and the values it fills.
struct column_target {
  const row_table* table;
  statement_values* values;
};

// compute_column() for several tables over the same postings, period and
// selection, each by its own closing rule for the column: the postings are
// read once when the rules are "zaključak" alone and both closing vouchers
// (the balance sheet and PR-RAS of one workbook). With `bez_datuma`, the
// selected postings without a date (in no period, so in no cell) are
// counted and summed into it, for the run to name them. Errors: those of
// scan().
platform::status compute_columns(const app::workspace& ws, std::span<const column_target> targets,
                                 pass_request request, int column, figures* bez_datuma = nullptr);

// A value as a fill writes it: rounded as the table's cell map says.
platform::decimal written_value(const row_table& t, const platform::decimal& v);

}  // namespace reports
