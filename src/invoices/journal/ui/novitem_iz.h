// What the dialogs of a voucher made from another book share (the cash
// box, the incoming and the outgoing invoices): a bold heading over the
// number, date, the two range fields and the description, the dialog's own
// choices below them, and "OK". Leaving a range field reads it and
// proposes the description of the range; "OK" reads the number, the date
// and the range into the voucher's working values and builds the voucher,
// a zero number keeping the dialog open. The close box writes nothing.
#pragma once

#include <optional>
#include <string>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/novi.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace invoices::ui {

class novitem_iz : public app::ui::dialog {
  Q_OBJECT

 public:
  // The header written by "OK"; nothing until then, or when "OK" wrote
  // none.
  const std::optional<ledger::tem>& upisana() const { return upisana_; }

  // The fields, for tests.
  QLineEdit* broj() const { return broj_; }
  QLineEdit* datum() const { return datum_; }
  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do__; }
  QLineEdit* opis() const { return opis_; }

  // "OK".
  void ok();

 protected:
  // The window's title `naslov_prozora`, the heading `naslov`; the range
  // fields start with `od`, `do_` and take the characters `znakovi_raspona`.
  novitem_iz(app::workspace& ws, ledger::nova_temeljnica& m, app::startup_ui& ui, QWidget* parent,
             const char* naslov_prozora, const char* naslov, const std::string& od,
             const std::string& do_, const char* znakovi_raspona);

  // Ends the layout after the dialog's own choices: "OK" at the foot, the
  // focus in the number.
  void dovrsi();

  bool eventFilter(QObject* watched, QEvent* e) override;

  // Reads the range fields into the working values; false (told) when one
  // of them is not a number or date.
  virtual bool procitaj_raspon() = 0;
  // The description proposed for the range just read.
  virtual std::string opis_raspona() const = 0;
  // The step "OK" names while it builds the voucher.
  virtual const char* mrvica_upisa() const = 0;
  // Builds the voucher from the working values: true when the dialog is
  // done, with the header written in `upisana` (none when nothing was
  // written); false (the reason told) keeps the dialog open.
  virtual bool upisi(std::optional<ledger::tem>& upisana) = 0;

  app::workspace& ws_;
  ledger::nova_temeljnica& m_;
  app::startup_ui& ui_;
  QVBoxLayout* layout_;
  QLabel* od_natpis_;
  QLabel* do_natpis_;

 private:
  std::optional<ledger::tem> upisana_;
  QLineEdit* broj_;
  QLineEdit* datum_;
  QLineEdit* od_;
  QLineEdit* do__;
  QLineEdit* opis_;
};

}  // namespace invoices::ui
