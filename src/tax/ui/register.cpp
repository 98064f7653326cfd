#include "tax/ui/register.h"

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
}

}  // namespace tax::ui
