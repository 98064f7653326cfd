// The picker among several vouchers a search found: one row per hit, the
// number right-aligned and the date. "OK" or a double click chooses the row
// and closes; "X" and Esc close without a choice.
#pragma once

#include <vector>

#include "app/ui/dialog.h"
#include "ledger/trazi.h"

class QListWidget;

namespace ledger::ui {

class trazi2tem : public app::ui::dialog {
  Q_OBJECT

 public:
  // `i` is the row chosen at the start, 1 the first.
  trazi2tem(const std::vector<pogodak>& artrazi, int i = 1, QWidget* parent = nullptr);

  // The row chosen (1 the first); meaningful once the dialog was accepted.
  int i() const;
  QListWidget* popis() const { return list_; }

 private:
  QListWidget* list_;
};

}  // namespace ledger::ui
