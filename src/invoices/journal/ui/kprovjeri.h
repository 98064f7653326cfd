// "provjera": the check of an invoice book against the general ledger.
// The incoming book's `kprovjeri` ("provjeri") and the outgoing book's
// `kprovjeri1` ("piši", with "bez provjere jedinica" under "DATUMI") are
// one window: the period "od:", "do:", the print date "datum ispisa:", the
// table rules and the output program, all bound to the shared globals and
// settings, so what is chosen here is what the other windows see next.
//
// The window stays open after a run, so the check can be run again; its
// close box closes it. While a check runs, the book window's status line
// names the invoice examined; when the page is written it reads
// "Provjera završena." and the book window goes to its first row.
#pragma once

#include <functional>

#include "app/ui/print_dialog.h"
#include "invoices/journal/provjera.h"

class QCheckBox;
class QPushButton;

namespace app::ui {
class date_box;
}

namespace invoices::ui {

class kprovjeri : public app::ui::print_dialog {
  Q_OBJECT

 public:
  enum class knjiga_provjere { ulazna, izlazna };
  // `status` sets the book window's status line; `vrh` takes the book
  // window to its first row.
  kprovjeri(app::workspace& ws, knjiga_provjere k, app::startup_ui& messages, app::opener& viewer,
            std::function<void(const QString&)> status, std::function<void()> vrh,
            QWidget* parent = nullptr);

  // The button "provjeri" / "piši"; true when the page was written.
  bool provjeri();
  QPushButton* gumb() const { return run_; }
  // The last run's outcome, for tests.
  const ishod_provjere& ishod() const { return ishod_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  knjiga_provjere knjiga_;
  std::function<void(const QString&)> status_;
  std::function<void()> vrh_;
  app::ui::date_box* datod_ = nullptr;
  app::ui::date_box* datdo_ = nullptr;
  app::ui::date_box* datisp_ = nullptr;
  QCheckBox* bez_jedinica_ = nullptr;
  QPushButton* run_ = nullptr;
  ishod_provjere ishod_;
};

// The book window's "provjeri jedinice (zaduženje - plaćanje)": the check
// runs at once over the whole book shown and its page "greskeoj.html" opens
// in the desktop's program for it.
void provjerioj(app::workspace& ws, int64_t knjiga, int64_t poredak, app::startup_ui& messages,
                app::opener& viewer, const std::function<void(const QString&)>& status);

}  // namespace invoices::ui
