/*
 * Builds the pick lists and sets the report period that the register windows start from.
 */
#include "registers/priprema.h"

#include "app/pick_lists.h"
#include "app/posting_period.h"
#include "app/texts.h"
#include "platform/dbf/view.h"
#include "platform/text.h"

namespace registers {

void pripremi_kom(app::workspace& ws, app::preparing& p) { app::build_register_lists(ws, p); }

void pripremi_kpl(app::workspace& ws, app::preparing& p) {
  app::build_register_lists(ws, p);
  p.fail(app::set_period(ws));
}

void pripremi_poz(app::workspace& ws, app::preparing& p) {
  auto promet = ws.tables.get("promet");
  if (!promet) return;
  int f = promet->fields().find("pozicija"), d = promet->fields().find("datum");
  platform::date last;
  (void)promet->scan([&](const platform::dbf::record_view& r) {
    // Deleted postings and those without a position do not move the date; the latest date wins,
    // whatever the record order.
    if (!r.deleted() && !platform::trimmed(r.raw_text(f)).empty() && r.day(d) > last)
      last = r.day(d);
    return true;
  });
  // When no posting qualifies, the period end stays as it was.
  if (!last.empty()) ws.period.datdo = last;
}

}  // namespace registers
