#include "tax/ui/register.h"

#include "app/ui/messages.h"
#include "tax/ui/opzstat.h"
#include "tax/ui/pdv.h"

namespace tax::ui {

void declare_windows(app::window_registry& windows) {
  windows.declare({.name = "pdv",
                   .caption = "PDV",
                   .log_name = "OBRAZAC PDV",
                   .open = [](QWidget* parent, app::workspace& ws) {
                     pdv window(ws, parent);
                     window.exec();
                   }});
  windows.declare({.name = "opzstat",
                   .caption = "OPZ-STAT-1",
                   .log_name = "OBRAZAC OPZ-STAT-1",
                   .open = [](QWidget* parent, app::workspace& ws) {
                     for (const char* alias : {"opzstat", "opzstat1", "kom"})
                       if (auto t = ws.tables.require(alias); !t) {
                         app::ui::message_ui(parent).error(ws.report(t.error()));
                         return;
                       }
                     opzstat window(ws, parent);
                     window.exec();
                   }});
}

}  // namespace tax::ui
