#include "plan/ui/register.h"

#include "app/ui/messages.h"
#include "app/workspace.h"
#include "plan/ui/fpl.h"

namespace plan::ui {

void declare_windows(app::window_registry& windows) {
  windows.declare({.name = "fpl",
                   .caption = "financijski planovi",
                   .log_name = "FINANCIJSKI PLANOVI",
                   .open = [](QWidget* parent, app::workspace& ws) {
                     for (const char* alias : {"fpl", "kpl"})
                       if (auto t = ws.tables.require(alias); !t) {
                         app::ui::message_ui(parent).error(ws.report(t.error()));
                         return;
                       }
                     fpl list(ws, parent);
                     list.exec();
                   }});
}

}  // namespace plan::ui
