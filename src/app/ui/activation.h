// When a modal window closes (a dialog, a message box, a chooser), the
// window it was opened over becomes the active window again, whatever the
// desktop does: without a window manager nothing else gives it back, and a
// list window's function keys act only while it is the active window.
#pragma once

class QApplication;

namespace app::ui {

// Installs that rule into `app` for as long as it runs.
void return_activation(QApplication& app);

}  // namespace app::ui
