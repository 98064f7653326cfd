// The frame of the takeover windows that offer another program's documents
// in a list ("umetni obračun", "umetni isplatu", "umetni amortizaciju",
// "umetni rashod"): one column headed "obračun", the newest row current,
// and "umetni" (also Enter in the list and F10), which takes over the
// current row and closes the window. Esc and the close box write nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"

class QPushButton;
class QTableWidget;

namespace ledger::ui {

class popis_preuzimanja : public app::ui::dialog {
  Q_OBJECT

 public:
  // `umetni` gets the current row (-1 with an empty list).
  popis_preuzimanja(const std::string& caption, const std::vector<std::string>& rows,
                    std::function<void(int row)> umetni, QWidget* parent = nullptr);

  QTableWidget* list() const { return list_; }
  QPushButton* umetni() const { return umetni_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void run();

  std::function<void(int)> umetni_fn_;
  QTableWidget* list_ = nullptr;
  QPushButton* umetni_ = nullptr;
};

}  // namespace ledger::ui
