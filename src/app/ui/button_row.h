// The rows of buttons under a window's grid or at the foot of a dialog: a
// button that runs a step without taking Enter, the row of a list whose
// rows are ticked to be written, the "OK"/"X" row of a small dialog, and
// finding a row's button by its caption.
#pragma once

#include <functional>
#include <vector>

#include <QString>

class QBoxLayout;
class QDialog;
class QGridLayout;
class QPushButton;
class QWidget;

namespace app::ui {

// The row of "OK" (the default button) and "X" (closes without a choice)
// at the foot of `into`; gives "OK" for its caller to connect.
QPushButton* ok_x(QDialog* dialog, QBoxLayout* into);

// A button of a window's row that runs `run` and does not take Enter: added
// to `row` (and to `buttons`).
QPushButton* add_button(QWidget* parent, QBoxLayout* row, const QString& caption,
                        std::function<void()> run);
QPushButton* add_button(QWidget* parent, QBoxLayout* row, std::vector<QPushButton*>& buttons,
                        const QString& caption, std::function<void()> run);
// The same in rows of `columns` buttons: the next cell of `grid` in reading
// order, `buttons` holding those already there.
QPushButton* add_button(QWidget* parent, QGridLayout* grid, int columns,
                        std::vector<QPushButton*>& buttons, const QString& caption,
                        std::function<void()> run);

// The row under a list whose rows are ticked to be written: "označi sve",
// `odznaci` (the caption that unticks them all), "ispis", then apart
// "upiši" and "X" (`dialog`'s reject), each into `buttons`. Returns the row
// and, in `upisi_gumb`, "upiši".
QBoxLayout* red_oznacivanja(QDialog* dialog, std::vector<QPushButton*>& buttons,
                            const QString& odznaci, std::function<void(bool)> oznaci,
                            std::function<void()> ispis, std::function<void()> upisi,
                            QPushButton*& upisi_gumb);

// The button of `buttons` that reads `caption`, or none.
QPushButton* button_of(const std::vector<QPushButton*>& buttons, const QString& caption);

}  // namespace app::ui
