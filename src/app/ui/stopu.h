// The yes-or-no question asked before anything irreversible: deleting,
// copying, reversing, overwriting a copy, leaving an unbalanced voucher.
#pragma once

#include <string>

#include <QColor>
#include <QWidget>

#include "app/confirm.h"

namespace app::ui {

// Opens the window titled "?" with the question `stop` and the buttons "Da"
// and "X", modally, and returns the caption pressed; Esc answers "X". Enter
// presses "X", so a key pressed twice deletes nothing. `pot` comes back only
// when no button closed the window. `background` is `boja1`.
std::string stopu(QWidget* parent, const std::string& stop, const std::string& pot = pot_ne,
                  const QColor& background = {});

}  // namespace app::ui
