/*
 * Opens last year's postings and fills the prior-year column of the statements from them, taking a
 * missing year as zeros and other trouble as a warning. `compute_both_years` runs
 * `compute_prior_columns` beside the current year's pass and merges the two, and
 * `compute_prior_columns` gets its tables from `open_last_year`. An error reported for last year
 * does not fail the run; one for the current year does.
 */
#include "reports/last_year.h"

#include <future>
#include <system_error>
#include <vector>

#include "app/lanjska_baza.h"
#include "app/texts.h"
#include "app/workspace.h"

namespace reports {

namespace {

// Missing is a year without postings; anything else is told.
bool missing(const platform::status& st) { return st.kind() == platform::error_kind::not_found; }

std::string warning_of(const platform::status& st) {
  return st.message() + " (" + st.context() + "); u stupac prošle godine upisuju se nule.";
}

}  // namespace

last_year open_last_year(app::workspace& ws, bool headers) {
  last_year out;
  ws.settings.korputlane = app::pripremljen_korputlane(ws.settings.korputlane);
  auto lani = app::otvori_lanjsku_bazu(ws.env(), ws.settings.korputlane, false);
  if (!lani) {
    if (!missing(lani.error())) out.warning = warning_of(lani.error());
    return out;
  }
  out.promet = lani->promet;
  if (!headers) return out;
  auto tem = app::otvori_lanjsku_tablicu(ws.env(), lani->folder, "tem", {"codedok", "ps"});
  // Headers that are merely missing leave the postings in use. When they exist but cannot be read,
  // the postings are dropped as well, so the caller finds no last year and writes zeros.
  if (tem) {
    out.tem = *tem;
  } else if (!missing(tem.error())) {
    out.warning = warning_of(tem.error());
    out.promet.reset();
  }
  return out;
}

prior_columns compute_prior_columns(app::workspace& ws, std::span<const column_target> targets,
                                    pass_request request) {
  prior_columns out;
  // A period of 1.1.2024 to 31.12.2024 becomes 1.1.2023 to 31.12.2023.
  out.datodplane = request.od.with_year(request.od.year() - 1);
  out.datdoplane = request.to.with_year(request.to.year() - 1);
  bool headers = false;
  for (const column_target& x : targets) {
    // Cleared before anything is opened, so the early return without postings leaves no old
    // figures in column 1. One table that tests vouchers is enough for the headers to be opened.
    x.values->clear(1);
    headers = headers || x.table->tests_vouchers();
  }
  last_year lani = open_last_year(ws, headers);
  out.warning = lani.warning;
  if (!lani.promet) return out;
  request.od = out.datodplane;
  request.to = out.datdoplane;
  request.postings = lani.promet;
  request.headers = lani.tem;
  platform::status st = compute_columns(ws, targets, request, 1, &out.bez_datuma);
  if (st.ok()) {
    out.lani = true;
    return out;
  }
  // A pass that fails midway may have left part of its sums, which must not pass for a full year.
  for (const column_target& x : targets) x.values->clear(1);
  out.bez_datuma = {};
  out.warning =
      st.message() + " (" + lani.promet->path() + "); u stupac prošle godine " + "upisuju se nule.";
  return out;
}

platform::result<prior_columns> compute_both_years(
    app::workspace& ws, std::span<const column_target> targets, const pass_request& request,
    const std::function<void(const std::string&)>& tell) {
  // Each year's pass goes into values of its own (it touches no table of
  // the other); column 1 is copied over once both are done.
  std::vector<statement_values> lanjske(targets.size());
  // The pointers into `lanjske` hold because it has its full size already and does not grow.
  std::vector<column_target> prior_targets;
  for (size_t i = 0; i < targets.size(); ++i)
    prior_targets.push_back({targets[i].table, &lanjske[i]});
  auto prior_year = [&] { return compute_prior_columns(ws, prior_targets, request); };
  std::future<prior_columns> lani;
  try {
    lani = std::async(std::launch::async, prior_year);
  } catch (const std::system_error&) {
    // No thread to be had: one year after the other.
    lani = std::async(std::launch::deferred, prior_year);
  }
  figures bez_datuma;
  platform::status current = compute_columns(ws, targets, request, 2, &bez_datuma);
  // Waits for the other pass, or runs it here if it was deferred, before an error of the current
  // year is returned.
  prior_columns prior = lani.get();
  if (!current.ok()) return current;
  for (size_t i = 0; i < targets.size(); ++i)
    for (const row_def& r : targets[i].table->rows)
      targets[i].values->set(r.aop, 1, lanjske[i].get(r.aop, 1));

  // Messages are given on the calling thread once both passes are done; `tell` must be set, as it
  // is called without a check.
  if (!prior.warning.empty()) tell(prior.warning);
  // Postings without a date are in no period: the run says what it left out.
  if (bez_datuma.brost > 0)
    tell(app::izostavljeno_bez_datuma(bez_datuma.brost, bez_datuma.sumad, bez_datuma.sumap));
  if (prior.bez_datuma.brost > 0)
    tell("Prošla godina: " + app::izostavljeno_bez_datuma(prior.bez_datuma.brost,
                                                          prior.bez_datuma.sumad,
                                                          prior.bez_datuma.sumap));
  return prior;
}

}  // namespace reports
