// What the reports of the trial-balance family (the trial balance, the
// gross trial balance and its class-order variant) share: the page-head
// lines, one run's figures gathered from the one pass over the postings,
// the unit and partner rows under a detailed row, the recaps by classes and
// by units, the styles of level and totals rows, the page they are written
// on, and the print step that computes, writes and names the page.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fork_join.h"
#include "platform/html.h"
#include "platform/status.h"
#include "reports/levels.h"
#include "reports/names.h"
#include "reports/options.h"
#include "reports/page.h"
#include "reports/postings.h"

namespace app {
class workspace;
}

namespace reports {

// Page-head lines of the family: the firm's two lines and the period line
// `title` (e.g. "Bilanca: ") with the start and the end dates.
void firm_lines(platform::html_page& page, const options& o, const std::string& title);
// The voucher-kind heading: the long name of the chosen kind, untrimmed; a
// line break follows for kinds 6 to 20. Nothing when every kind counts.
void kind_heading(platform::html_page& page, const options& o);
// Every class ticked.
bool all_classes(const std::array<bool, 10>& klase);

// One run's figures: the totals of the selected postings, the names of
// the registers, the codes of the sum level with their sums, and the codes
// and names of the units and partners.
struct balance_run {
  posting_totals totals;
  names nm;
  std::vector<code_total> codes;
  // Shared with the rows made from them (balance::labels).
  std::shared_ptr<const code_labels> units, partners;
  // The threads of the pass, which build the rows after it.
  std::unique_ptr<data::fork_join> threads;
};

// The one pass over the postings the options select, split by unit and
// partner as they ask and, with `opening`, the opening-balance vouchers
// apart. Sets the breadcrumbs "BILANCA.ispis.1." to "3.". Errors: tables
// not open, a read error, a damaged amount.
platform::result<balance_run> gather(const app::workspace& ws, const options& o, bool opening);

// The unit and partner rows of the run's detailed rows, as the options ask
// for them. Valid while `run` is. With `let_go`, rows_of lets the lines of
// the run go as it makes the rows under them: nothing is to read them after.
sub_row_source sub_sources(balance_run& run, const options& o, bool let_go = false);
// Calls `row` for each unit row of `r`, then each partner row, with the
// font colour of its kind.
void each_sub_row(const code_row& r,
                  const std::function<void(const sub_row& u, const char* font)>& row);

// The recap by classes: a row at `razina` for each class with turnover,
// named as the first account that begins with it.
void class_recap(const balance_run& run, int razina, balance& b);
// The recap by units: a row for each unit with turnover, and their sum.
void unit_recap(balance_run& run, balance& b);

// The style of a level row of `razina` (1 to 4) by the options' colours.
row_style level_style_of(const options& o, int razina);
// The style of a totals row.
row_style totals_style();
// The empty cells before a totals row's amounts: one across the code and
// name columns when `joined`, then `empty` more.
std::vector<cell> lead_cells(int empty, bool joined);

// Begins the page `file` in the program folder, titled `title`, with the
// table rules `korcrte`.
platform::result<platform::html_page> open_page(const app::workspace& ws, int korcrte,
                                                const char* file, const char* title = "bilanca");

// Computes and writes a report of the family as `file`, sets `korexcel` to
// the file's name and returns it. The breadcrumbs are `step` followed by
// ".ispis.start." and ".ispis.end.".
platform::result<std::string> write_report(
    app::workspace& ws, const options& o, const std::string& step, const char* file,
    platform::result<balance> (*compute)(app::workspace&, const options&),
    platform::status (*write)(app::workspace&, const options&, const balance&));

}  // namespace reports
