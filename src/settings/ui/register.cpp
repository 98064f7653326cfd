/*
 * Registers two windows as functions that the registry runs on opening. "azp" asks, runs the
 * backup and reports its result in a message box; "difo" builds the settings window on the stack
 * and runs it modally, after its admission check has passed.
 */
#include "settings/ui/register.h"

#include <QApplication>

#include "settings/azp.h"
#include "settings/difo_save.h"

#include "settings/ui/difo.h"
#include "settings/ui/difo_dialogs.h"

namespace settings::ui {

void declare_windows(app::window_registry& windows) {
  // The backup offered at the exit of the main menu, over its window.
  windows.declare({.name = "azp", .open = [](QWidget* parent, app::workspace& ws) {
                     // The answer comes before anything else, so a no leaves the parent's caption
                     // untouched and starts no backup.
                     qt_dialogs boxes(parent);
                     if (!boxes.yes_no_yes(azp_pitanje)) return;
                     // Kept because the callback overwrites the caption with progress texts; it is
                     // put back before the result is shown. Without a parent there is no caption
                     // to change, hence the null checks.
                     const QString caption = parent ? parent->windowTitle() : QString();
                     poruka_servisa p = azp(ws, [parent](const std::string& c) {
                       if (parent) parent->setWindowTitle(QString::fromStdString(c));
                       // Lets the new caption be painted while azp() still holds the thread; keys
                       // and clicks wait, so the user cannot start something else halfway through.
                       QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                     });
                     if (parent) parent->setWindowTitle(caption);
                     if (p.vrsta == poruka_servisa::ikona::stop)
                       boxes.error({p.tekst, ""});
                     else
                       boxes.passing(p.tekst);
                   }});
  windows.declare({.name = "difo",
                   .caption = "postavke",
                   .log_name = "POSTAVKE",
                   .refreshes = false,
                   .prepare = &pripremi_difo,
                   .open = [](QWidget* parent, app::workspace& ws) {
                     qt_dialogs boxes(parent);
                     if (!difo::admit(ws, boxes)) return;
                     difo w(ws, parent);
                     w.exec();
                   }});
}

}  // namespace settings::ui
