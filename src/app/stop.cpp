/*
 * Closes down in a fixed order: settings, owed writes, table messages, tables, log entry; a
 * failure adds a message and the next step still runs.
 */
#include "app/stop.h"

#include "app/activity_log.h"
#include "app/texts.h"
#include "platform/text.h"

namespace app {

std::vector<shown_message> stop_program(workspace& ws) {
  std::vector<shown_message> out;
  app::breadcrumb::postavi(ws, "VERUDIDIV.end.");
  // A name of blanks alone counts as not set.
  if (!platform::trimmed(ws.settings.korime1).empty()) {
    if (auto st = ws.save_settings(); !st.ok()) out.push_back(ws.report(st));
    // Writes the shared tables still owe are tried once more before closing.
    for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()})
      if (m->pending() > 0) (void)m->refresh();
    // Collected after the retry and before the tables close, so messages the retry leaves are
    // included.
    for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()})
      for (auto& text : m->take_messages()) out.push_back({text, "", false});
    ws.tables.close_all();
  }
  if (auto st = log_action(ws, "izlazim iz programa"); !st.ok()) out.push_back(ws.report(st));
  return out;
}

}  // namespace app
