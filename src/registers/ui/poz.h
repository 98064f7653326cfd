// The budget positions window, captioned "pozicije": every live position in
// the order of `kororderpozicija` with its count of postings and, for
// expenses ("RASHODI") and revenues ("PRIHODI"), the plan, the realised
// amount up to the report-period end `datdo` and their difference. The
// code, the name and both plans are edited in place (a new code is the
// code change that rewrites every reference). The positions' actions: new,
// delete, print, search and the postings of a position.
//
// The sums come from one pass over the postings each time the window
// becomes active and after each change, so they follow what the windows it
// opened changed.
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
#include "registers/poz.h"
#include "registers/ui/support.h"

class QPushButton;
class QTableView;

namespace app::ui {
class dialog_confirmer;
class desktop_opener;
class message_ui;
class record_grid_model;
}  // namespace app::ui

namespace registers::ui {

class poz : public QDialog {
  Q_OBJECT

 public:
  enum column {
    c_pozicija,
    c_naziv,
    c_stavki,
    c_planirano,
    c_ostvareno,
    c_razlika,
    c_planiranop,
    c_ostvarenop,
    c_razlikap
  };

  // The positions must be open. `zadnji` as for the partners window.
  explicit poz(app::workspace& ws, pojmovi* zadnji = nullptr, QWidget* parent = nullptr);
  ~poz() override;

  void set_messages(app::startup_ui* ui);
  void set_confirmer(app::confirmer* c);
  void set_viewer(app::opener* o);
  void set_yes_no(std::function<bool(const std::string& question)> ask);

  // The actions of the buttons and keys; the print button logs first, its
  // key does not.
  void novi();           // "novi", F5
  void brisi();          // "briši", F7
  void pisi(bool gumb);  // "piši", F11
  void trazi();          // "traži", F3
  void promet();         // "promet"

  uint32_t current_recno() const { return current_; }
  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  QPushButton* button(const QString& caption) const;

 protected:
  bool event(QEvent* e) override;

 private:
  void sums();
  void reload();
  void go_to(uint32_t recno, int column = -1);
  void moved(const QModelIndex& now, const QModelIndex& before);
  platform::status edit(uint32_t recno, int column, const QString& text);
  void change_code(uint32_t recno, std::string stari, std::string novi);
  void failed(const platform::status& st);
  bool current_position(std::string& pozicija, std::string& imepoz) const;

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

  salda_pozicija salda_;
  uint32_t current_ = 0;
  bool quiet_ = false;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace registers::ui
