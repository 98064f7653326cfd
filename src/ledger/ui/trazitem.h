// The voucher search: a number or a date, and the hits among all vouchers.
// The dialog shows the last search again and stays open after "Nema
// pronađenih." for another try; it closes when the search found something.
// Other lists open it too: whoever opens it, it searches the vouchers.
#pragma once

#include <vector>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/trazi.h"

class QLineEdit;

namespace ledger::ui {

class trazitem : public app::ui::dialog {
  Q_OBJECT

 public:
  // `zadnja` is the last search (`trazi03`, `trazi04`), shown and then
  // replaced by what "OK" searches. All must outlive the dialog.
  trazitem(app::workspace& ws, pretraga& zadnja, app::startup_ui& ui, QWidget* parent = nullptr);

  // The hits of the search that closed the dialog, ordered by number.
  const std::vector<pogodak>& pogoci() const { return pogoci_; }

  QLineEdit* broj() const { return broj_; }
  QLineEdit* datum() const { return datum_; }

  // "OK": `trazi1`.
  void ok();

 private:
  app::workspace& ws_;
  pretraga& zadnja_;
  app::startup_ui& ui_;
  std::vector<pogodak> pogoci_;
  QLineEdit* broj_;
  QLineEdit* datum_;
};

}  // namespace ledger::ui
