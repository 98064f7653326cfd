// The window "novi iz saldakonti učenika (zbrojno)": the bill runs of a
// pupils' data set not yet taken over, each ticked on light green, with
// "upiši", "označi sve" and "odznači sve". "upiši" writes one invoice per
// ticked run (novikirsuc1.h) and closes the window; the close box writes
// nothing.
#pragma once

#include <vector>

#include "app/selections.h"
#include "app/ui/dialog.h"
#include "app/ui/selection_grid.h"
#include "app/workspace.h"
#include "invoices/pupils/novikirsuc1.h"
#include "invoices/pupils/suc.h"

class QTableView;

namespace invoices::ui {

class novikirsuc1 : public app::ui::dialog {
  Q_OBJECT

 public:
  // `s` (its runs, charges and services open) must outlive the window.
  novikirsuc1(app::workspace& ws, suc& s, std::vector<obracun_suc> redovi,
              QWidget* parent = nullptr);
  ~novikirsuc1() override;

  void oznaci(bool sve);
  void upisi();
  const ishod_novikirsuc1& upisano() const { return upisano_; }
  QTableView* grid() const { return list_.grid; }

 private:
  app::workspace& ws_;
  suc& suc_;
  std::vector<obracun_suc> redovi_;
  app::selection izbor_;
  app::ui::ticked_list list_{};
  ishod_novikirsuc1 upisano_;
};

}  // namespace invoices::ui
