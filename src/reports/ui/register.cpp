/*
 * Fills the registry with one entry per window: its name, caption, a function that prepares the
 * workspace and one that opens the window. Nothing is prepared or shown while declaring. The open
 * functions capture nothing; parent and workspace arrive at each opening, and the window lives on
 * the stack while `exec` blocks, so it is gone when the function returns.
 */
#include "reports/ui/register.h"

#include "app/workspace.h"
#include "reports/priprema.h"
#include "reports/ui/bilanca.h"
#include "reports/ui/bilancapoz.h"
#include "reports/ui/obv.h"
#include "reports/ui/prras.h"
#include "reports/ui/ras.h"
#include "reports/ui/sprras.h"

namespace reports::ui {

void declare_windows(app::window_registry& windows) {
  windows.declare({.name = "bilanca",
                   .caption = "bilanca",
                   .log_name = "BILANCA",
                   .prepare = &pripremi_bilanca,
                   .open = [](QWidget* parent, app::workspace& ws) {
                     {
                       // The inner braces destroy the window before `ws.iis` is replaced below, so
                       // no control of it is left over a selection that changes under it.
                       bilanca window(ws, parent);
                       window.exec();
                     }
                     // The units selection belongs to this one opening; the
                     // menu builds a fresh one the next time.
                     ws.iis = {};
                   }});
  windows.declare({.name = "bilancapoz",
                   .caption = "bilanca po pozicijama",
                   .log_name = "BILANCA PO POZICIJAMA",
                   .prepare = &pripremi_bilancapoz,
                   .open = [](QWidget* parent, app::workspace& ws) {
                     bilancapoz window(ws, parent);
                     window.exec();
                   }});
  windows.declare({.name = "obv",
                   .caption = "obveze",
                   .log_name = "OBVEZE",
                   .prepare = &pripremi_obv,
                   .open = [](QWidget* parent, app::workspace& ws) {
                     obv window(ws, parent);
                     window.exec();
                   }});
  // The grids of this window work directly on `ws.iis` and `ws.iis1`, so both must be built before
  // the constructor runs. Neither is cleared after closing.
  windows.declare({.name = "ras",
                   .caption = "obrasci",
                   .log_name = "OBRASCI",
                   .prepare = &pripremi_ras,
                   .open = [](QWidget* parent, app::workspace& ws) {
                     ras window(ws, parent);
                     window.exec();
                   }});
  // This entry and the next share one preparation and leave out `log_name`, which keeps its
  // default. Designated initialisers must follow the order of the members, so a field added here
  // has to keep that order.
  windows.declare({.name = "sprras",
                   .caption = "S-PR-RAS",
                   .refreshes = false,
                   .prepare = &pripremi_prras,
                   .open = [](QWidget* parent, app::workspace& ws) {
                     sprras window(ws, parent);
                     window.exec();
                   }});
  windows.declare({.name = "prras",
                   .caption = "PR-RAS",
                   .refreshes = false,
                   .prepare = &pripremi_prras,
                   .open = [](QWidget* parent, app::workspace& ws) {
                     prras window(ws, parent);
                     window.exec();
                   }});
}

}  // namespace reports::ui
