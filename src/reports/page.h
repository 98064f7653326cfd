// The pieces of page the trial balances share: amount and date texts,
// table cells with a level's colour, markup and font colour, the table
// opened by the rule style `korcrte`, and the head lines of a page.
//
// The page frame itself (head, escaping, code page, the file replaced only
// when the page is complete) is platform::html_page; the rows here are
// composed as markup of ours around escaped texts and written through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "reports/postings.h"

namespace reports {

// Background of head cells and totals rows.
inline constexpr const char* head_colour = "#99ccff";
// Font colours of the unit and partner rows.
inline constexpr const char* unit_colour = "#800000";
inline constexpr const char* partner_colour = "#00008B";

// A whole-number setting, `fallback` when it is not a whole number.
int whole_setting(const platform::decimal& v, int fallback);

// An amount as the reports write it: "1.234,56", "-0,25", "0,00".
std::string amount_text(const platform::decimal& v);

// The dates an open period is given: 1 January 1001 for an empty start,
// 31 December 9009 for an empty end.
platform::date open_start();
platform::date open_end();

// A date as day/month/four-digit year ("05/03/2024"); an empty date and
// the open-period dates give nothing.
std::string date_text(platform::date d);

struct cell {
  std::string text;  // UTF-8
  platform::cell_align align = platform::cell_align::left;
  int colspan = 1;
  int rowspan = 1;
  bool bold = false;
  bool italic = false;
  std::string background;  // "#RRGGBB" or empty
  std::string font;        // font colour "#RRGGBB" or empty
  // An amount or count our formatter wrote: a spreadsheet may read it as a
  // number. Any other text that starts like a formula is marked as text.
  bool number = false;
  // A line feed in the text is a line break of the cell.
  bool line_breaks = false;
};

cell text_cell(std::string text);
cell amount_cell(const platform::decimal& v);
cell count_cell(int64_t n);
cell empty_cell();

// The row of a table of the trial balance and of the balance by positions:
// the code, the name, the debit, the credit, the balance and, with `count`,
// the number of postings.
std::vector<cell> figure_cells(std::string code, std::string name, const figures& f, bool count);
// The head of such a table, its first column named `first` ("račun").
std::vector<cell> figure_head(const char* first, bool count);

// Gives every cell a row style: background, bold, italic, font colour.
struct row_style {
  std::string background;
  bool bold = false;
  bool italic = false;
  std::string font;
};
std::vector<cell> styled(std::vector<cell> cells, const row_style& style);

// A report table: the opening tag of the rule style, head rows, body rows.
class report_table {
 public:
  report_table(platform::html_page& page, int korcrte);
  report_table(const report_table&) = delete;
  report_table& operator=(const report_table&) = delete;
  ~report_table();

  // A head row: every cell on the head colour, bold and centred.
  void head(const std::vector<cell>& cells);
  void row(const std::vector<cell>& cells);
  void close();

 private:
  platform::html_page& page_;
  bool open_ = true;
  bool in_head_ = false;
  bool in_body_ = false;
};

// The line under a report's totals that names the postings without a date
// it left out (app::izostavljeno_bez_datuma); nothing when there are none.
void undated_note(platform::html_page& page, const figures& bez_datuma);

// A level-3 heading of the given lines, each followed by a line break but
// the last.
void heading3(platform::html_page& page, const std::vector<std::string>& lines,
              bool break_after_each = false);

}  // namespace reports
