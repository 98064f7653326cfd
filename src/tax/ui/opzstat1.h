// The rows window of one OPZ-STAT-1 report: its rows in twelve columns
// (the tick, the customer's code and name, the row's number, the invoice's
// number, date and due date, the amount without VAT, the VAT, the total,
// the paid and the unpaid amount), ticked rows white and the others grey,
// and the buttons that tick, add, copy and delete rows, choose a row's
// customer, fill the report from the open items ("upiši sve"), print it
// ("piši") and write its e-form ("snimi datoteku").
#pragma once

#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/dialog.h"
#include "app/ui/messages.h"
#include "app/ui/tick_model.h"
#include "app/workspace.h"
#include "tax/opzstat.h"

class QPushButton;
class QTableView;

namespace tax::ui {

class opzstat1 : public app::ui::dialog {
  Q_OBJECT

 public:
  // The report `o` as "otvori" loaded it. `confirmer`, `messages` and
  // `viewer` (the window's own dialogs when null) must outlive the window.
  opzstat1(app::workspace& ws, const izvjesce_opz& o, QWidget* parent, app::confirmer* confirmer,
           app::startup_ui* messages, app::opener* viewer);

  void oznaci_sve(bool dali);
  void novi_red();
  void kopiraj_red();
  void brisi_red();
  void brisi_sve();
  void izbor_kupca();
  void upisi_sve();
  void vrh();
  void dno();
  void pisi();
  void snimi_datoteku();

  QTableView* grid() const { return grid_; }
  app::ui::tick_model* model() const { return model_; }
  QPushButton* gumb(const QString& natpis) const;
  uint32_t trenutni() const;

  // The columns.
  static constexpr int c_dali = 0, c_skom = 1, c_kupac = 2, c_r1 = 3, c_r2 = 4, c_r3 = 5, c_r4 = 6,
                       c_r6 = 7, c_r7 = 8, c_ukupno = 9, c_r9 = 10, c_neplaceno = 11;

 private:
  void reload(uint32_t keep = 0);
  void na_sifru(uint32_t recno);
  void failed(const platform::status& st);

  app::workspace& ws_;
  izvjesce_opz o_;
  app::ui::dialog_confirmer dialogs_{this, ws_};
  app::ui::message_ui boxes_{this};
  app::ui::desktop_opener desktop_{this};
  app::confirmer* confirmer_;
  app::startup_ui* messages_;  // null: the window's message boxes
  app::opener* viewer_;
  app::startup_ui& poruke() { return messages_ ? *messages_ : boxes_; }
  app::opener& viewer() { return viewer_ ? *viewer_ : desktop_; }
  app::ui::tick_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::vector<QPushButton*> gumbi_;
};

}  // namespace tax::ui
