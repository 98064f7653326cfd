// The form both entry windows of an incoming invoice share: the pages
// "faktura" (the header and twelve cost lines with the four name labels of
// the current line and the warning of the sum check), "privici" (the
// attachments, ui/stranica_privici.h, read again each time the page is
// shown, and the free note) and "valuta" (the foreign-currency data), the buttons "OK" and
// "izbor" and the option "naziv+oib" / "naziv+iban" of the partner picker.
//
// The form turns what the user does into the events of the entry machine
// (invoices/unos_kur.h) and shows the working copy after each: a field
// getting or losing the focus (not the window's own activation), F8, the
// "izbor" button, the mouse wheel over the book number and the dates, the
// window becoming active. Events are run in their order once the focus
// change that raised them is over, so a dialog the machine opens never
// interrupts one. It opens the registers' new-record dialogs and the
// picker for the machine.
//
// Settings applied at every activation: `korbezpoz` disables the positions
// of all twelve lines, `korsaldokur` 1 hides the paid amount, document and
// date; and `korpoljapdv` off hides the six VAT columns, which still take
// part in every rule. Tab and Enter go through the header, then line by
// line (1 to 9, 0, a, b) and within a line unit, debit and credit account,
// net amount, position and the VAT columns; F10 takes the field being typed
// in and presses "OK"; Esc and the close box close without storing.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/spremi_kur.h"
#include "invoices/unos_kur.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace app::ui {
class message_ui;
}

namespace invoices::ui {

class stranica_privici;

class obrazac_kur : public app::ui::dialog {
  Q_OBJECT

 public:
  ~obrazac_kur() override;

  // Where the window's messages go; message boxes unless set (tests record
  // instead). It must outlive the window.
  void set_messages(app::startup_ui* ui);

  // What the window shows, for tests.
  QWidget* widget(const invoices::polje& p) const;
  QLineEdit* box(const invoices::polje& p) const;
  QPlainTextEdit* note(invoices::polje_kur v) const;
  // The name labels: 0 unit, 1 debit account, 2 credit account, 3 position.
  QLabel* name_label(int i) const { return labels_[static_cast<size_t>(i)]; }
  QLabel* warning() const { return warning_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* izbor_button() const { return izbor_; }
  QRadioButton* iban_option() const { return iban_; }
  QTabWidget* pages() const { return pages_; }
  stranica_privici* privici() const { return privici_; }
  const invoices::unos_kur& unos() const { return *unos_; }

  // Runs the events still waiting (tests call it to let the form settle).
  void drain();

 protected:
  obrazac_kur(app::workspace& ws, invoices::unos_kur::prozor p, invoices::kur m,
              const QString& caption, QWidget* parent);

  // "OK" (and F10): the window's save.
  virtual void ok() = 0;
  // Takes the field being typed in as left and runs every waiting event,
  // so that the working copy holds what the window shows.
  void finish_typing();
  // Tells what a save said (its failure, its messages, what the shared book
  // of network mode could not take yet): whether the window closes.
  bool tell(const platform::result<invoices::ishod_spremanja>& out);
  app::startup_ui& messages() { return *messages_; }
  invoices::unos_kur& unos() { return *unos_; }
  // The field the first activation puts the focus in.
  virtual QWidget* first_field() const;
  // The row of "izbor" and "OK", for a window's own controls.
  QHBoxLayout* button_row() const { return buttons_; }
  QWidget* faktura_page() const { return faktura_; }
  // Shows the working copy, the labels and the warning.
  void show_values();

  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;
  // Both windows open against the right edge of the screen.
  void showEvent(QShowEvent* e) override;

  app::workspace& ws_;

 private:
  void build();
  QWidget* build_faktura();
  QWidget* build_privici();
  QWidget* build_valuta();
  QWidget* add_field(QWidget* parent, const invoices::polje& p);
  void queue(invoices::dogadjaj_kur d);
  void run(const invoices::dogadjaj_kur& d);
  void apply_settings();
  void f8();
  const invoices::polje* field_of(const QObject* o) const;

  invoices::unos_kur::prozor prozor_;
  std::unique_ptr<invoices::unos_kur> unos_;
  std::unique_ptr<app::ui::message_ui> boxes_;
  app::startup_ui* messages_ = nullptr;
  std::vector<std::pair<invoices::polje, QWidget*>> fields_;
  std::deque<invoices::dogadjaj_kur> waiting_;
  bool draining_ = false;
  bool first_activation_ = true;
  bool placed_ = false;

  QTabWidget* pages_ = nullptr;
  QWidget* faktura_ = nullptr;
  stranica_privici* privici_ = nullptr;
  std::vector<QLabel*> labels_;
  QLabel* warning_ = nullptr;
  std::vector<QWidget*> paid_, vat_columns_;
  QHBoxLayout* buttons_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* izbor_ = nullptr;
  QRadioButton* oib_ = nullptr;
  QRadioButton* iban_ = nullptr;
};

}  // namespace invoices::ui
