// The window "pošalji fakture na e-mail" of the outgoing book: the book
// numbers "pošalji fakture od:" .. "do:", the reply address "adresa za
// odgovor:", the form "oblik ispisa:" ("pdf v.1", "pdf v.2", "rtf",
// "jpg"), the range prints' options and "pošalji", which mails every
// invoice of the range that has a line to pay (slanje_racuna.h) and opens
// the send log. The window stays open for another run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/report_output.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/mail.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace invoices::ui {

class saljiirenaemailoddo : public app::ui::dialog {
  Q_OBJECT

 public:
  // `od` .. `do_` the range the book window proposes.
  saljiirenaemailoddo(app::workspace& ws, int64_t od, int64_t do_, QWidget* parent = nullptr);
  ~saljiirenaemailoddo() override;

  void posalji();  // "pošalji"

  // For tests: the log is opened through `opener`, the mail goes through
  // `posluzitelj`; the book's current invoice after a run.
  app::opener* opener = nullptr;
  std::function<platform::mail_server()> posluzitelj;
  uint32_t zadnji() const { return zadnji_; }
  const std::string& dnevnik() const { return dnevnik_; }

  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do__; }
  QLineEdit* odgovor() const { return odgovor_; }
  QButtonGroup* oblik() const { return oblik_; }
  QPushButton* posalji_button() const { return posalji_; }

 private:
  bool broj(QLineEdit* box, int64_t& out);

  app::workspace& ws_;
  QLineEdit* od_ = nullptr;
  QLineEdit* do__ = nullptr;
  QLineEdit* odgovor_ = nullptr;
  QButtonGroup* oblik_ = nullptr;
  QPushButton* posalji_ = nullptr;
  std::unique_ptr<app::opener> own_opener_;
  uint32_t zadnji_ = 0;
  std::string dnevnik_;
};

}  // namespace invoices::ui
