// What a window shows when a step fails: one rule for every window, chosen
// by the kind of the failure alone, so that a lock held elsewhere or a code
// in use reads the same whichever window meets it.
//
//   kind                                            box
//   invalid_input, duplicate_key, not_found, locked a refusal: the stop icon, the
//                                                   window's title, nothing logged
//   damaged, io, refused, unsupported               the error handler: a line in the
//                                                   error log, no icon, its title
//
// A box without a title of its own shows the program's name (messages.h).
//
// A refusal is what the user can act on: what was typed or asked, a code
// already taken, a record or table that is not there, a lock another user
// holds. Everything else is a fault of a file, the system or a peer, and
// goes to the error log with the step that met it.
#pragma once

#include <string>

#include "app/startup.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "platform/status.h"

class QDialog;

namespace app::ui {

enum class failure_box {
  none,     // success: nothing is shown
  refusal,  // startup_ui::stop with the window's title; the log is not written
  handler,  // startup_ui::error with what the error handler logged and gives
};

// The box of a failure of `kind`.
failure_box box_for(platform::error_kind kind);

// Shows the failed step `st` by the rule above; `title` is the window's own
// title for a refusal (empty: the program's name). A refusal without a text
// shows nothing.
// The handler's message comes from `ws.report`, which writes the log.
void show_failure(workspace& ws, startup_ui& ui, const platform::status& st,
                  const std::string& title = "");

// A refusal of a new-record dialog's "OK": an empty code is no error (the
// dialog waits for one); a code in use is told with the information icon
// and `title` and the dialog stays; an invalid entry is shown and the
// dialog stays to mend it; a table another user holds locked is told and the
// dialog stays with what was typed, for "OK" once more; any other failure is
// shown by the rule above and closes the dialog.
void refuse_new(QDialog* dialog, workspace& ws, startup_ui& ui, const platform::status& st,
                const std::string& title);

// What a write into a voucher gives back (a result whose value holds the
// messages `poruke`): a locked voucher's refusal told as information, any
// other failure by the rule above, else the write's and the mirror's
// messages (show_all).
template <class T>
void show_outcome(workspace& ws, startup_ui& ui, const platform::result<T>& out) {
  if (!out) {
    if (out.error().kind() == platform::error_kind::locked)
      ui.info(out.error().message(), "");
    else
      show_failure(ws, ui, out.error());
  } else {
    show_all(ui, out->poruke);
  }
}

}  // namespace app::ui
