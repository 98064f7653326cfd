/*
 * Sets the dates and selections in the workspace that a report window starts from. Each function
 * writes its results straight into `ws` and hands the status of its date step to `p`, then goes on
 * with whatever is left, so a failed step does not stop the ones after it.
 */
#include "reports/priprema.h"

#include "app/posting_period.h"
#include "app/selections.h"

namespace reports {

void pripremi_bilanca(app::workspace& ws, app::preparing& p) {
  p.fail(app::set_period(ws));
  auto s = app::unit_selection(ws);
  if (s)
    ws.iis = std::move(*s);
  else
    p.fail(s.error());
}

void pripremi_bilancapoz(app::workspace& ws, app::preparing& p) {
  if (auto selections = app::report_selections_of(ws, true, false)) {
    ws.iis = std::move(selections->units);
    ws.iis1 = std::move(selections->positions);
  }
  p.fail(app::set_period(ws));
}

void pripremi_obv(app::workspace& ws, app::preparing& p) {
  platform::date all_first, all_last, first, last;
  platform::status st = app::posting_dates(
      ws, all_first, all_last, nullptr, [&](std::string_view acc, platform::date x) {
        // The length is tested before the two characters are read: "2351" passes, "2" is too short
        // and "271" lies outside 23 to 26.
        if (x.empty() || acc.size() < 2 || acc[0] != '2' || acc[1] < '3' || acc[1] > '6') return;
        if (first.empty() || x < first) first = x;
        if (x > last) last = x;
      });
  p.fail(st);
  // Both ends are replaced together; if these are empty too, the period stays as it was.
  if (first.empty()) first = all_first, last = all_last;
  if (!first.empty()) {
    ws.period.datod = first;
    ws.period.datdo = last;
  }
}

void pripremi_ras(app::workspace& ws, app::preparing& p) {
  app::breadcrumb mrvica(ws, "RAS.1.");
  if (auto selections = app::report_selections_of(ws, false, false)) {
    ws.iis = std::move(selections->units);
    ws.iis1 = std::move(selections->positions);
  }
  mrvica("RAS.3.");
  p.fail(app::period_apart(ws, app::set_period, ws.period.datodp, ws.period.datdop));
  mrvica.ostavi("RAS.end.");
}

void pripremi_prras(app::workspace& ws, app::preparing& p) {
  platform::date first, last;
  p.fail(app::posting_dates(ws, first, last));
  if (!first.empty()) {
    ws.period.datodp = first;
    ws.period.datdop = last;
  }
}

}  // namespace reports
