// The PR-RAS window `prras`, captioned "PR-RAS", on the frame of
// prras_window.h: the viewer `korpr_prras`, a button for each of the five
// sections, and "sve", which writes every section into the workbook
// "Prorac" and saves it in the folder the user picks. The window saves
// nothing of its own.
#pragma once

#include "reports/ui/prras_window.h"

namespace reports::ui {

class prras : public prras_window {
  Q_OBJECT

 public:
  explicit prras(app::workspace& ws, QWidget* parent = nullptr);

  // "sve": true when the workbook was saved.
  bool sve_all() { return workbook(); }
  QPushButton* sve() const { return workbook_button(); }
};

}  // namespace reports::ui
