// The liabilities window, captioned "obveze": the period ("PERIOD" od/do,
// the working period), the table rules (`korcrte`), the viewer
// (`korpr_obv`), "piši", which saves the settings, writes "obveze.html" and
// opens it, and "x", which closes the window as Esc and the close box do.
// The window stays open for another print.
#pragma once

#include "app/workspace.h"
#include "reports/ui/print_window.h"

class QButtonGroup;
class QPushButton;

namespace reports::ui {

class obv : public print_window {
  Q_OBJECT

 public:
  explicit obv(app::workspace& ws, QWidget* parent = nullptr);

  // "piši" (also F10): true when the page was written (and handed to its viewer).
  bool pisi();

  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }
  QPushButton* gumb_pisi() const { return pisi_; }
  QPushButton* gumb_x() const { return x_; }

 protected:
  bool event(QEvent* e) override;

 private:
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
  QPushButton* pisi_ = nullptr;
  QPushButton* x_ = nullptr;
};

}  // namespace reports::ui
