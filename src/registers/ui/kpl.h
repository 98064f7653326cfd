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

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "registers/kpl.h"
#include "registers/ui/register_list.h"
#include "registers/ui/support.h"

class QLabel;
class QPushButton;

namespace app::ui {
class tick_model;
}

namespace registers::ui {

class kpl : public register_list {
  Q_OBJECT

 public:
  // The grid's columns, in order.
  enum column { c_racun, c_naziv, c_stavki, c_saldo, c_jedinica, c_pozicija, c_zbraja, c_komi };

  // The chart must be open. `zadnji` holds the last search terms of the
  // registers, kept by the caller for the whole run (nullptr: the window
  // keeps its own); it must outlive the window.
  explicit kpl(app::workspace& ws, pojmovi* zadnji = nullptr, QWidget* parent = nullptr);
  ~kpl() override;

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

  // What the window shows, for tests. A button is one of the view shown:
  // the two views have an "X" each.
  bool izbrisani() const { return deleted_view_; }
  QPushButton* button(const QString& caption) const;
  QString jedinica() const;
  QString pozicija() const;
  QString saldo() const;

 protected:
  void reject() override;

 private:
  platform::result<std::vector<uint32_t>> rows() override;
  void reload() override;
  void sums() override;
  void arrived() override;
  void show_labels();
  void normal_view();
  platform::status edit(uint32_t recno, int column, const QString& text) override;
  platform::status tick(uint32_t recno, int column, bool on);
  void change_number(uint32_t recno, std::string stari, std::string novi);
  void pick(int john, bool unit);

  salda salda_;
  bool have_salda_ = false;
  bool moved_once_ = false;
  bool deleted_view_ = false;

  app::ui::tick_model* ticks_ = nullptr;  // the grid's model
  QLabel* jedinica_ = nullptr;
  QLabel* pozicija_ = nullptr;
  QLabel* saldo_ = nullptr;
  std::vector<QPushButton*> deleted_buttons_;
};

}  // namespace registers::ui
