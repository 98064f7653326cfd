#include "app/ui/register.h"

#include "app/pick_lists.h"
#include "app/selections.h"
#include "app/workspace.h"

namespace app::ui {

void declare_windows(app::window_registry& windows) {
  windows.declare({.name = "proracun",
                   .caption = "proračun",
                   .log_name = "PRORAČUN",
                   .prepare = [](workspace& ws, preparing& p) {
                     p.fail(build_arpoz(ws, true));
                     p.fail(build_arprog(ws));
                   }});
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
