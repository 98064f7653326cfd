#include "settings/ui/register.h"

#include "app/ui/windows.h"
#include "settings/ui/difo.h"
#include "settings/ui/difo_dialogs.h"

namespace settings::ui {

void register_settings_windows() {
  app::ui::register_window("difo", [](QWidget* parent, app::workspace& ws) {
    qt_dialogs boxes(parent);
    if (!difo::admit(ws, boxes)) return;
    difo w(ws, parent);
    w.exec();
  });
}

}  // namespace settings::ui
