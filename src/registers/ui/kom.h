// The partners window, captioned "komitenti": every live partner in the
// order of `korporkom` with its count of postings, balance and contract and
// order totals, edited in place (a new code is the code change that
// rewrites every reference), and the partners' actions: new, delete, edit,
// print, search, the postings of a partner and the balances of marked
// partners. The order and the class choice of the sums are settings.
//
// The sums and the balance of all partners beside "SALDO" come from one
// pass over the postings and incoming invoices each time the window
// becomes active, so they follow what the windows it opened changed.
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
#include "registers/kom.h"
#include "registers/ui/support.h"

class QButtonGroup;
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

class kom : public QDialog {
  Q_OBJECT

 public:
  // The grid's columns, in order.
  enum column {
    c_skom,
    c_naziv,
    c_oib,
    c_stavki,
    c_saldo,
    c_ugovori,
    c_narudzbenice,
    c_ukupno,
    c_jn
  };

  // The partners must be open. `zadnji` holds the last search terms of the
  // registers for the whole run (nullptr: the window keeps its own); it
  // must outlive the window.
  explicit kom(app::workspace& ws, pojmovi* zadnji = nullptr, QWidget* parent = nullptr);
  ~kom() override;

  // Where messages, questions and finished lists go; message boxes, the
  // question dialogs and the desktop unless set (tests record instead).
  // Each must outlive the window.
  void set_messages(app::startup_ui* ui);
  void set_confirmer(app::confirmer* c);
  void set_viewer(app::opener* o);
  // The question before a code change, answered yes or no (a message box
  // with No preselected unless set).
  void set_yes_no(std::function<bool(const std::string& question)> ask);

  // The actions of the buttons and keys. The print button logs first, its
  // key does not.
  void novi();                  // "novi", F5
  void brisi();                 // "briši", F7
  void promjeni();              // "promjeni", F9
  void pisi(bool gumb);         // "piši", F11
  void trazi();                 // "traži", F3
  void promet();                // "promet"
  void oznaceni();              // "stanje / promet označenih", Esc
  void poredak(int korporkom);  // the order option: 1 "šifra", 2 "naziv"
  void klase(int kork3);        // the class option

  uint32_t current_recno() const { return current_; }
  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  QPushButton* button(const QString& caption) const;
  QString saldo() const;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void activated();
  void sums();
  void reload();
  bool editing() const;
  void go_to(uint32_t recno, int column = -1);
  void moved(const QModelIndex& now, const QModelIndex& before);
  platform::status edit(uint32_t recno, int column, const QString& text);
  platform::status tick(uint32_t recno, bool on);
  void change_code(uint32_t recno, std::string stari, std::string novi);
  void failed(const platform::status& st);
  void later(const platform::status& st);
  bool current_partner(std::string& skom, std::string& komitent) const;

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

  salda_komitenata salda_;
  bool have_salda_ = false;
  uint32_t current_ = 0;
  bool quiet_ = false;
  bool past_end_ = false;  // a search chose nothing: no partner is current

  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* saldo_ = nullptr;
  QButtonGroup* order_ = nullptr;
  QButtonGroup* classes_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace registers::ui
