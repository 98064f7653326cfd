// The print dialogs "ispis" of the register's two lists: `ktemnar` (the
// orders, closed by its "X") and `ktemugo` (the contracts, closed by its
// close box), each with the table rules and its own viewer; "piši" writes
// the list and opens it, and the dialog stays open.
#pragma once

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"
#include "invoices/contracts/registar_ugovora.h"

namespace invoices::ui {

class ktemugo : public app::ui::print_dialog {
  Q_OBJECT

 public:
  ktemugo(app::workspace& ws, vrsta_ugovora v, app::startup_ui& messages, app::opener& viewer,
          QWidget* parent = nullptr);

  // "piši": false when nothing was written (the failure shown).
  bool pisi();

 private:
  const vrsta_ugovora v_;
};

// The dialogs over `parent`, shown until closed.
void otvori_ktemnar(QWidget* parent, app::workspace& ws);
void otvori_ktemugo(QWidget* parent, app::workspace& ws);

}  // namespace invoices::ui
