#include "app/ui/register.h"

#include "app/pick_lists.h"
#include "app/selections.h"
#include "app/workspace.h"

namespace app::ui {

void declare_windows(app::window_registry& windows) {
  windows.declare({.name = "ioi",
                   .caption = "izvještaj o izvršenju",
                   .refreshes = false,
                   .prepare = [](workspace& ws, preparing& p) {
                     ws.procedura = "ioi.start.";
                     p.fail(ensure_ioi(ws));
                     ws.procedura = "ioi.end.";
                   }});
}

}  // namespace app::ui
