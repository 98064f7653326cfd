// What the register windows share: the grids' texts of sums, the last
// search terms and placing a window on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace registers::ui {

// A count and an amount as the register grids show their sums: zero as
// blank.
QString count_text(int64_t n);
QString amount_text(const platform::decimal& d);

// The search terms `trazi01` and `trazi02` that every register's search
// dialog opens with: the last ones searched, trimmed and in capitals, for
// as long as the program runs.
struct pojmovi {
  std::string trazi01;
  std::string trazi02;
};

// The closing row of a dialog (app/ui/dialog.h).
using app::ui::add_ok_row;

// Puts `w` against the right edge of its screen (so that it leaves the
// caller's fields on the left visible), or at the top, centred.
void to_right_edge(QWidget* w);
void to_top_centre(QWidget* w);

}  // namespace registers::ui
