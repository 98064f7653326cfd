// The tools window `alati`: the year-end and opening-balance vouchers, the
// review of postings dated outside a year, the searches by debit and by
// credit, the USB stick copies and the cash-box check, gathered in one
// window. It does what the settings window's pages do, through the same
// functions; no menu button opens it.
//
// "X" (also Esc and the close box; tooltip "Kraj") saves the settings when
// the organisation has a name, and closes the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "settings/ui/difo_dialogs.h"

class QLineEdit;
class QPushButton;

namespace settings::ui {

class alati : public app::ui::dialog {
  Q_OBJECT

 public:
  explicit alati(app::workspace& ws, QWidget* parent = nullptr);
  ~alati() override;

  // Where messages, questions and the report viewer go; the program's own
  // unless set.
  void set_dialogs(difo_dialogs* d) { dialogs_ = d; }
  void set_confirmer(app::confirmer* c) { confirmer_ = c; }
  void set_opener(app::opener* o) { opener_ = o; }
  // The messages of the opening-balance and closing vouchers.
  void set_messages(app::startup_ui* m) { messages_ = m; }

  QLineEdit* godina() const { return gg_; }
  QLineEdit* iznos() const { return iznos_; }
  // The button of that caption; nullptr when there is none.
  QPushButton* gumb(const std::string& caption) const;

  void reject() override;

 private:
  difo_dialogs& dialogs();
  app::startup_ui& messages();
  QPushButton* add(QWidget* parent, const char* caption);
  void review_year();
  void review_amount(bool duguje);

  app::workspace& ws_;
  difo_dialogs* dialogs_ = nullptr;
  std::unique_ptr<difo_dialogs> own_dialogs_;
  app::confirmer* confirmer_ = nullptr;
  app::opener* opener_ = nullptr;
  app::startup_ui* messages_ = nullptr;
  std::unique_ptr<app::startup_ui> own_messages_;
  QLineEdit* gg_ = nullptr;
  QLineEdit* iznos_ = nullptr;
  std::vector<QPushButton*> buttons_;
  bool closed_ = false;
};

}  // namespace settings::ui
