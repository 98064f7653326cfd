// The print options of the chart of accounts, captioned "ispis": the table
// rules, the class (or all), the viewer, "samo koji imaju promet" and the
// report period. The choices are the settings themselves (`korcrte`,
// `korispklase`, `korpr_kkpl`, `korkplpromet`) and the report period, so
// they are saved with all settings. "piši" writes the list and opens it;
// the dialog stays open for another print.
#pragma once

#include <QDialog>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace registers::ui {

class kkpl : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the dialog.
  kkpl(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // "piši". True when the list was written.
  bool pisi();

  QButtonGroup* klase() const { return klase_; }
  QCheckBox* promet() const { return promet_; }
  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do_box_; }

 private:
  QButtonGroup* klase_ = nullptr;
  QCheckBox* promet_ = nullptr;
  QLineEdit* od_ = nullptr;
  QLineEdit* do_box_ = nullptr;
};

}  // namespace registers::ui
