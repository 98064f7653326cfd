// The batch picker, captioned "izbor", with which the posting grid chooses
// the batch whose payments it posts: the batches with a date, newest first
// (payments/vrk.h, trazi2vrk_redovi), "nema upisanih" when there is none.
// "OK" or a double click answers the row's key; "X" and Esc answer
// nothing, and so does "nema upisanih".
#pragma once

#include <string>

#include "app/workspace.h"
#include "ledger/ui/trazi2tem.h"

namespace payments::ui {

class trazi2vrk : public ledger::ui::trazi2tem {
  Q_OBJECT

 public:
  // `artrazi` are the rows, the first current.
  trazi2vrk(app::pick_list artrazi, QWidget* parent = nullptr);

  // The key chosen (`prenos2`); empty unless a row was chosen.
  std::string prenos2() const;

 private:
  app::pick_list rows_;
};

// Builds the rows and lets the user choose: the key of the batch chosen,
// empty for none. An error reading the batches is shown and answers none.
std::string izaberi_seriju(QWidget* parent, app::workspace& ws);

}  // namespace payments::ui
