// The header dialog of a new plain voucher: number, date, description and
// the debit and credit totals of the bank statement it is typed from. "OK"
// writes the header; the caller then opens the voucher. A number left at
// zero writes nothing and keeps the dialog open.
#pragma once

#include <optional>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/novi.h"

class QLineEdit;

namespace ledger::ui {

class novitem : public app::ui::dialog {
  Q_OBJECT

 public:
  // `m` holds the working values; the fields show and change them. `ui`
  // takes the dialog's messages. All three must outlive the dialog.
  novitem(app::workspace& ws, nova_temeljnica& m, app::startup_ui& ui, QWidget* parent = nullptr);

  // The header written by "OK"; nothing until then.
  const std::optional<ledger::tem>& upisana() const { return upisana_; }

  // The fields, for tests.
  QLineEdit* broj() const { return broj_; }
  QLineEdit* datum() const { return datum_; }
  QLineEdit* opis() const { return opis_; }
  QLineEdit* duguje() const { return duguje_; }
  QLineEdit* potrazuje() const { return potrazuje_; }

  // "OK".
  void ok();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  app::workspace& ws_;
  nova_temeljnica& m_;
  app::startup_ui& ui_;
  std::optional<ledger::tem> upisana_;
  QLineEdit* broj_;
  QLineEdit* datum_;
  QLineEdit* opis_;
  QLineEdit* duguje_;
  QLineEdit* potrazuje_;
};

}  // namespace ledger::ui
