// The S-PR-RAS window `sprras`, captioned "ispis", on the frame of
// prras_window.h: the viewer `korpr_sprras`, a button for each of the three
// sections, "ispisi", which writes every section into sheet 10 of the
// workbook "Prorac" and saves it in the folder the user picks, and the
// status line of "ispisi". The first two section buttons save the settings
// before they compute; the third does not.
#pragma once

#include "reports/ui/prras_window.h"

namespace reports::ui {

class sprras : public prras_window {
  Q_OBJECT

 public:
  explicit sprras(app::workspace& ws, QWidget* parent = nullptr);

  // "ispisi": true when the workbook was saved.
  bool ispisi_all() { return workbook(); }
  QPushButton* ispisi() const { return workbook_button(); }
};

}  // namespace reports::ui
