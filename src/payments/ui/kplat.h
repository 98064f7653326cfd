// The print options of the payer and payee book, captioned "ispis": the
// table rules `korcrte` and the viewer `korpr_kplat`. "ispiši" saves the
// settings, writes "platitelji.html" and opens it; the dialog stays open.
// "X" (Esc) closes it.
#pragma once

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"

namespace payments::ui {

class kplat : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the dialog.
  kplat(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
        QWidget* parent = nullptr);

  // "ispiši". True when the list was written.
  bool ispis();
};

}  // namespace payments::ui
