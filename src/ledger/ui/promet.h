// The posting grid window `promet`: the lines of one open voucher in a grid
// of thirteen columns, with the labels around it (names of the current
// line's codes, totals, running balance, statement check), the order list,
// the repetition and automatic-posting ticks, the buttons that act on the
// voucher and the new-record panel.
//
// The window turns every key, click and cell edit into one event of the
// entry machine (ledger/redak.h) and shows the answer; the rules, the sums
// and the writes are the machine's. It is modal; "X", Esc and the close box
// close it, each after the exit questions (ledger/grid.h, izlaz).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/otvori.h"
#include "ledger/redak.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace app::ui {
class entry_grid;
}

namespace ledger::ui {

class promet_model;

class promet : public app::ui::dialog {
  Q_OBJECT

 public:
  // `t` is the voucher as `ledger::otvori` opened it; `jedna` the
  // single-voucher start.
  promet(app::workspace& ws, ledger::otvorena_temeljnica t, bool jedna = false,
         QWidget* parent = nullptr);
  ~promet() override;

  // Where the window's messages and questions go; message boxes and the
  // program's dialogs unless set (tests record instead of waiting for a
  // click). Set them before the window is shown.
  void set_messages(app::startup_ui* ui) { messages_ = ui; }
  void set_confirmer(app::confirmer* c) { confirmer_ = c; }
  void set_question(std::function<bool(const std::string&)> yes_no);
  // The universal picker; by default the window registered as "trazi2uni".
  void set_picker(ledger::birac picker);

  // For tests.
  QTableView* grid() const;
  QPushButton* button(const std::string& caption) const;
  const ledger::unos_stavki& machine() const { return *machine_; }
  QLabel* total_label() const { return total_; }
  QWidget* panel() const { return panel_; }
  QLineEdit* panel_code() const { return panel_code_; }
  QLineEdit* panel_name() const { return panel_name_; }

  // Runs one event of the machine and shows its answer.
  void send(const ledger::dogadjaj& d);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;

 private:
  void build();
  void build_side(QWidget* side);
  void build_panel();
  void bind();
  void show_state();
  void show_messages(const std::vector<ledger::poruka>& poruke);
  void moved(int row, int column);
  void exit();
  // A window that comes with a later part of the program: opened when it
  // is registered, otherwise the user is told; the grid comes back to its
  // line afterwards.
  void open_child(const std::string& name);
  void panel_add();
  void panel_cancel();
  bool refuse_when_locked();
  app::startup_ui& messages();
  app::confirmer& confirmer();

  app::workspace& ws_;
  bool jedna_;
  std::unique_ptr<ledger::unos_stavki> machine_;
  std::unique_ptr<app::startup_ui> own_messages_;
  std::unique_ptr<app::confirmer> own_confirmer_;
  app::startup_ui* messages_ = nullptr;
  app::confirmer* confirmer_ = nullptr;
  std::function<bool(const std::string&)> yes_no_;
  ledger::birac picker_;
  bool opened_ = false;
  bool syncing_ = false;
  bool refused_ = false;  // the last event's value was refused

  promet_model* model_ = nullptr;
  app::ui::entry_grid* grid_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* account_name_ = nullptr;
  QLabel* unit_name_ = nullptr;
  QLabel* position_name_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* balance_caption_ = nullptr;
  QLabel* balance_ = nullptr;
  QWidget* statement_ = nullptr;
  QLabel* statement_debit_ = nullptr;
  QLabel* statement_credit_ = nullptr;
  QLabel* statement_difference_ = nullptr;
  QComboBox* order_ = nullptr;
  std::vector<std::pair<std::string, QPushButton*>> buttons_;
  QWidget* panel_ = nullptr;
  QLabel* panel_code_label_ = nullptr;
  QLabel* panel_message_ = nullptr;
  QLineEdit* panel_code_ = nullptr;
  QLineEdit* panel_name_ = nullptr;
  QPushButton* panel_add_ = nullptr;
  std::vector<QWidget*> hidden_by_panel_;
  ledger::panel_upisa shown_panel_;  // what the panel shows while it is open
};

}  // namespace ledger::ui
