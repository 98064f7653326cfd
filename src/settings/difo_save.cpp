#include "settings/difo_save.h"

#include "app/activity_log.h"
#include "app/pick_lists.h"

namespace settings {

bool difo_saves(const settings::record& r) {
  return r.korime1.find_first_not_of(' ') != std::string::npos;
}

platform::status save_difo(const app::workspace& ws) {
  app::breadcrumb mrvica(ws, "DIFO.spremi.");
  if (!difo_saves(ws.settings)) return platform::status::success();
  return ws.save_settings();
}

platform::status log_ustanova(const app::workspace& ws) {
  return app::log_action(ws, "POSTAVKE.ustanova");
}

void pripremi_difo(app::workspace& ws, app::preparing& p) {
  p.fail(app::build_aroje(ws));
  p.fail(app::build_arpoz(ws, false));
  p.fail(app::build_arkpl(ws));
  ws.settings.korpwd1.clear();
  ws.settings.korpwd2.clear();
  ws.settings.korpwd3.clear();
}

}  // namespace settings
