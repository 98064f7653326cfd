// The search by a number or a date, captioned "upišite što želite
// pronaći": of the vouchers (the hits among all vouchers), and of the
// invoice books, which give it a search of their own. The dialog shows the
// last search again (the voucher list and both invoice books share it) and
// stays open after "Nema pronađenih." for another try; it closes when the
// search found something.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/trazi.h"

class QLineEdit;

namespace ledger::ui {

class trazitem : public app::ui::dialog {
  Q_OBJECT

 public:
  // `zadnja` is the last search (`trazi03`, `trazi04`), shown and then
  // replaced by what "OK" searches. All must outlive the dialog.
  trazitem(app::workspace& ws, pretraga& zadnja, app::startup_ui& ui, QWidget* parent = nullptr);
  // Another search: `trazi` searches for the terms and keeps its hits,
  // returning how many it found.
  using trazilica = std::function<platform::result<size_t>(const pretraga&)>;
  trazitem(app::workspace& ws, pretraga& zadnja, app::startup_ui& ui, trazilica trazi,
           QWidget* parent = nullptr);

  // The hits of the search that closed the dialog, ordered by number.
  const std::vector<pogodak>& pogoci() const { return pogoci_; }

  QLineEdit* broj() const { return broj_; }
  QLineEdit* datum() const { return datum_; }

  // "OK": the search (`trazi1` for the vouchers).
  void ok();
  // The title of the box "Nema pronađenih."; "knjiženje" unless set.
  void set_naslov_poruke(std::string naslov) { naslov_poruke_ = std::move(naslov); }

 private:
  app::workspace& ws_;
  pretraga& zadnja_;
  app::startup_ui& ui_;
  trazilica trazi_;
  std::string naslov_poruke_ = "knjiženje";
  std::vector<pogodak> pogoci_;
  QLineEdit* broj_;
  QLineEdit* datum_;
};

}  // namespace ledger::ui
