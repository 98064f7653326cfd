// The partner list of the partner cards, captioned "kartice komitenata":
// the ticks of the partners (ticked rows light green), "označi sve",
// "odznači sve", the order "REDOSLIJED PO:" (`korpork3`), the table rules,
// "svaki na svoju stranicu" and the viewer (`korpr_kkomi`); "piši" writes
// and opens the cards, "rekapitulacija" the balances. Closes with its close
// box (or Esc).
#pragma once

#include "app/selections.h"
#include "app/ui/print_dialog.h"
#include "ledger/karticedobavljaca.h"

class QTableView;

namespace app::ui {
class selection_model;
}  // namespace app::ui

namespace ledger::ui {

class kkomi : public app::ui::print_dialog {
  Q_OBJECT

 public:
  kkomi(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
        ledger::karticedobavljaca::popis p, QWidget* parent = nullptr);

  bool pisi();
  bool rekapitulacija();
  void oznaci_sve(bool on);
  // An order of "REDOSLIJED PO:" (1 to 3), at once.
  void poredaj(int korpork3);

  const ledger::karticedobavljaca::popis& popis() const { return p_; }
  QTableView* grid() const { return grid_; }

 private:
  // The ticks of the grid into the list, and the list into the grid.
  void u_popis();
  void iz_popisa();

  ledger::karticedobavljaca::popis p_;
  app::selection rows_;
  app::ui::selection_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
};

}  // namespace ledger::ui
