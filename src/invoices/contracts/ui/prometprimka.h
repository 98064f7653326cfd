// The order lines window "narudžbenica" of one purchase order: the grid of
// its lines kept in step by the order lines' arithmetic (0,03 apart before
// a stored amount moves), the two totals, the order's description, approver
// and initiator written on the order as each box is left, and "briši" (F7),
// "X", "piši", "vrh", "dno", "izbor stavke", "novi red" and "pošalji na
// e-mail dobavljača". Closing it ("X" or the close box) deletes the lines
// left without a name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/contracts/stavke_narudzbe.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace app::ui {
class entry_grid;
class record_grid_model;
}  // namespace app::ui

namespace invoices::ui {

class prometprimka : public app::ui::dialog {
  Q_OBJECT

 public:
  prometprimka(app::workspace& ws, otvorena_narudzba& o, QWidget* parent = nullptr);
  ~prometprimka() override;

  // What the tests answer: the question of "briši" (the caption pressed),
  // the item picker (none: closed without a choice), the print dialog and
  // the sending.
  std::function<std::string(const std::string&)> pitaj;
  std::function<std::optional<std::string>(const std::string& prenos3)> izbor;
  std::function<void(const zapis_ugovora&)> ispis;
  std::function<void(const zapis_ugovora&)> slanje;

  void brisi();
  void pisi();
  void vrh();
  void dno();
  void izbor_stavke();
  void novi_red();
  void posalji();

  app::ui::entry_grid* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  QLabel* ukupno() const { return ukupno_; }
  QLabel* ukupnop() const { return ukupnop_; }
  QLineEdit* napomena() const { return imetem_; }
  std::vector<linija_narudzbe> linije() const;

  void reject() override;
  void done(int r) override;

 private:
  void reload(uint32_t current, int column = 0);
  void moved(int row, int column);
  void show_totals();
  void failed(const platform::status& st);
  uint32_t current() const;

  app::workspace& ws_;
  otvorena_narudzba& o_;
  std::vector<std::string> fields_;
  app::ui::record_grid_model* model_ = nullptr;
  app::ui::entry_grid* grid_ = nullptr;
  QLabel* ukupno_ = nullptr;
  QLabel* ukupnop_ = nullptr;
  QLineEdit* imetem_ = nullptr;
  QLineEdit* odobrio_ = nullptr;
  QLineEdit* inicirao_ = nullptr;
  // The line the cursor is on and the one it left last.
  std::optional<linija_narudzbe> on_, left_;
  bool closing_ = false;
};

}  // namespace invoices::ui
