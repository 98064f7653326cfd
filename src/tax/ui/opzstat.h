// The list of OPZ-STAT-1 reports `opzstat`, titled with the organisation's
// name and "OPZSTAT1": the report's date ("datum"), the date up to which
// payments count ("valuta") and its period ("od", "do"), all typed in
// place; "novi", "briši", "otvori" (the rows window), "vrh", "dno" and "X".
#pragma once

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/confirm.h"
#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/workspace.h"

class QPushButton;
class QTableView;

namespace tax::ui {

class opzstat : public app::ui::dialog {
  Q_OBJECT

 public:
  // Questions, messages and pages go to `confirmer`, `messages` and
  // `viewer`, the window's own dialogs when null; each must outlive the
  // window (and the rows window it opens, which is handed them).
  opzstat(app::workspace& ws, QWidget* parent = nullptr, app::confirmer* confirmer = nullptr,
          app::startup_ui* messages = nullptr, app::opener* viewer = nullptr);

  void novi();
  void brisi();
  void otvori();
  void vrh();
  void dno();

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  QPushButton* gumb(const QString& natpis) const;
  uint32_t trenutni() const;

 private:
  void reload(uint32_t keep = 0);
  void failed(const platform::status& st);

  app::workspace& ws_;
  app::ui::dialog_confirmer dialogs_{this, ws_};
  app::ui::message_ui boxes_{this};
  // Null: the window's own dialogs.
  app::confirmer* confirmer_;
  app::startup_ui* messages_;
  app::opener* viewer_;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::vector<QPushButton*> gumbi_;
};

// "korime1 OPZSTAT1", the title of both OPZ-STAT-1 windows.
QString naslov_opz(const app::workspace& ws);

}  // namespace tax::ui
