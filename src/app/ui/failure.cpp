/*
 * Turns the kind of a failure into the box the user sees, and decides whether a new-record dialog
 * stays open afterwards. box_for makes the choice and show_failure carries it out; refuse_new
 * settles an empty entry and a duplicate key itself and passes the rest on.
 */
#include "app/ui/failure.h"

#include <QDialog>

#include "app/texts.h"

namespace app::ui {

using platform::error_kind;

failure_box box_for(error_kind kind) {
  switch (kind) {
    case error_kind::none:
      return failure_box::none;
    case error_kind::invalid_input:
    case error_kind::duplicate_key:
    case error_kind::not_found:
    case error_kind::locked:
      return failure_box::refusal;
    case error_kind::damaged:
    case error_kind::io:
    case error_kind::refused:
    case error_kind::unsupported:
      return failure_box::handler;
  }
  // A value outside the listed kinds counts as a fault, not as something the user can mend.
  return failure_box::handler;
}

void show_failure(workspace& ws, startup_ui& ui, const platform::status& st,
                  const std::string& title) {
  switch (box_for(st.kind())) {
    case failure_box::none:
      return;
    case failure_box::refusal:
      if (!st.message().empty()) ui.stop(u_rijecima(st), title);
      return;
    case failure_box::handler:
      ui.error(ws.report(st));
      return;
  }
}

void refuse_new(QDialog* dialog, workspace& ws, startup_ui& ui, const platform::status& st,
                const std::string& title) {
  // `st` must be a failure: kind none would show nothing here, yet still close the dialog.
  if (st.kind() == error_kind::invalid_input && st.message().empty()) return;
  if (st.kind() == error_kind::duplicate_key) return ui.info(st.message(), title);
  show_failure(ws, ui, st, title);
  // A lock another user holds passes: the entry waits for another "OK".
  if (st.kind() != error_kind::invalid_input && st.kind() != error_kind::locked) dialog->reject();
}

}  // namespace app::ui
