// The plain posting grid, captioned "promet": the postings of a voucher of
// a firm without partners (where it is the only posting window, so lines
// are added here: F5, or the arrow down from the last row), or of an
// invoice or a budget position. The heading, the voucher of the current
// posting, the name of its position, account and unit, the totals and the
// running balance stand around the grid; F3 searches, F7 deletes, F8 and
// "izbor" pick a code for the column in focus, F11 and "piši" print, and
// the order list puts the rows in one of the twelve orders. A locked
// voucher is shown read-only and every change is answered with the lock
// message.
//
// The window only turns keys and clicks into calls of the grid's logic
// (promet2.h of the ledger) and shows what they answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/named_labels.h"
#include "app/ui/window_outputs.h"
#include "app/workspace.h"
#include "ledger/imena_registara.h"
#include "ledger/lookup.h"
#include "ledger/promet2.h"
#include "ledger/trazipromet.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace app::ui {
class dialog_confirmer;
class desktop_opener;
class message_ui;
class record_grid_model;
}  // namespace app::ui

namespace ledger::ui {

// What the plain grid opens that other parts of the program supply.
struct okolina_promet2 {
  // The universal picker (lookup.h), asked for the list of the cell last
  // entered. None: "izbor" tells that no picker is part of the program.
  birac izbornik;
  // The new-account and new-unit dialogs for a code the register lacks,
  // opened with that code. None: the user is told the code is missing. A
  // unit stays in the row as typed; an account only once the chart has it.
  std::function<void(QWidget* parent, app::workspace& ws, const std::string& racun)> novi_racun;
  std::function<void(QWidget* parent, app::workspace& ws, const std::string& soje)> nova_jedinica;
};

class promet2 : public app::ui::dialog {
  Q_OBJECT

 public:
  promet2(app::workspace& ws, stanje_promet2 s, okolina_promet2 o = {}, QWidget* parent = nullptr);
  ~promet2() override;

  // Where messages, questions and the report viewer go; boxes, the question
  // dialogs and the desktop unless set (tests record instead). They must
  // outlive the window.
  void set_messages(app::startup_ui* ui);
  void set_confirmer(app::confirmer* c);
  void set_viewer(app::opener* v);
  // The question "Želite li zamijeniti račun ..." (Yes / No); a message box
  // unless set.
  void set_da_ne(std::function<bool(const std::string&)> f);
  // The search dialog and the print dialogs; the windows unless set.
  void set_trazenje(std::function<bool(trazenje_prometa&)> f);
  void set_ispis(std::function<void(const std::vector<uint32_t>& redovi, bool kartica)> f);

  // The actions of the keys and buttons.
  void nova();               // F5, the arrow down from the last row
  void brisi();              // F7
  void izbor();              // F8, "izbor"
  void isci();               // F3
  void printaj();            // F11: the voucher print
  void pisi();               // "piši": the card-style print
  void vrh();                // "vrh"
  void dno();                // "dno"
  void povratak_brisanih();  // "povratak brisanih" (a voucher's postings only)
  void poredak(int kortagpromet);
  // A typed value accepted in a cell (the grid's editor ends here, after
  // the editor has closed).
  void upisi(uint32_t recno, int column, const QString& text);
  // Moves the cursor to a row and column as a click would.
  void idi(uint32_t recno, int column = 0);

  // What the window shows, for tests.
  uint32_t current_recno() const { return current_; }
  const std::vector<uint32_t>& redovi() const { return rows_; }
  const stanje_promet2& stanje() const { return s_; }
  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const;
  QString oznaka(const char* name) const;  // the labels by name ("ukupno_duguje" ...)
  QPushButton* button(const QString& caption) const;
  QComboBox* redoslijed() const { return order_; }

  // "X", Esc and the close box: the question on postings that would leave
  // the books (izlaz_promet2); the window stays unless it may close.
  void reject() override;
  // Closing, however it comes: an incoming invoice's open balance is worked
  // out again.
  void done(int r) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void reload(uint32_t keep);
  void moved(uint32_t recno, int column, bool new_row);
  void show_labels(const prikaz_promet2& p);
  bool refused(const promet& p);
  platform::result<promet> current_posting();
  void failed(const platform::status& st);

  app::workspace& ws_;
  stanje_promet2 s_;
  okolina_promet2 o_;
  app::ui::window_outputs izlaz_{this, ws_};
  std::function<bool(const std::string&)> da_ne_;
  std::function<bool(trazenje_prometa&)> trazenje_;
  std::function<void(const std::vector<uint32_t>&, bool)> ispis_;
  std::optional<imena_registara> imena_;
  trazenje_prometa zadnje_;

  std::vector<uint32_t> rows_;
  uint32_t current_ = 0;
  bool quiet_ = false;
  bool closed_ = false;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QComboBox* order_ = nullptr;
  app::ui::named_labels labels_;
  std::vector<QPushButton*> buttons_;
};

}  // namespace ledger::ui
