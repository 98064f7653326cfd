// The lines window "izlazni račun" of one outgoing invoice: the grid of its
// lines (the two VAT columns for a VAT payer only), completing the line
// that becomes current, the line arithmetic on a changed amount, the total
// with its warning when it differs from the invoice amount, the names of
// the line's accounts, unit and position; "briši", "umetni red", "vrh",
// "dno", "piši", the invoice's note and texts, the exemption note, the
// debt tick, and the line templates. F5 inserts, F7 deletes, F11 prints;
// "X" and Esc close, and closing removes every line with a zero total.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/books/fakture.h"
#include "invoices/books/kir.h"
#include "invoices/einvoice/slanje.h"
#include "platform/decimal.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app::ui {
class entry_grid;
class record_grid_model;
}  // namespace app::ui

namespace invoices::ui {

// The invoice the window shows, as its opener leaves it.
struct radni_racun {
  std::string codekir, imedok, skom, napomena, natemelju, nacinpl, napopdv;
  platform::decimal svotaifa;
  platform::date datumifa;
  zigovi_racuna zigovi;
};

// The working values of invoice `k`; the book window adds the amount to
// the title (`s_iznosom`) in the currency of business year `korgodina`:
// "izlazni račun 43 (363,00 €)".
radni_racun radni_racun_od(const invoices::kir& k, bool s_iznosom, std::string_view korgodina = {});

// The name the last line left in the lines window, kept for the run.
std::string& zapamceni_naziv();

class fakture : public app::ui::dialog {
  Q_OBJECT

 public:
  fakture(app::workspace& ws, radni_racun r, QWidget* parent = nullptr);
  ~fakture() override;

  // Dialogs the tests answer: the question before a delete, the file names
  // of the two template dialogs (none: cancelled).
  std::function<std::string(const std::string&)> pitaj;
  std::function<std::optional<std::string>(const std::string& predlozeno)> ime_za_spremanje;
  std::function<std::optional<std::string>()> ime_za_ucitavanje;
  // The folder dialog of "snimi datoteku e-računa" (none: cancelled).
  std::function<std::optional<std::string>(const std::string& pocetak)> mapa_eracuna;

  app::ui::entry_grid* grid() const { return grid_; }
  QLabel* total_label() const { return total_; }
  QLabel* warning() const { return warning_; }
  QLabel* name_label(int i) const { return names_[i]; }
  const radni_racun& racun() const { return r_; }
  std::vector<uint32_t> rows() const;

  void umetni(bool gumb);
  void brisi(bool gumb);
  void vrh();
  void dno();
  void pisi();
  // The print window of the invoice (F11, and "piši" after its steps).
  void printaj();
  void spremi_predlozak();
  void ucitaj_predlozak();
  // "pošalji e-račun" and "snimi datoteku e-računa": the invoice shown.
  void eracun(nacin_slanja nacin);

  // Closing removes the invoice's lines with a zero total.
  void done(int r) override;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void reload(uint32_t current);
  // Shows the invoice's lines again; none after an error (shown).
  std::optional<std::vector<linija_fakture>> show_rows();
  void moved(int row, int column);
  platform::status edit(uint32_t recno, int column, const QString& text);
  void show_total(const platform::decimal& sum);
  void failed(const platform::status& st);
  void texts_left();
  int column_of(const char* field) const;

  app::workspace& ws_;
  radni_racun r_;
  bool pdv_;
  std::vector<std::string> fields_;
  app::ui::record_grid_model* model_ = nullptr;
  app::ui::entry_grid* grid_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* warning_ = nullptr;
  QLabel* names_[5] = {};
  QLineEdit* napomena_ = nullptr;
  QLineEdit* natemelju_ = nullptr;
  QLineEdit* nacinpl_ = nullptr;
  QComboBox* napopdv_ = nullptr;
  QCheckBox* dug_ = nullptr;
  int napopdv_noted_ = -1;
  bool closing_ = false;
};

}  // namespace invoices::ui
