// Last year's postings and voucher headers for a statement's prior-year
// column, from the folder `korputlane` (app/lanjska_baza.h opens it).
//
// A statement counts a missing folder or file as a year without postings,
// as the forms have it (column 1 is 0, nothing is said); a file that exists
// but cannot be read is named in a warning and counts as missing. The
// voucher headers are optional: without them no voucher of last year is an
// opening-balance voucher.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/date.h"
#include "reports/statement.h"

namespace reports {

struct last_year {
  // The postings, null when the folder holds none (or they cannot be read).
  std::shared_ptr<platform::dbf::table> promet;
  // The voucher headers; null without them.
  std::shared_ptr<platform::dbf::table> tem;
  // A file that exists but cannot be read: the message naming it, shown to
  // the user. Empty otherwise.
  std::string warning;
};

// Trims `korputlane` and ends it with a separator (the setting keeps that
// form) and opens last year's postings there; `headers`: the voucher
// headers too. Never fails.
last_year open_last_year(app::workspace& ws, bool headers);

// The prior-year column of a statement run.
struct prior_columns {
  // The same days a year earlier (29 February is 28 February).
  platform::date datodplane, datdoplane;
  // Last year's postings were read; otherwise column 1 is 0 throughout.
  bool lani = false;
  // Last year's file exists but cannot be read: the message naming it.
  std::string warning;
  // Last year's selected postings without a date, in no cell.
  figures bez_datuma;
};

// Column 1 of each target from last year's postings (and, for the
// opening-balance tests, last year's voucher headers), for the period of
// `request` a year earlier, under its selection; one pass serves every target.
// Never fails: without last year, or when its postings cannot be read (the
// warning says so), column 1 is 0.
prior_columns compute_prior_columns(app::workspace& ws, std::span<const column_target> targets,
                                    pass_request request);

// The two columns of a workbook fill: column 2 of each target over this
// year's postings of `request`, column 1 from last year's (as
// compute_prior_columns), the two years read at the same time. What the
// user is told of the prior year (an unreadable file) and of the postings
// without a date left out of either year goes to `tell`. Errors: those of
// this year's pass; column 1 never fails.
platform::result<prior_columns> compute_both_years(
    app::workspace& ws, std::span<const column_target> targets, const pass_request& request,
    const std::function<void(const std::string&)>& tell);

}  // namespace reports
