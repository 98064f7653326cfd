// The print options of the budget positions, captioned "ispis": the table
// rules, the class of the codes (or all), the viewer and the day the
// realised amounts run to ("na dan:"). The options are the settings
// `korcrte`, `korispklasepoz` and `korpr_kpoz`, the day the report-period
// end `datdo` that the positions window uses too. "Dalje" writes the list
// and opens it, the dialog staying open; "X" and Esc close it.
#pragma once

#include <QDialog>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"

class QButtonGroup;
class QLineEdit;

namespace registers::ui {

class kpoz : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the dialog.
  kpoz(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // "Dalje". True when the list was written.
  bool dalje();

  QButtonGroup* klase() const { return klase_; }
  QLineEdit* na_dan() const { return datdo_; }

 private:
  QButtonGroup* klase_ = nullptr;
  QLineEdit* datdo_ = nullptr;
};

}  // namespace registers::ui
