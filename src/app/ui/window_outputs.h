// Where a window's questions, messages and written pages go: its own
// dialogs, message boxes and the desktop, until a test points them at
// stand-ins.
#pragma once

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/messages.h"
#include "app/workspace.h"

class QWidget;

namespace app::ui {

class window_outputs {
 public:
  // `window` and `ws` must outlive it; so must a stand-in set in its place.
  window_outputs(QWidget* window, const workspace& ws)
      : dialogs_(window, ws), boxes_(window), desktop_(window) {}
  window_outputs(const window_outputs&) = delete;
  window_outputs& operator=(const window_outputs&) = delete;

  // A stand-in in place of the window's own; none puts its own back.
  void set_confirmer(app::confirmer* c) { confirmer = c ? c : &dialogs_; }
  void set_messages(app::startup_ui* m) { messages = m ? m : &boxes_; }
  void set_viewer(app::opener* v) { viewer = v ? v : &desktop_; }

  app::confirmer* confirmer = &dialogs_;
  app::startup_ui* messages = &boxes_;
  app::opener* viewer = &desktop_;

 private:
  dialog_confirmer dialogs_;
  message_ui boxes_;
  desktop_opener desktop_;
};

}  // namespace app::ui
