// The print options of the partners, captioned "ispis": the table rules,
// the viewer and which partners ("svi", "samo koji imaju saldo", "samo koji
// imaju promet"). The choices are the settings themselves (`korcrte`,
// `korpr_kkom`, `korkomsamo`), so they are saved with all settings.
// "Dalje" writes the list and opens it, the dialog staying open for
// another print; "X" and Esc close it.
#pragma once

#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"

class QBoxLayout;
class QButtonGroup;
class QPushButton;

namespace registers::ui {

// An option group whose choice is the setting `setting`: buttons numbered
// from 1 in `columns` columns, the one of the setting's value checked.
QButtonGroup* option_group(QWidget* parent, QBoxLayout* into, const QString& title,
                           const std::vector<QString>& captions, platform::decimal& setting,
                           int columns);

// The captions of the table rules and of the viewers.
const std::vector<QString>& rule_captions();
const std::vector<QString>& viewer_captions();

// A row of buttons at the foot of a print dialog: `first`, then "X".
QPushButton* foot_buttons(QDialog* d, QBoxLayout* into, const QString& first);

class kkom : public QDialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the dialog.
  kkom(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // "Dalje". True when the list was written.
  bool dalje();

  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }
  QButtonGroup* samo() const { return samo_; }

 private:
  app::workspace& ws_;
  app::startup_ui& messages_;
  app::opener& viewer_;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
  QButtonGroup* samo_ = nullptr;
};

}  // namespace registers::ui
