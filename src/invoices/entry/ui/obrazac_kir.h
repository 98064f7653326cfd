// The form both entry windows of an outgoing invoice share: the header (the
// book number, the customer, the printed number, the dates, the total, the
// VAT category and the VAT, the paid fields, the payment reference, the
// delivery text and the service period, the rerad percentage and the EU
// supply), the eight posting lines (unit, debit and credit account, revenue
// account, position, amount and the taxable tick), the name label "naziv
// jedinice / računa", the line-sum note, the two notes, and the buttons
// "naziv+oib" / "naziv+iban", "fakturiranje" (the lines window), "izbor" and "OK".
//
// As the incoming invoice's form (obrazac_racuna.h holds what both share),
// it turns focus changes, F8, "izbor", the wheel and the window's
// activation into the events of the entry machine (invoices/entry/unos_kir.h)
// and shows the working copy after each; a field in focus has its value
// selected after every event, and the window's deactivation runs at once. Activation applies
// `korbezpoz` (the positions disabled), `korsaldokir` 1 (the paid fields hidden) and the window's
// colour. Tab and Enter go through the header, then line by line; F10 takes the field being typed
// in and presses "OK"; Esc and the close box close without storing. Both windows open against the
// right edge of the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "app/workspace.h"
#include "invoices/entry/spremi_kir.h"
#include "invoices/entry/ui/obrazac_racuna.h"
#include "invoices/entry/unos_kir.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace invoices::ui {

class obrazac_kir : public obrazac_racuna<invoices::unos_kir> {
  Q_OBJECT

 public:
  ~obrazac_kir() override;

  // What the window shows, for tests.
  QRadioButton* category(int64_t pdv) const;  // 1 to 3
  QCheckBox* taxable(int line) const { return taxable_[static_cast<size_t>(line)]; }
  QLabel* name_label() const { return naziv_; }
  QLabel* note_label() const { return note_; }
  // The working copy as the window holds it.
  const invoices::kir& radna() const { return unos().radna(); }

 protected:
  obrazac_kir(app::workspace& ws, invoices::unos_kir::prozor p, invoices::kir m,
              const QString& caption, int& komizboroibiban, QWidget* parent);

  // The window's colour (`boja4` new, `boja3` edit) and, in the edit
  // window, the book buttons: at every activation.
  virtual void colour();
  const platform::decimal& korsaldo() const override { return ws_.settings.korsaldokir; }
  // The book number when it takes the focus, else the customer.
  QWidget* first_field() const override;
  void apply_settings() override;
  void show_own() override;

 private:
  void build();

  std::vector<QRadioButton*> categories_;
  std::vector<QCheckBox*> taxable_;
  QCheckBox* eu_ = nullptr;
  QLabel* naziv_ = nullptr;
  QLabel* note_ = nullptr;
};

}  // namespace invoices::ui
