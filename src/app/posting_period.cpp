/*
 * Derives the workspace's period from the earliest and latest dates among the postings. One scan
 * serves both setters; only one of them also marks the lines without an account. A wrapper can run
 * either setter and hand back its result while the workspace keeps its own period.
 */
#include "app/posting_period.h"

#include "app/obaze.h"
#include "app/texts.h"
#include "platform/dbf/view.h"
#include "platform/text.h"

namespace app {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

// Widens first and last from the values passed in, so callers start with empty dates. Lines
// without an account go to no_account and never affect the dates.
status posting_dates(const workspace& ws, platform::date& first, platform::date& last,
                     std::vector<uint32_t>* no_account,
                     const std::function<void(std::string_view racun, platform::date d)>& also) {
  auto promet = ws.tables.get("promet");
  if (!promet) return data::not_open("promet");
  const int racun = promet->fields().find("racun"), datum = promet->fields().find("datum");
  return promet->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string_view acc = r.raw_text(racun);
    if (platform::trimmed(acc).empty()) {
      if (no_account) no_account->push_back(r.recno());
      return true;
    }
    platform::date d = r.day(datum);
    if (!d.empty()) {
      if (first.empty() || d < first) first = d;
      if (last.empty() || d > last) last = d;
    }
    // Called for undated postings too, with an empty date.
    if (also) also(acc, d);
    return true;
  });
}

status set_period(workspace& ws) {
  std::vector<uint32_t> no_account;
  platform::date first, last;
  if (auto st = posting_dates(ws, first, last, &no_account); !st.ok()) return st;
  // A line without an account is no posting: it is marked deleted as the
  // start-up marks it, through the one write path of the postings (in
  // network mode the shared table too; a line another workstation has
  // removed meanwhile is no error).
  data::mirrored_table& promet = ws.tables.promet();
  const platform::date today = ws.env().now().day;
  // Writing starts only after the scan has ended. An error here returns with earlier lines already
  // marked and the period unchanged.
  for (uint32_t recno : no_account) {
    auto r = promet.table()->read(recno);
    if (!r) return r.error();
    if (auto w = mark_without_account(*r, today); !w.ok()) return w;
    if (auto w = promet.write(*r, data::mirror_quiet_change); !w.ok()) return w;
  }
  // With no dated posting the old period stays; first and last are always set together.
  if (!first.empty()) {
    ws.period.datod = first;
    ws.period.datdo = last;
  }
  return {};
}

status set_period_of_accounts(workspace& ws) {
  platform::date first, last;
  if (auto st = posting_dates(ws, first, last); !st.ok()) return st;
  if (!first.empty()) {
    ws.period.datod = first;
    ws.period.datdo = last;
  }
  return {};
}

// The previous period is restored even when set fails. The outputs must not be the workspace's own
// period dates, or the restore would overwrite them.
platform::status period_apart(workspace& ws, platform::status (*set)(workspace&),
                              platform::date& od, platform::date& do_) {
  const platform::date kept_od = ws.period.datod, kept_do = ws.period.datdo;
  platform::status st = set(ws);
  od = ws.period.datod;
  do_ = ws.period.datdo;
  ws.period.datod = kept_od;
  ws.period.datdo = kept_do;
  return st;
}

}  // namespace app
