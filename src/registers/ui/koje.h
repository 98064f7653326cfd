// The print options of the units, captioned "ispis": the table rules and
// the viewer, which are the settings `korcrte` and `korpr_koje`. "piši"
// writes the list "jedinice.html" and opens it; the dialog stays open.
#pragma once

#include <QDialog>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"

class QButtonGroup;

namespace registers::ui {

class koje : public QDialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the dialog.
  koje(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // "piši". True when the list was written.
  bool pisi();

  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }

 private:
  app::workspace& ws_;
  app::startup_ui& messages_;
  app::opener& viewer_;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
};

}  // namespace registers::ui
