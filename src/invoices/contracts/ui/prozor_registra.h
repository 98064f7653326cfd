// The frame both list windows of the contracts and orders register share,
// the orders window `nar` ("narudžbenice") and the contracts window `ugo`
// ("ugovori"): the records of its kind with their sums, the options of the
// order (`korredtem`, shared by both) and of the VAT in the sums (each
// window its own), cells typed over, "novi", "promjeni", "briši", "piši",
// the search of F3, and the activity-log line of each row reached.
//
// The sums come from one pass over the invoice books and the postings when
// the window opens (invoices/contracts/zbrojevi_ugovora.h); the rows are read again
// each time the window becomes active, staying on the record they were on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/contracts/registar_ugovora.h"
#include "invoices/contracts/zbrojevi_ugovora.h"

class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QTableView;

namespace app::ui {
class record_grid_model;
}

namespace invoices::ui {

class prozor_registra : public app::ui::dialog {
  Q_OBJECT

 public:
  ~prozor_registra() override;

  // What the tests answer or watch: the question of "briši" (the caption
  // pressed), the dialog of a new or a changed record, the print dialog and
  // the search (none: closed; else the record to go to).
  std::function<std::string(const std::string&)> pitaj;
  std::function<void(zapis_ugovora&, bool novi)> dijalog;
  std::function<void()> ispis;
  std::function<std::optional<uint32_t>()> trazi;

  void novi();
  void promjeni();
  void brisi();
  void pisi();
  void isci();
  void poredak(int korredtem);
  void opcija_pdv(int opcija);

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  QPushButton* button(const QString& caption) const;
  // The record of the current row; 0 when the list is empty.
  uint32_t tekuci() const;
  void idi_na(uint32_t recno);
  // The working values of the record a button handled last.
  const zapis_ugovora& radni() const { return m_; }
  const zbrojevi_ugovora& zbrojevi() const { return zbrojevi_; }

 protected:
  prozor_registra(app::workspace& ws, vrsta_ugovora v, QWidget* parent);

  // A row of buttons, and a button in it.
  QPushButton* add(QHBoxLayout* row, const QString& caption, std::function<void()> run);
  QHBoxLayout* button_row() const { return buttons_; }
  // The window's VAT option.
  platform::decimal& pdv_opcija();

  bool event(QEvent* e) override;
  void failed(const platform::status& st);
  // Reads the rows again, staying on `recno` when it is listed (0: the
  // current record), else on the first.
  void reload(uint32_t recno = 0);

  app::workspace& ws_;
  const vrsta_ugovora v_;
  zapis_ugovora m_;

 private:
  void moved(int row);
  void option_clicked();

  zbrojevi_ugovora zbrojevi_;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  std::vector<QPushButton*> all_buttons_;
  int last_row_ = -1;
};

}  // namespace invoices::ui
