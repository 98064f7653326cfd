// The window of the balance by budget positions, captioned "ispis": the
// period, the classes, the positions and the units, the levels, the rows
// under the detailed accounts, the table rules and the viewer.
//
// Every box is bound to a setting or to the report period; the window
// saves nothing. "piši" writes "bilancapoz.html", a table for each ticked
// position, and opens it with `korpr_bilancapoz`; the window stays open.
#pragma once

#include "app/workspace.h"
#include "reports/ui/print_window.h"

class QButtonGroup;

namespace app::ui {
class selection_panel;
}

namespace reports::ui {

using app::ui::selection_panel;

class bilancapoz : public print_window {
  Q_OBJECT

 public:
  // The grids show `ws.iis1` (positions) and `ws.iis` (units), which the
  // main menu has built.
  explicit bilancapoz(app::workspace& ws, QWidget* parent = nullptr);

  // "piši": true when the page was written (and handed to its viewer).
  bool pisi();

  // The controls, for tests.
  selection_panel* pozicije() const { return pozicije_; }
  selection_panel* jedinice() const { return jedinice_; }
  QButtonGroup* nivo() const { return nivo_; }
  QButtonGroup* nivozbroj() const { return nivozbroj_; }
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }

 protected:
  bool event(QEvent* e) override;

 private:
  selection_panel* pozicije_ = nullptr;
  selection_panel* jedinice_ = nullptr;
  QButtonGroup* nivo_ = nullptr;
  QButtonGroup* nivozbroj_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
};

}  // namespace reports::ui
