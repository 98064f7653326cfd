// The kind dialog of a new voucher: twenty options captioned with the kind
// names, the kind the list proposes preselected, and "dalje", which works
// out where the chosen kind's behaviour hands over and closes the dialog.
// Closing it any other way creates nothing.
#pragma once

#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/novi.h"

class QRadioButton;

namespace ledger::ui {

class novitem1 : public app::ui::dialog {
  Q_OBJECT

 public:
  // `m` holds the working values `novi` proposed; "dalje" sets its kind and
  // behaviour. Both must outlive the dialog.
  novitem1(app::workspace& ws, nova_temeljnica& m, QWidget* parent = nullptr);

  // Where "dalje" handed over; valid once the dialog was accepted.
  const otprema& predaja() const { return otprema_; }
  // The option of kind k (1 to 20), for tests.
  QRadioButton* opcija(int k) const;

 private:
  void dalje();

  app::workspace& ws_;
  nova_temeljnica& m_;
  otprema otprema_;
  std::vector<QRadioButton*> opcije_;
};

}  // namespace ledger::ui
