// The review of a file's rows before they become invoices: "upis" for a
// student-service contract file, "upis izlaznih računa iz datoteke
// fakturiranja" for an invoicing file (pogodius.h).
//
// A grid of the rows in file order: the tick " ?" (ticked rows on pink),
// the employer's or buyer's name from the file, the partner code "šifra",
// which the user may type over, and the register's name of that code
// (blank for a code the register lacks). "označi sve" ticks every row,
// "makni sve oznake" none and goes to the first row, "izbor komitenta"
// picks the current row's partner. Beneath, the accounts, unit and
// position the invoices take, bound to their settings: eight boxes with
// "izbor" for the contracts, five typed boxes ("izbor" disabled) for the
// invoicing file. "upiši" (F10) writes the ticked rows and closes the
// window; Esc and the close box write nothing.
#pragma once

#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/bulk/pogodius.h"

class QPushButton;
class QTableView;

namespace invoices::ui {

class pogodius_model;

enum class vrsta_pogodius { ugovori, datoteka };

class pogodius : public app::ui::dialog {
  Q_OBJECT

 public:
  // `redovi` must outlive the window; the ticks and codes change there.
  pogodius(app::workspace& ws, std::vector<red_pogodius>& redovi, vrsta_pogodius vrsta,
           QWidget* parent = nullptr);
  ~pogodius() override;

  void oznaci_sve(bool on);
  void izbor_komitenta();
  void upisi();

  const ishod_pogodius& upisano() const { return upisano_; }
  bool je_upisano() const { return upisan_; }
  QTableView* grid() const { return grid_; }
  QPushButton* gumb(const QString& caption) const;

 private:
  void izbor(int john, QWidget* box);

  app::workspace& ws_;
  std::vector<red_pogodius>& redovi_;
  vrsta_pogodius vrsta_;
  pogodius_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::vector<QPushButton*> buttons_;
  ishod_pogodius upisano_;
  bool upisan_ = false;
};

}  // namespace invoices::ui
