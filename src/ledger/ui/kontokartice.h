// The window of the cards by positions and units, captioned "konto
// kartice": the accounts, budget positions and units the main menu found in
// the postings, each with its tick (ticked rows on light green), the
// buttons that tick or untick all accounts or those of one class
// ("OZNAČI", "MAKNI OZNAKE"), the period, the ticks of the columns, the
// table rules, the viewer and "piši", which writes "kartice.html" and opens
// it with `korpr_kontokartice`. The ticks live until the menu builds them
// anew: the accounts and positions in the selections of this program's
// memory (`iis`, `iis1`), the units in the selection the window is given
// (the ledger's declaration of the window holds it).
#pragma once

#include "app/ui/print_dialog.h"

class QPushButton;
class QTableView;

namespace app::ui {
class date_box;
class selection_model;
class selection_panel;
}  // namespace app::ui

namespace ledger::ui {

class kontokartice : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `jedinice` (the units the menu's button built) must outlive the window;
  // without it the window keeps an empty one of its own.
  kontokartice(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
               QWidget* parent = nullptr);
  kontokartice(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
               app::selection& jedinice, QWidget* parent = nullptr);

  // "piši" (also F10); true when the page was written.
  bool pisi();
  // "OZNAČI" and "MAKNI OZNAKE": `klasa` 0 to 9, or -1 for "sve".
  void oznaci(int klasa, bool on);

  // The controls, for tests.
  QTableView* racuni() const { return racuni_; }
  app::ui::selection_model* model_racuna() const { return model_; }
  app::ui::selection_panel* pozicije() const { return pozicije_; }
  app::ui::selection_panel* jedinice() const { return jedinice_; }
  app::ui::date_box* datod() const { return datod_; }
  app::ui::date_box* datdo() const { return datdo_; }

 protected:
  bool event(QEvent* e) override;

 private:
  QTableView* racuni_ = nullptr;
  app::ui::selection_model* model_ = nullptr;
  app::ui::selection_panel* pozicije_ = nullptr;
  app::ui::selection_panel* jedinice_ = nullptr;
  app::ui::date_box* datod_ = nullptr;
  app::ui::date_box* datdo_ = nullptr;
  app::selection vlastiti_odabir_jedinica_;
  app::selection& odabir_jedinica_;
};

}  // namespace ledger::ui
