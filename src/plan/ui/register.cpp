#include "plan/ui/register.h"

#include <memory>

#include "app/pick_lists.h"
#include "app/selections.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "plan/ioi.h"
#include "plan/proracun.h"
#include "plan/ui/fpl.h"
#include "plan/ui/ioi.h"
#include "plan/ui/proracun.h"

namespace plan::ui {

void declare_windows(app::window_registry& windows) {
  // The level the plan dialogs propose, kept for as long as the program
  // runs.
  auto razina = std::make_shared<int>(3);
  windows.declare({.name = "fpl",
                   .caption = "financijski planovi",
                   .log_name = "FINANCIJSKI PLANOVI",
                   .open = [razina](QWidget* parent, app::workspace& ws) {
                     for (const char* alias : {"fpl", "kpl"})
                       if (auto t = ws.tables.require(alias); !t) {
                         app::ui::message_ui(parent).error(ws.report(t.error()));
                         return;
                       }
                     fpl list(ws, *razina, parent);
                     list.exec();
                   }});
  // The budget list: the activity and programme lists first, and the first
  // budget when the table holds none.
  // The programme list the menu's button builds, kept until the program
  // ends.
  auto programi = std::make_shared<app::pick_list>();
  windows.declare({.name = "proracun",
                   .caption = "proračun",
                   .log_name = "PRORAČUN",
                   .prepare =
                       [programi](app::workspace& ws, app::preparing& p) {
                         p.fail(app::build_arpoz(ws, true));
                         p.fail(app::build_arprog(ws, *programi));
                         app::breadcrumb mrvica(ws, "Proračun.prvi.");
                         if (auto f = prvi_proracun(ws, ws.env().now().day); !f) p.fail(f.error());
                       },
                   .open =
                       [programi](QWidget* parent, app::workspace& ws) {
                         for (const char* alias : {"proracun", "kpl"})
                           if (auto t = ws.tables.require(alias); !t) {
                             app::ui::message_ui(parent).error(ws.report(t.error()));
                             return;
                           }
                         proracun list(ws, *programi, parent);
                         list.exec();
                       }});
  // The execution report: "ioi.dbf" made once, then its window over it.
  windows.declare({.name = "ioi",
                   .caption = "izvještaj o izvršenju",
                   // Neither logs nor refreshes the local copies.
                   .refreshes = false,
                   .prepare =
                       [](app::workspace& ws, app::preparing& p) {
                         app::breadcrumb mrvica(ws, "ioi.start.");
                         p.fail(app::ensure_ioi(ws));
                         mrvica.ostavi("ioi.end.");
                       },
                   .open =
                       [](QWidget* parent, app::workspace& ws) {
                         auto t = otvori_ioi(ws);
                         if (!t) {
                           app::ui::message_ui(parent).error(ws.report(t.error()));
                           return;
                         }
                         ui::ioi w(ws, *t, parent);
                         w.exec();
                       }});
}

}  // namespace plan::ui
