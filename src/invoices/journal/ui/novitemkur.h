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
#include "app/workspace.h"
#include "invoices/journal/noviizkur.h"
#include "invoices/journal/ui/novitem_iz.h"
#include "ledger/novi.h"

class QCheckBox;
class QRadioButton;

namespace invoices::ui {

class novitemkur : public novitem_iz {
  Q_OBJECT

 public:
  // `m` and `r` hold the working values the preparation proposed; all of
  // the arguments must outlive the dialog.
  novitemkur(app::workspace& ws, ledger::nova_temeljnica& m, raspon_racuna& r,
             app::startup_ui& ui, QWidget* parent = nullptr, bool ulazni = true);

  // The choices, for tests.
  QCheckBox* samo_broj() const { return samo_broj_; }
  QCheckBox* po_datumu_tick() const { return po_datumu_; }
  QRadioButton* datum_racuna() const { return datum_racuna_; }
  QRadioButton* datum_upisa() const { return datum_upisa_; }

 protected:
  void changeEvent(QEvent* e) override;
  bool procitaj_raspon() override;
  std::string opis_raspona() const override;
  const char* mrvica_upisa() const override;
  // Done once the voucher is written; nothing written keeps the dialog
  // open.
  bool upisi(std::optional<ledger::tem>& upisana) override;

 private:
  // Shows the range by number or by date as `koruradatum` says.
  void prebaci();

  // Whether the range is shown by date (incoming invoices only).
  bool po_datumu() const;

  bool ulazni_;
  raspon_racuna& r_;
  bool po_datumu_prikazano_ = false;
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
