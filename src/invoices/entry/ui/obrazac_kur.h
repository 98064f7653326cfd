// The form both entry windows of an incoming invoice share: the pages
// "faktura" (the header and twelve cost lines with the four name labels of
// the current line and the warning of the sum check), "privici" (the
// attachments, ui/stranica_privici.h, read again each time the page is
// shown, and the free note) and "valuta" (the foreign-currency data), the buttons "OK" and
// "izbor" and the option "naziv+oib" / "naziv+iban" of the partner picker.
//
// The form (obrazac_racuna.h holds what both books' forms share) turns
// what the user does into the events of the entry machine
// (invoices/entry/unos_kur.h) and shows the working copy after each, the mouse
// wheel stepping the book number and the dates.
//
// Settings applied at every activation: `korbezpoz` disables the positions
// of all twelve lines, `korsaldokur` 1 hides the paid amount, document and
// date; and `korpoljapdv` off hides the six VAT columns, which still take
// part in every rule. Tab and Enter go through the header, then line by
// line (1 to 9, 0, a, b) and within a line unit, debit and credit account,
// net amount, position and the VAT columns; F10 takes the field being typed
// in and presses "OK"; Esc and the close box close without storing.
#pragma once

#include <vector>

#include "app/startup.h"
#include "app/workspace.h"
#include "invoices/entry/spremi_kur.h"
#include "invoices/entry/ui/obrazac_racuna.h"
#include "invoices/entry/unos_kur.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace invoices::ui {

class stranica_privici;

class obrazac_kur : public obrazac_racuna<invoices::unos_kur> {
  Q_OBJECT

 public:
  ~obrazac_kur() override;

  // Where the window's messages go, the attachments' too.
  void set_messages(app::startup_ui* ui);

  // What the window shows, for tests.
  QPlainTextEdit* note(invoices::polje_kur v) const;
  // The name labels: 0 unit, 1 debit account, 2 credit account, 3 position.
  QLabel* name_label(int i) const { return labels_[static_cast<size_t>(i)]; }
  QLabel* warning() const { return warning_; }
  QTabWidget* pages() const { return pages_; }
  stranica_privici* privici() const { return privici_; }

 protected:
  obrazac_kur(app::workspace& ws, invoices::unos_kur::prozor p, invoices::kur m,
              const QString& caption, int& komizboroibiban, QWidget* parent);

  QWidget* faktura_page() const { return faktura_; }
  const platform::decimal& korsaldo() const override { return ws_.settings.korsaldokur; }
  void apply_settings() override;
  void show_own() override;

 private:
  void build();
  QWidget* build_faktura();
  QWidget* build_privici();
  QWidget* build_valuta();

  QTabWidget* pages_ = nullptr;
  QWidget* faktura_ = nullptr;
  stranica_privici* privici_ = nullptr;
  std::vector<QLabel*> labels_;
  QLabel* warning_ = nullptr;
  std::vector<QWidget*> vat_columns_;
};

}  // namespace invoices::ui
