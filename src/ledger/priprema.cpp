#include "ledger/priprema.h"

#include "app/pick_lists.h"
#include "app/posting_period.h"
#include "app/selections.h"

namespace ledger {

void pripremi_tem(app::workspace& ws, app::preparing& p) { app::build_register_lists(ws, p); }

void pripremi_dnevnik(app::workspace& ws, app::preparing& p) { p.fail(app::set_period(ws)); }

void pripremi_kontokarticecl(app::workspace& ws, app::preparing& p) {
  p.fail(app::set_period_of_accounts(ws));
}

void pripremi_karticedobavljaca(app::workspace& ws, app::preparing& p) {
  p.fail(app::period_apart(ws, app::set_period_of_accounts, ws.settings.korkomidatod,
                           ws.settings.korkomidatdo));
  ws.settings.korsamojedanskom = "";
}

void pripremi_kontokartice(app::workspace& ws, app::preparing& p, app::selection& jedinice) {
  // The units and positions count the lines without an account too, as
  // they are read before the period is set.
  auto selections = app::report_selections_of(ws, false, true);
  p.fail(app::set_period_of_accounts(ws));
  if (selections) {
    jedinice = std::move(selections->units);
    ws.iis1 = std::move(selections->positions);
    ws.iis = std::move(selections->accounts);
  }
}

}  // namespace ledger
