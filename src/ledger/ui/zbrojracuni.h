// The account totals of the open voucher, captioned "zbroj po računima":
// one line per account the voucher posts to, with the voucher's debit,
// credit and balance on it and the same over all postings of the account,
// the table rules and the viewer (`korcrte`, `korpr_zbrojracuni`), and
// "piši", which writes "analitika.html", opens it and closes the window.
// Choosing a line does nothing.
#pragma once

#include <string>

#include "app/ui/print_dialog.h"

class QListWidget;

namespace ledger::ui {

class zbrojracuni : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // The voucher `codedok` with its heading `imedok` and name `imetem`.
  zbrojracuni(app::workspace& ws, std::string codedok, std::string imedok, std::string imetem,
              app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);

  bool pisi();

  QListWidget* lista() const { return list_; }

 private:
  std::string codedok_, imedok_, imetem_;
  QListWidget* list_ = nullptr;
};

}  // namespace ledger::ui
