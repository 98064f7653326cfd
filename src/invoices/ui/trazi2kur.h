// The choice among several hits of a book's search, captioned "izbor": one
// row per hit, the number right-aligned and the invoice date; "OK" or a
// double click chooses the row, the close box leaves without a choice. It
// sits at the right edge of the screen in the window colour `boja1`.
#pragma once

#include <vector>

#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "ledger/ui/trazi2tem.h"

namespace invoices::ui {

class trazi2kur : public ledger::ui::trazi2tem {
  Q_OBJECT

 public:
  // `iin` is the row chosen at the start, 1 the first.
  trazi2kur(app::workspace& ws, const std::vector<pogodak_knjige>& artrazi, int iin = 1,
            QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace invoices::ui
