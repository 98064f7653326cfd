// The picker of a contract or purchase order for an invoice, captioned
// "izbor", at the right edge of the screen: the rows' texts in the caller's
// order, the row of the invoice's present link selected (none when no row
// holds it). "OK" or a double click answers the key of the selected row;
// "OK" with no row selected, "X" and Esc close without an answer. With no
// row selected, the first arrow key selects the row the cursor is on (the
// first row when the list has just been entered).
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/ugovori.h"
#include "ledger/ui/trazi2tem.h"

namespace invoices::ui {

class trazi2ugo : public ledger::ui::trazi2tem {
  Q_OBJECT

 public:
  // `odabran` is the row of the present link, 1 the first; 0 for none.
  trazi2ugo(app::workspace& ws, std::vector<red_veze> artrazi, int odabran,
            QWidget* parent = nullptr);

  // The key chosen (`prenos2`): empty unless "OK" or a double click chose a
  // selected row.
  std::string prenos2() const;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::vector<red_veze> rows_;
};

}  // namespace invoices::ui
