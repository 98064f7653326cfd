// The print options of the partners, captioned "ispis": the table rules,
// the viewer and which partners ("svi", "samo koji imaju saldo", "samo koji
// imaju promet"). The choices are the settings themselves (`korcrte`,
// `korpr_kkom`, `korkomsamo`), so they are saved with all settings.
// "Dalje" writes the list and opens it, the dialog staying open for
// another print; "X" and Esc close it.
#pragma once

#include <QDialog>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"

class QButtonGroup;

namespace registers::ui {

class kkom : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the dialog.
  kkom(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // "Dalje". True when the list was written.
  bool dalje();

  QButtonGroup* samo() const { return samo_; }

 private:
  QButtonGroup* samo_ = nullptr;
};

}  // namespace registers::ui
