// The search of an invoice book, captioned "upišite što želite pronaći":
// "broj:" and "datum:" with the last search of any book or of the voucher
// list, the hits among the invoices of the book shown (knjiga.h,
// trazi_u_knjizi). "Nema pronađenih." keeps it open for another try; it
// closes once something was found. It sits at the right edge of the screen
// in the window colour `boja1`.
#pragma once

#include <vector>

#include "app/startup.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "ledger/trazi.h"
#include "ledger/ui/trazitem.h"

namespace invoices::ui {

class trazikur : public ledger::ui::trazitem {
  Q_OBJECT

 public:
  // All must outlive the dialog.
  trazikur(app::workspace& ws, const opis_knjige& o, int64_t knjiga, ledger::pretraga& zadnja,
           app::startup_ui& ui, QWidget* parent = nullptr);

  // The hits of the search that closed the dialog, by number.
  const std::vector<pogodak_knjige>& pogoci() const { return hits_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::vector<pogodak_knjige> hits_;
};

}  // namespace invoices::ui
