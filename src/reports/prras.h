// PR-RAS by sections: the statement of revenue and receipts, expenditure
// and outlays of a budget user as the PR-RAS window computes it, one
// section of the row table aopprras899 at a time, each printed as a page
// of its own (prras_page.h).
//
// A comparative section takes column 1 from last year's postings (the
// folder `korputlane`) for the same days a year earlier, leaving out the
// closing vouchers "klase 3-8" and "zaključak"; column 2 from this year's
// postings of the statement period `datodp` to `datdop`, every voucher
// counted; column 3 the index, column 2 / column 1 x 100, 0 where column 1
// is 0. The section of the additional data (AOP 864 to 899) has column 2
// only and never looks for last year's postings. Values stay exact; a page
// rounds them when it prints them.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "reports/row_table.h"
#include "reports/statement.h"

namespace app {
class workspace;
}

namespace reports {

// The row table of the PR-RAS window's sections.
const row_table& aopprras899();

struct prras_section {
  std::string_view caption;  // the window's button
  int first, last;           // the AOP range
  bool comparative;          // columns 1 and 3 as well as column 2
  std::string_view file;     // the page, in the program folder
  std::string_view title;    // the page's title
  const row_table* table;    // the statement's rows
  // The head cells of the page, as the form names its columns.
  std::span<const std::string_view> head;
  // The breadcrumb set while the page is written; empty: none.
  std::string_view crumb = {};
};

// The five sections, in the order of the AOP numbers.
const std::array<prras_section, 5>& prras_sections();

// The row table of the S-PR-RAS window and its three sections, in the
// order of the AOP numbers: the same computation and pages as PR-RAS's,
// over rows of their own.
const row_table& aopsprras126();
const std::array<prras_section, 3>& sprras_sections();

// The rows of `t` from AOP `first` to `last`, with their labels, as a table
// of their own (no workbook cells). Valid while `t` is.
row_table section_of(const row_table& t, int first, int last);

struct section_values {
  statement_values values;
  // Last year's postings exist but cannot be read: the message naming the
  // file (column 1 is then 0). Empty otherwise.
  std::string warning;
};

// Computes one section afresh for the workspace's statement period. A
// comparative section leaves `korputlane` trimmed and ending in a folder
// separator, as the settings keep it. Errors: this year's postings not open
// or not readable.
platform::result<section_values> compute_section(app::workspace& ws, const prras_section& s);

// compute_section() of each of `sections` (all of one row table), one pass
// over each year's postings serving them all; the values of every section
// side by side. `before_prior` is told just before last year's postings
// are read, when they are there.
platform::result<section_values> compute_sections(app::workspace& ws,
                                                  std::span<const prras_section> sections,
                                                  const std::function<void()>& before_prior = {});

}  // namespace reports
