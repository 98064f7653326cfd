// The window "ispis" of the invoicing file (kugo2.h), from the outgoing
// book's print options: "redni brojevi od - do:" the range of book numbers,
// "E-MAIL PRIMATELJA" the recipient, both settings kept for the next run,
// and "datoteka" (F10), which writes the file of the book shown and mails
// it, the caption following the sending. The window stays open for another
// run; Esc and the close box end it.
#pragma once

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/mail.h"

class QLineEdit;
class QPushButton;

namespace invoices::ui {

class kugo2 : public app::ui::dialog {
  Q_OBJECT

 public:
  explicit kugo2(app::workspace& ws, QWidget* parent = nullptr);

  // "datoteka"; the path written, empty when nothing was.
  std::string datoteka();

  // The mail server the run uses; the settings' by default (tests).
  void set_server(platform::mail_server s) { server_ = std::move(s); has_server_ = true; }
  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do__; }
  QLineEdit* primatelj() const { return mail_; }

 private:
  app::workspace& ws_;
  QLineEdit* od_ = nullptr;
  QLineEdit* do__ = nullptr;
  QLineEdit* mail_ = nullptr;
  platform::mail_server server_;
  bool has_server_ = false;
};

}  // namespace invoices::ui
