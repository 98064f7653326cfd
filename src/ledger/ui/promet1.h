// The card posting grids, each captioned "promet": the account card
// `promet1` (with the partner box, the sort option and the order box), the
// partner card `promet11` (with the order box) and the unit card
// `prometoj`. One window serves the three; the card's logic (kartica.h of
// the ledger) says where they differ. The heading, the voucher of the
// current line, the names of its codes, the totals and the running or group
// balance stand above the grid; "piši", "vrh", "dno", "izbor" and "X" below
// it; F3 searches, F7 deletes the current line, F11 prints the vouchers'
// way. F5 does nothing: a card adds no lines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/named_labels.h"
#include "app/ui/window_outputs.h"
#include "app/workspace.h"
#include "ledger/kartica.h"
#include "ledger/trazipromet.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace app::ui {
class entry_grid;
}  // namespace app::ui

namespace ledger::ui {

class kartica_model;

// What a card opens that other parts of the program supply: the universal
// picker and the new-record dialogs, each opened with the typed code.
struct okolina_kartice {
  birac izbornik;
  std::function<void(QWidget*parent, app::workspace&ws, const std::string&sifra)> novi_racun,
      novi_komitent, nova_jedinica;
};

class promet1 : public app::ui::dialog {
  Q_OBJECT

 public:
  promet1(app::workspace& ws, kartica::otvaranje o, okolina_kartice e = {},
          QWidget* parent = nullptr);
  ~promet1() override;

  // Where messages, questions and the report viewer go (tests record
  // instead); they must outlive the window.
  void set_messages(app::startup_ui* ui);
  void set_confirmer(app::confirmer* c);
  void set_viewer(app::opener* v);
  void set_da_ne(std::function<bool(const std::string&)> f);
  void set_trazenje(std::function<bool(trazenje_prometa&)> f);

  void pisi();
  void isci();
  void brisi();
  void printaj();
  void izbor();
  void vrh();
  void dno();

  // For tests.
  const kartica::stroj& stroj() const { return *machine_; }
  app::ui::entry_grid* grid() const { return grid_; }
  QString oznaka(const char* name) const;
  QPushButton* button(const QString& caption) const;
  QComboBox* okvir_komitenta() const { return partners_; }
  QComboBox* redoslijed() const { return order_; }

  // "X", Esc: the cell the cursor stands in is left first.
  void reject() override;

 private:
  void step(const kartica::dogadjaj& d);
  void show_state(bool rows);
  void moved(int row, int column);
  void fill_partners();

  app::workspace& ws_;
  okolina_kartice env_;
  app::ui::window_outputs izlaz_{this, ws_};
  std::function<bool(const std::string&)> da_ne_;
  std::function<bool(trazenje_prometa&)> trazenje_;
  trazenje_prometa zadnje_;
  std::unique_ptr<kartica::stroj> machine_;

  kartica_model* model_ = nullptr;
  app::ui::entry_grid* grid_ = nullptr;
  QComboBox* partners_ = nullptr;
  QComboBox* order_ = nullptr;
  QRadioButton* by_code_ = nullptr;
  QRadioButton* by_name_ = nullptr;
  app::ui::named_labels labels_;
  std::vector<QPushButton*> buttons_;
  bool quiet_ = false;
  bool closing_ = false;
};

// Opens a card modally over `parent`, with what the registers lend it
// (okolina.h), and returns when it closes.
void otvori_karticu(QWidget* parent, app::workspace& ws, kartica::otvaranje o);

}  // namespace ledger::ui
