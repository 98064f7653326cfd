/*
 * Sets the run's starting periods, fills open report periods and logs failures under the current
 * step.
 */
#include "app/workspace.h"

namespace app {

periods periods::at_start(platform::date today) {
  periods p;
  // On 15 January 2024 the period is all of 2023 and `gg` 2023, but `godina` is 2024.
  if (today.month() == 1) {
    p.datod = *platform::date::from_ymd(today.year() - 1, 1, 1);
    p.datdo = *platform::date::from_ymd(today.year() - 1, 12, 31);
    p.gg = today.year() - 1;
  } else {
    p.datod = *platform::date::from_ymd(today.year(), 1, 1);
    p.datdo = today;
    p.gg = today.year();
  }
  p.datisp = p.datdo;
  p.godina = today.year();
  return p;
}

// `store_` reads `program_dir_`, so that member must stay declared before it.
workspace::workspace(platform::env& e, std::string program_dir, platform::secret_key key)
    : tables(e), env_(&e), program_dir_(std::move(program_dir)), store_(e, program_dir_, key) {
  period = periods::at_start(e.now().day);
}

void prepare_report_period(workspace& ws) {
  // Copied before the filling below, so the settings keep an empty date empty.
  ws.settings.kordatod = ws.period.datod;
  ws.settings.kordatdo = ws.period.datdo;
  if (ws.period.datod.empty()) ws.period.datod = *platform::date::from_ymd(1001, 1, 1);
  if (ws.period.datdo.empty()) ws.period.datdo = *platform::date::from_ymd(9009, 12, 31);
}

shown_message workspace::report(const platform::status& st, const failure_place& place) const {
  return grjeska(*env_, program_dir_, korak_kvara(), st, place);
}

}  // namespace app
