// What the voucher windows share: showing what a step has to say, their
// rows of buttons, and the texts of the parts of the program that are not
// built yet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "app/startup.h"
#include "app/workspace.h"
#include "platform/status.h"

class QBoxLayout;
class QDialog;
class QFocusEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ledger::ui {

inline QString q(const std::string& s) { return QString::fromStdString(s); }
inline std::string s(const QString& t) { return t.toStdString(); }

// A failed step. Typed input that was refused is told plainly with the stop
// icon; any other failure goes through the error handler, which logs it and
// gives the message to show.
void show_failure(app::workspace& ws, app::startup_ui& ui, const platform::status& st);

// The messages a step returns: `obavijesti` with the information icon,
// `poruke` (the network mirror's) with the stop icon, both with an empty
// title, each shown once.
void show_all(app::startup_ui& ui, const std::vector<std::string>& obavijesti,
              const std::vector<std::string>& poruke);

// The row of "OK" (the default button) and "X" (closes without a choice)
// at the foot of `into`; gives "OK" for its caller to connect.
QPushButton* ok_x(QDialog* dialog, QBoxLayout* into);

// A button of a window's row that runs `run` and does not take Enter: added
// to `row` and to `buttons`.
QPushButton* add_button(QWidget* parent, QBoxLayout* row, std::vector<QPushButton*>& buttons,
                        const QString& caption, std::function<void()> run);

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

// A field of a header dialog: `text` to start with, at most `length`
// characters, and only those `allowed` (a regular expression) when given.
QLineEdit* polje(QWidget* parent, const std::string& text, int length, const char* allowed);

// The date field of a header dialog left by the user (not by the focus
// going to another window or the dialog closing): "godina nije 2019" when
// the date is of another year than the working one and the setting says to
// warn.
void upozori_na_godinu(app::workspace& ws, app::startup_ui& ui, const QLineEdit* datum,
                       const QFocusEvent* left);

// The posting entry of an opened voucher when no posting window is part of
// the program yet.
std::string unos_stavki_kasnije(const settings::record& s);
// The two prints of the list, which come later.
std::string ispis_kasnije(const settings::record& s);

}  // namespace ledger::ui
