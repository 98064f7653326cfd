// What the print dialogs of the registers (`kkpl`, `kkom`, `koje`, `kpoz`)
// share, captioned "ispis": option groups bound to the settings themselves
// (the table rules `korcrte`, the register's viewer `korpr_*`, the class of
// the codes), so they are saved with all settings; the button that writes
// the list, with "X" beside it where the dialog has no close box; and the
// written list handed to the viewer. The dialog stays open for another
// print.
#pragma once

#include <string>

#include <QString>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

class QButtonGroup;
class QPushButton;
class QVBoxLayout;

namespace registers::ui {

class print_dialog : public app::ui::dialog {
  Q_OBJECT

 public:
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }

 protected:
  // `messages` and `viewer` must outlive the dialog. Without `close_box`
  // the dialog is closed by its "X" and Esc only.
  print_dialog(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, bool close_box,
               QWidget* parent);

  // The column the options go into, top to bottom.
  QVBoxLayout* body() const { return body_; }
  // The table rules, five in a row.
  void add_rules();
  // The viewers of the setting `korpr`, which `hand_over` opens the list
  // with; `korpr` must outlive the dialog.
  void add_viewers(platform::decimal& korpr);
  // The classes "0" to "9" and "sve" (11) of `setting`, in one row.
  QButtonGroup* add_classes(const QString& title, platform::decimal& setting);
  // The button that writes the list: alone at the right, or followed by
  // "X" in a row at the foot.
  QPushButton* add_print(const QString& caption);
  QPushButton* add_print_and_x(const QString& caption);

  // The list written (`page`) handed to the viewer; false, the failure
  // shown, when it was not written.
  bool hand_over(const platform::result<std::string>& page);

  app::workspace& ws_;
  app::startup_ui& messages_;
  app::opener& viewer_;

 private:
  QVBoxLayout* body_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
  platform::decimal* korpr_ = nullptr;
};

}  // namespace registers::ui
