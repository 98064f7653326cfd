// The voucher list's print options, captioned "ispis": the table rules and
// the viewer (`korcrte`, `korpr_ktem`). "Dalje" writes "temeljnice.html" of
// the vouchers the list shows and opens it, and leaves the window open;
// "X" and Esc close it. It has no close box.
#pragma once

#include "app/ui/print_dialog.h"

class QLineEdit;

namespace ledger::ui {

class ktem : public app::ui::print_dialog {
  Q_OBJECT

 public:
  ktem(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  bool dalje();
};

// The vouchers from-to with their postings, captioned "ispis": the table
// rules, the viewer (`korpr_ktempromet`), the columns of the voucher print,
// the range "od:" and "do:" (`kortemod`, `kortemdo`), a tick per kind
// (`korcvt01` ...) and "svaka temeljnica na svoju stranicu"
// (`korprinttemstr`). "piši" writes "temeljnice.html" and opens it; the
// window stays open for another print.
class ktempromet : public app::ui::print_dialog {
  Q_OBJECT

 public:
  ktempromet(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
             QWidget* parent = nullptr);

  bool pisi();

 private:
  QLineEdit* od_ = nullptr;
  QLineEdit* do_ = nullptr;
};

}  // namespace ledger::ui
