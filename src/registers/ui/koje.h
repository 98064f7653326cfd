// The print options of the units, captioned "ispis": the table rules and
// the viewer, which are the settings `korcrte` and `korpr_koje`. "piši"
// writes the list "jedinice.html" and opens it; the dialog stays open.
#pragma once

#include <QDialog>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"

namespace registers::ui {

class koje : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the dialog.
  koje(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // "piši". True when the list was written.
  bool pisi();
};

}  // namespace registers::ui
