// The print options of a financial plan, captioned "PLAN": the funding
// sources' columns (captioned by their names), "ukupno", the parts, the
// realisation, the account rows, the indices and the execution report, the
// day the realisation runs to ("na datum:", the working period's end), the
// level ("NIVO:"), the table rules and the viewer. Every control is a
// setting itself. "piši" (F10) writes "financijski_plan.html" and opens it;
// the window stays open for another print and is closed by its close box
// or Esc.
#pragma once

#include <array>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"
#include "plan/ispis.h"

class QButtonGroup;
class QCheckBox;
class QEvent;
class QPushButton;

namespace app::ui {
class date_box;
}

namespace plan::ui {

class kfpl : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the window.
  kfpl(app::workspace& ws, plan_za_ispis plan, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // "piši": true when the page was written and handed to its viewer.
  bool pisi();

  const std::array<QCheckBox*, 12>& izvori() const { return izvori_; }
  app::ui::date_box* na_datum() const { return datdo_; }
  QButtonGroup* nivo() const { return nivo_; }
  QPushButton* gumb_pisi() const { return pisi_; }

 protected:
  bool event(QEvent* e) override;

 private:
  plan_za_ispis plan_;
  std::array<QCheckBox*, 12> izvori_{};
  app::ui::date_box* datdo_ = nullptr;
  QButtonGroup* nivo_ = nullptr;
  QPushButton* pisi_ = nullptr;
};

}  // namespace plan::ui
