// Registering a print window of the ledger as a window of the main menu.
#pragma once

#include <QWidget>

#include "app/ui/desktop_opener.h"
#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "app/workspace.h"

namespace ledger::ui {

// Registers the print window W (built on app::ui::print_dialog) as the
// window `name` of the main menu, over the desktop's message boxes and
// viewer.
template <class W>
void register_ispis(const char* name) {
  app::ui::register_window(name, [](QWidget* parent, app::workspace& ws) {
    app::ui::message_ui boxes(parent);
    app::ui::desktop_opener viewer(parent);
    W window(ws, boxes, viewer, parent);
    window.exec();
  });
}

}  // namespace ledger::ui
