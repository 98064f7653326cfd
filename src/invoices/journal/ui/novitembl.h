// The dialog "nova blagajna" of a voucher from the cash-box program:
// number, date, the working period, the description and "sve
// neproknjiženo" (kept in the settings; when ticked the period is not
// used and its fields are disabled). "OK" builds the voucher
// (noviizbl.h); a zero number keeps the dialog open, the close box writes
// nothing.
#pragma once

#include <optional>

#include "app/startup.h"
#include "app/workspace.h"
#include "invoices/journal/ui/novitem_iz.h"
#include "ledger/novi.h"

class QCheckBox;

namespace invoices::ui {

class novitembl : public novitem_iz {
  Q_OBJECT

 public:
  novitembl(app::workspace& ws, ledger::nova_temeljnica& m, int blagajna, app::startup_ui& ui,
            QWidget* parent = nullptr);

  QCheckBox* sve() const { return sve_; }

 protected:
  bool procitaj_raspon() override;
  std::string opis_raspona() const override;
  const char* mrvica_upisa() const override;
  // Done once the voucher is built: the header written when it holds
  // postings, nothing otherwise.
  bool upisi(std::optional<ledger::tem>& upisana) override;

 private:
  int blagajna_;
  QCheckBox* sve_;
};

// The runs of the voucher list's hand-over to cash box 1 and 2: the
// proposal, then the dialog; the header written with postings, if any.
std::optional<ledger::tem> izradi_iz_blagajne1(QWidget* parent, app::workspace& ws,
                                               ledger::nova_temeljnica& m, app::startup_ui& ui);
std::optional<ledger::tem> izradi_iz_blagajne2(QWidget* parent, app::workspace& ws,
                                               ledger::nova_temeljnica& m, app::startup_ui& ui);

}  // namespace invoices::ui
