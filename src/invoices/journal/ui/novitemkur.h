// The dialog "ulazni računi" of a voucher from incoming invoices: number,
// date, the range of invoices by number or by invoice date, the
// description, and the three choices of how the postings are written,
// each kept in the settings as soon as it is changed. For outgoing
// invoices, "izlazni računi": the range by number and the one choice of
// the document text. "OK" builds the
// voucher (noviizkur.h); a zero number keeps the dialog open, the close box
// writes nothing.
#pragma once

#include <optional>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/journal/noviizkur.h"
#include "ledger/novi.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace invoices::ui {

class novitemkur : public app::ui::dialog {
  Q_OBJECT

 public:
  // `m` and `r` hold the working values the preparation proposed; all of
  // the arguments must outlive the dialog.
  novitemkur(app::workspace& ws, ledger::nova_temeljnica& m, raspon_racuna& r,
             app::startup_ui& ui, QWidget* parent = nullptr, bool ulazni = true);

  // The header written by "OK"; nothing until then.
  const std::optional<ledger::tem>& upisana() const { return upisana_; }

  // The fields, for tests.
  QLineEdit* broj() const { return broj_; }
  QLineEdit* datum() const { return datum_; }
  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do__; }
  QLineEdit* opis() const { return opis_; }
  QCheckBox* samo_broj() const { return samo_broj_; }
  QCheckBox* po_datumu_tick() const { return po_datumu_; }
  QRadioButton* datum_racuna() const { return datum_racuna_; }
  QRadioButton* datum_upisa() const { return datum_upisa_; }

  // "OK".
  void ok();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // Shows the range by number or by date as `koruradatum` says.
  void prebaci();
  // Reads the range fields into the working values; false (told) when
  // one of them is not a number or date.
  bool procitaj_raspon();

  // Whether the range is shown by date (incoming invoices only).
  bool po_datumu() const;

  app::workspace& ws_;
  bool ulazni_;
  ledger::nova_temeljnica& m_;
  raspon_racuna& r_;
  app::startup_ui& ui_;
  std::optional<ledger::tem> upisana_;
  bool po_datumu_prikazano_ = false;
  QLineEdit* broj_;
  QLineEdit* datum_;
  QLabel* od_natpis_;
  QLabel* do_natpis_;
  QLineEdit* od_;
  QLineEdit* do__;
  QLineEdit* opis_;
  QCheckBox* samo_broj_;
  QRadioButton* datum_racuna_;
  QRadioButton* datum_upisa_;
  QCheckBox* po_datumu_;
};

// The run of the voucher list's hand-over to incoming invoices: the
// preparation, then the dialog; the header written, if any.
std::optional<ledger::tem> izradi_iz_ulaznih(QWidget* parent, app::workspace& ws,
                                             ledger::nova_temeljnica& m, app::startup_ui& ui);
// The same for outgoing invoices.
std::optional<ledger::tem> izradi_iz_izlaznih(QWidget* parent, app::workspace& ws,
                                              ledger::nova_temeljnica& m, app::startup_ui& ui);

}  // namespace invoices::ui
