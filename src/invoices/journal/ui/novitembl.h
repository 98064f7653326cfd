// The dialog "nova blagajna" of a voucher from the cash-box program:
// number, date, the working period, the description and "sve
// neproknjiženo" (kept in the settings; when ticked the period is not
// used and its fields are disabled). "OK" builds the voucher
// (noviizbl.h); a zero number keeps the dialog open, the close box writes
// nothing.
#pragma once

#include <optional>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/novi.h"

class QCheckBox;
class QLineEdit;

namespace invoices::ui {

class novitembl : public app::ui::dialog {
  Q_OBJECT

 public:
  novitembl(app::workspace& ws, ledger::nova_temeljnica& m, int blagajna, app::startup_ui& ui,
            QWidget* parent = nullptr);

  // The header written by "OK" when it holds postings; nothing otherwise.
  const std::optional<ledger::tem>& upisana() const { return upisana_; }

  QLineEdit* broj() const { return broj_; }
  QLineEdit* datum() const { return datum_; }
  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do__; }
  QLineEdit* opis() const { return opis_; }
  QCheckBox* sve() const { return sve_; }

  // "OK".
  void ok();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool procitaj_razdoblje();

  app::workspace& ws_;
  ledger::nova_temeljnica& m_;
  int blagajna_;
  app::startup_ui& ui_;
  std::optional<ledger::tem> upisana_;
  QLineEdit* broj_;
  QLineEdit* datum_;
  QLineEdit* od_;
  QLineEdit* do__;
  QLineEdit* opis_;
  QCheckBox* sve_;
};

// The runs of the voucher list's hand-over to cash box 1 and 2: the
// proposal, then the dialog; the header written with postings, if any.
std::optional<ledger::tem> izradi_iz_blagajne1(QWidget* parent, app::workspace& ws,
                                               ledger::nova_temeljnica& m, app::startup_ui& ui);
std::optional<ledger::tem> izradi_iz_blagajne2(QWidget* parent, app::workspace& ws,
                                               ledger::nova_temeljnica& m, app::startup_ui& ui);

}  // namespace invoices::ui
