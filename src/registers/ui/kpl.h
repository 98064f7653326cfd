// The chart of accounts window, captioned "računski plan": every live
// account in number order with its count of postings and balance, edited in
// place (a new number is the code change that rewrites every reference),
// and the chart's actions: new, delete, delete all without postings,
// search, print, the postings of an account, the default unit and position
// through the picker, the jump to a class, and a second view of the
// deleted accounts from which one is restored.
//
// The counts, balances and the ledger balance under the grid come from one
// pass over the postings each time the window becomes active, so they
// follow what the windows it opened changed.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "registers/kpl.h"
#include "registers/ui/support.h"

class QLabel;
class QPushButton;
class QTableView;

namespace app::ui {
class dialog_confirmer;
class desktop_opener;
class message_ui;
class record_grid_model;
}  // namespace app::ui

namespace registers::ui {

class tick_model;

class kpl : public QDialog {
  Q_OBJECT

 public:
  // The grid's columns, in order.
  enum column { c_racun, c_naziv, c_stavki, c_saldo, c_jedinica, c_pozicija, c_zbraja, c_komi };

  // The chart must be open. `zadnji` holds the last search terms of the
  // registers, kept by the caller for the whole run (nullptr: the window
  // keeps its own); it must outlive the window.
  explicit kpl(app::workspace& ws, pojmovi* zadnji = nullptr, QWidget* parent = nullptr);
  ~kpl() override;

  // Where messages, questions and finished lists go; message boxes, the
  // question dialogs and the desktop unless set (tests record instead). Each
  // must outlive the window.
  void set_messages(app::startup_ui* ui);
  void set_confirmer(app::confirmer* c);
  void set_viewer(app::opener* o);
  // The question before a code change, answered yes or no (a message box
  // with No preselected unless set).
  void set_yes_no(std::function<bool(const std::string& question)> ask);

  // The actions of the buttons and keys. The print and postings buttons
  // log their action first; their keys do not.
  void novi();                 // "novi", F5
  void brisi();                // "briši", F7
  void brisi_sve();            // "briši sve račune bez prometa"
  void trazi();                // "traži", F3
  void pisi(bool gumb);        // "piši", F11
  void promet(bool gumb);      // "promet", F12
  void izbor_jedinice();       // "izbor jedinice"
  void izbor_pozicije();       // "izbor pozicije"
  void klasa(int znamenka);    // "0" ... "9"
  void povratak_izbrisanih();  // into the deleted-accounts view
  void povratak();             // "povratak": restore, back to the normal view
  void natrag();               // "X" of the deleted-accounts view

  // What the window shows, for tests.
  uint32_t current_recno() const { return current_; }
  bool izbrisani() const { return deleted_view_; }
  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  QPushButton* button(const QString& caption) const;
  QString jedinica() const;
  QString pozicija() const;
  QString saldo() const;

 protected:
  bool event(QEvent* e) override;
  void reject() override;

 private:
  void activated();
  void reload();
  bool editing() const;
  void go_to(uint32_t recno, int column = -1);
  void moved(const QModelIndex& now, const QModelIndex& before);
  void show_labels();
  void normal_view();
  platform::status edit(uint32_t recno, int column, const QString& text);
  platform::status tick(uint32_t recno, int column, bool on);
  void change_number(uint32_t recno, std::string stari, std::string novi);
  void pick(int john, bool unit);
  void failed(const platform::status& st);
  void later(const platform::status& st);
  // The current account's number and name (empty when there is none).
  bool current_account(std::string& racun, std::string& imerac) const;

  app::workspace& ws_;
  pojmovi own_terms_;
  pojmovi* zadnji_;
  std::unique_ptr<app::ui::message_ui> boxes_;
  std::unique_ptr<app::ui::dialog_confirmer> questions_;
  std::unique_ptr<app::ui::desktop_opener> desktop_;
  app::startup_ui* messages_;
  app::confirmer* confirmer_;
  app::opener* viewer_;
  std::function<bool(const std::string&)> yes_no_;

  salda salda_;
  bool have_salda_ = false;
  uint32_t current_ = 0;  // `brojreda`
  bool moved_once_ = false;
  bool quiet_ = false;
  bool past_end_ = false;  // a class jump found no account: none is current
  bool deleted_view_ = false;

  app::ui::record_grid_model* model_ = nullptr;  // the ticks' model, as the grid's
  tick_model* ticks_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* jedinica_ = nullptr;
  QLabel* pozicija_ = nullptr;
  QLabel* saldo_ = nullptr;
  std::vector<QPushButton*> normal_buttons_;
  std::vector<QPushButton*> deleted_buttons_;
};

}  // namespace registers::ui
