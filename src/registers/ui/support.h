// What the register windows share: texts between the logic and Qt, the
// grids' texts of sums, the last search terms, placing a window on the
// screen and showing what a step has to say.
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

inline QString q(const std::string& s) { return QString::fromStdString(s); }
inline std::string s(const QString& t) { return t.toStdString(); }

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

// A failed step. A refusal of what was typed or asked (invalid input, a
// duplicate, a record gone, a lock held elsewhere) is told with the stop
// icon and `title`; any other failure goes through the error handler, which
// logs it and gives the message to show. A refusal without a text shows
// nothing.
void show_failure(app::workspace& ws, app::startup_ui& ui, const platform::status& st,
                  const std::string& title = "");

// A refusal of a new-record dialog's "OK": an empty code is no error (the
// dialog waits for one); a code in use is told with `title` and the dialog
// stays; another refusal of what was typed is shown and the dialog stays
// to mend it; a failure of the table is shown and closes the dialog.
void refuse_new(QDialog* dialog, app::workspace& ws, app::startup_ui& ui,
                const platform::status& st, const std::string& title);

// Each of `poruke` with the stop icon and an empty title.
void show_all(app::startup_ui& ui, const std::vector<std::string>& poruke);

// The closing row of a dialog (app/ui/dialog.h).
using app::ui::add_ok_row;

// Puts `w` against the right edge of its screen (so that it leaves the
// caller's fields on the left visible), or at the top, centred.
void to_right_edge(QWidget* w);
void to_top_centre(QWidget* w);

}  // namespace registers::ui
