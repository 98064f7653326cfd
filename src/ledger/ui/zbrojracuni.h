// The account totals of the open voucher, captioned "zbroj po računima":
// one line per account the voucher posts to, with the voucher's debit,
// credit and balance on it and the same over all postings of the account,
// the table rules and the viewer (`korcrte`, `korpr_zbrojracuni`), and
// "piši", which writes "analitika.html", opens it and closes the window.
// Choosing a line does nothing.
#pragma once

#include <string>

#include <QDialog>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"

class QButtonGroup;
class QListWidget;

namespace ledger::ui {

class zbrojracuni : public QDialog {
  Q_OBJECT

 public:
  // The voucher `codedok` with its heading `imedok` and name `imetem`.
  zbrojracuni(app::workspace& ws, std::string codedok, std::string imedok, std::string imetem,
              app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);

  bool pisi();

  QListWidget* lista() const { return list_; }
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }

 private:
  app::workspace& ws_;
  std::string codedok_, imedok_, imetem_;
  app::startup_ui& messages_;
  app::opener& viewer_;
  QListWidget* list_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
};

}  // namespace ledger::ui
