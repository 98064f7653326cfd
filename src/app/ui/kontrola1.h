// The choice among several payment orders a search has found.
#pragma once

#include <vector>

#include <QWidget>

#include "app/confirm.h"
#include "platform/decimal.h"

namespace app::ui {

// Untitled: the rows' texts in a list, the first row current, and the
// buttons "O   K" (keeps the choice) and "I  z  l  a  z" (empties the code
// of the current row, so nothing is opened). Esc is "I  z  l  a  z".
// Returns the number (1-based) of the current row, 0 for an empty list. The
// background is green for `korboja` 1 and grey for 2.
int kontrola1(QWidget* parent, std::vector<kontrola_row>& kontrola,
              const platform::decimal& korboja);

}  // namespace app::ui
