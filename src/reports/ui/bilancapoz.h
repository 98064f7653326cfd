// The window of the balance by budget positions, captioned "ispis": the
// period, the classes, the positions and the units, the levels, the rows
// under the detailed accounts, the table rules and the viewer.
//
// Every box is bound to a setting or to the report period; the window
// saves nothing. "piši" writes "bilancapoz.html", a table for each ticked
// position, and opens it with `korpr_bilancapoz`; the window stays open.
#pragma once

#include <QDialog>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/messages.h"
#include "app/workspace.h"

class QButtonGroup;

namespace app::ui {
class date_box;
}

namespace reports::ui {

class selection_panel;

class bilancapoz : public QDialog {
  Q_OBJECT

 public:
  // The grids show `ws.iis1` (positions) and `ws.iis` (units), which the
  // main menu has built.
  explicit bilancapoz(app::workspace& ws, QWidget* parent = nullptr);

  // Where messages and finished reports go; the message boxes and the
  // desktop unless set. Each must outlive the window.
  void set_messages(app::startup_ui* m) { messages_ = m; }
  void set_viewer(app::opener* v) { viewer_ = v; }

  // "piši": true when the page was written (and handed to its viewer).
  bool pisi();

  // The controls, for tests.
  app::ui::date_box* datod() const { return datod_; }
  app::ui::date_box* datdo() const { return datdo_; }
  selection_panel* pozicije() const { return pozicije_; }
  selection_panel* jedinice() const { return jedinice_; }
  QButtonGroup* nivo() const { return nivo_; }
  QButtonGroup* nivozbroj() const { return nivozbroj_; }
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  app::startup_ui& messages() { return messages_ ? *messages_ : boxes_; }
  app::opener& viewer() { return viewer_ ? *viewer_ : desktop_; }

  app::workspace& ws_;
  app::ui::message_ui boxes_{this};
  app::ui::desktop_opener desktop_{this};
  app::startup_ui* messages_ = nullptr;
  app::opener* viewer_ = nullptr;
  app::ui::date_box* datod_ = nullptr;
  app::ui::date_box* datdo_ = nullptr;
  selection_panel* pozicije_ = nullptr;
  selection_panel* jedinice_ = nullptr;
  QButtonGroup* nivo_ = nullptr;
  QButtonGroup* nivozbroj_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
};

}  // namespace reports::ui
