// The form both entry windows of an outgoing invoice share: the header (the
// book number, the customer, the printed number, the dates, the total, the
// VAT category and the VAT, the paid fields, the payment reference, the
// delivery text and the service period, the rerad percentage and the EU
// supply), the eight posting lines (unit, debit and credit account, revenue
// account, position, amount and the taxable tick), the name label "naziv
// jedinice / računa", the line-sum note, the two notes, and the buttons
// "naziv+oib" / "naziv+iban", "fakturiranje" (the lines window), "izbor" and "OK".
//
// As the incoming invoice's form (obrazac_kur.h), it turns focus changes,
// F8, "izbor", the wheel and the window's activation into the events of the
// entry machine (invoices/unos_kir.h), run once the focus change is over,
// and shows the working copy after each. Activation applies `korbezpoz`
// (the positions disabled), `korsaldokir` 1 (the paid fields hidden) and
// the window's colour. Tab and Enter go through the header, then line by
// line; F10 takes the field being typed in and presses "OK"; Esc and the
// close box close without storing. Both windows open against the right
// edge of the screen.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/spremi_kir.h"
#include "invoices/unos_kir.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace app::ui {
class message_ui;
}

namespace invoices::ui {

class obrazac_kir : public app::ui::dialog {
  Q_OBJECT

 public:
  ~obrazac_kir() override;

  // Where the window's messages go; message boxes unless set.
  void set_messages(app::startup_ui* ui);

  // What the window shows, for tests.
  QWidget* widget(const invoices::polje_kir& p) const;
  QLineEdit* box(const invoices::polje_kir& p) const;
  QRadioButton* category(int64_t pdv) const;  // 1 to 3
  QCheckBox* taxable(int line) const { return taxable_[static_cast<size_t>(line)]; }
  QLabel* name_label() const { return naziv_; }
  QLabel* note_label() const { return note_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* izbor_button() const { return izbor_; }
  const invoices::unos_kir& unos() const { return *unos_; }
  // The working copy as the window holds it.
  const invoices::kir& radna() const { return unos_->radna(); }
  // Runs the events still waiting (tests let the form settle with it).
  void drain();

 protected:
  obrazac_kir(app::workspace& ws, invoices::unos_kir::prozor p, invoices::kir m,
              const QString& caption, QWidget* parent);

  virtual void ok() = 0;
  // Takes the field being typed in as left and runs every waiting event.
  void finish_typing();
  bool tell(const platform::result<invoices::ishod_spremanja>& out);
  app::startup_ui& messages() { return *messages_; }
  invoices::unos_kir& unos() { return *unos_; }
  QHBoxLayout* button_row() const { return buttons_; }
  void show_values();
  // The window's colour (`boja4` new, `boja3` edit) and, in the edit
  // window, the book buttons: at every activation.
  virtual void colour();

  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

  app::workspace& ws_;

 private:
  void build();
  QWidget* add_field(QWidget* parent, const invoices::polje_kir& p);
  void queue(std::function<platform::result<invoices::odziv_kir>()> step);
  void answer(const platform::result<invoices::odziv_kir>& out);
  void apply_settings();
  void f8();
  const invoices::polje_kir* field_of(const QObject* o) const;

  std::unique_ptr<invoices::unos_kir> unos_;
  std::unique_ptr<app::ui::message_ui> boxes_;
  app::startup_ui* messages_ = nullptr;
  std::vector<std::pair<invoices::polje_kir, QWidget*>> fields_;
  std::deque<std::function<platform::result<invoices::odziv_kir>()>> waiting_;
  bool draining_ = false;
  bool first_activation_ = true;
  bool placed_ = false;
  bool showing_ = false;

  std::vector<QWidget*> paid_;
  std::vector<QRadioButton*> categories_;
  std::vector<QCheckBox*> taxable_;
  QCheckBox* eu_ = nullptr;
  QLabel* naziv_ = nullptr;
  QLabel* note_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* izbor_ = nullptr;
};

}  // namespace invoices::ui
