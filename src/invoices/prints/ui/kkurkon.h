// The window "ispis kontiranja" of the print dialog of the incoming book:
// the two recapitulations to add to the print of the cost lines (the
// settings `korrekpojed` and `korrekpopoz`) and "piši", which closes the
// window and writes and opens the print with the print dialog's choices.
// The close box (and Esc) prints nothing.
#pragma once

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "invoices/books/ispis.h"

class QCheckBox;

namespace invoices::ui {

class kkurkon : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `messages` and `viewer` must outlive the window.
  kkurkon(app::workspace& ws, izbor_ispisa izbor, app::startup_ui& messages, app::opener& viewer,
          QWidget* parent = nullptr);

  // "piši": closes the window, writes the page and opens it.
  void pisi();
  // Whether "piši" wrote the page.
  bool napisano() const { return written_; }

  QCheckBox* po_jedinicama() const { return po_jedinicama_; }
  QCheckBox* po_pozicijama() const { return po_pozicijama_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  izbor_ispisa izbor_;
  bool written_ = false;
  QCheckBox* po_jedinicama_ = nullptr;
  QCheckBox* po_pozicijama_ = nullptr;
};

}  // namespace invoices::ui
