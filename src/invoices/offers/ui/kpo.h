// The offer list "ponude": the offers and pro-forma invoices with their
// totals, the rows of offers whose invoice the B2G service rejected in red,
// the tick "predračun" stored as soon as it is clicked, and the actions
// "novi", "promjeni", "stavke", "briši", "kopija", "traži", "piši", "vrh",
// "dno" and the order box. Esc or "X" closes it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/books/eracun.h"
#include "invoices/offers/ponude.h"

class QComboBox;
class QTableView;

namespace app::ui {
class record_grid_model;
}

namespace invoices::ui {

class kpo : public app::ui::dialog {
  Q_OBJECT

 public:
  kpo(app::workspace& ws, QWidget* parent = nullptr);
  ~kpo() override;

  // What the tests answer: the questions of "briši" and "kopija" (true:
  // yes), the text of "traži" (none: the dialog closed) and the choice among
  // several hits (none: the picker closed), and the windows the actions
  // open (the lines window of an offer, the list print's dialog).
  std::function<bool(const std::string&)> pitaj_brisanje;
  std::function<bool(const std::string&)> pitaj_kopiju;
  std::function<std::optional<std::string>()> tekst_trazenja;
  std::function<std::optional<uint32_t>(const std::vector<uint32_t>&)> izbor_pogotka;
  std::function<void(const otvorena_ponuda&)> otvori_stavke_prozor;
  std::function<void()> otvori_ispis;
  // A message box of the list ("Nema pronađenih.").
  std::function<void(const std::string&)> poruka;

  void novi();
  void promjeni();
  void stavke();
  void brisi();
  void kopija();
  void trazi();
  void pisi();
  void vrh();
  void dno();
  void poredak(int korporkpo);

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  // The offer of the current row; 0 when the list is empty.
  uint32_t tekuca() const;
  void idi_na(uint32_t recno);
  // Reads the rows and the totals again, staying on `recno` (0: the current).
  void reload(uint32_t recno = 0);

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void failed(const platform::status& st);
  void lines_of(const platform::result<otvorena_ponuda>& o);

  app::workspace& ws_;
  iznosi_ponuda iznosi_;
  std::optional<statusi_eracuna> statusi_;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QComboBox* order_ = nullptr;
};

}  // namespace invoices::ui
