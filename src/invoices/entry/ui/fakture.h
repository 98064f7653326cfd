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

#include "app/workspace.h"
#include "invoices/books/fakture.h"
#include "invoices/books/kir.h"
#include "invoices/einvoice/slanje.h"
#include "invoices/entry/ui/prozor_stavaka.h"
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

class fakture : public prozor_stavaka {
  Q_OBJECT

 public:
  fakture(app::workspace& ws, radni_racun r, QWidget* parent = nullptr);
  ~fakture() override;

  // The folder dialog of "snimi datoteku e-računa" (none: cancelled).
  std::function<std::optional<std::string>(const std::string& pocetak)> mapa_eracuna;

  QLabel* warning() const { return warning_; }
  QLabel* name_label(int i) const { return names_[i]; }
  const radni_racun& racun() const { return r_; }

  void umetni(bool gumb);
  void brisi(bool gumb);
  void pisi();
  // The print window of the invoice (F11, and "piši" after its steps).
  void printaj();
  // "pošalji e-račun" and "snimi datoteku e-računa": the invoice shown.
  void eracun(nacin_slanja nacin);

  // Closing removes the invoice's lines with a zero total.
  void done(int r) override;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void moved(int row, int column) override;
  platform::status edit(uint32_t recno, int column, const QString& text) override;
  std::string kupac_predloska() const override { return r_.skom; }
  void texts_left();

  radni_racun r_;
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
