// The list of a register search's hits, captioned "izbor": "OK" or a
// double click chooses the row, "X" or Esc closes it choosing nothing.
#pragma once

#include <string>
#include <vector>

#include "app/ui/dialog.h"

class QListWidget;

namespace registers::ui {

class trazi2 : public app::ui::dialog {
  Q_OBJECT

 public:
  // `redovi` are the texts of the hits; `i` (1-based) the row to start on.
  trazi2(const std::vector<std::string>& redovi, int i = 1, QWidget* parent = nullptr);

  // The chosen row, 1-based; 0 when none is current.
  int i() const;
  QListWidget* lista() const { return list_; }

  void ok();

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace registers::ui
