#include "reports/ui/register.h"

#include "app/ui/windows.h"
#include "app/workspace.h"
#include "reports/ui/bilanca.h"
#include "reports/ui/bilancapoz.h"
#include "reports/ui/obv.h"
#include "reports/ui/ras.h"

namespace reports::ui {

void register_reports_windows() {
  app::ui::register_window("bilanca", [](QWidget* parent, app::workspace& ws) {
    {
      bilanca window(ws, parent);
      window.exec();
    }
    // The units selection belongs to this one opening; the menu builds a
    // fresh one the next time.
    ws.iis = {};
  });
  app::ui::register_window("bilancapoz", [](QWidget* parent, app::workspace& ws) {
    bilancapoz window(ws, parent);
    window.exec();
  });
  app::ui::register_window("obv", [](QWidget* parent, app::workspace& ws) {
    obv window(ws, parent);
    window.exec();
  });
  app::ui::register_window("ras", [](QWidget* parent, app::workspace& ws) {
    ras window(ws, parent);
    window.exec();
  });
}

void register_windows() { register_reports_windows(); }

}  // namespace reports::ui
