// The fields of a voucher header dialog (a new voucher, an opening balance,
// the voucher of an invoice run): a typed field held to its length and its
// characters, and the date field's warning of a date outside the working
// year.
#pragma once

#include <string>

#include "app/startup.h"
#include "app/workspace.h"

class QFocusEvent;
class QLineEdit;
class QWidget;

namespace app::ui {

// A field of a header dialog: `text` to start with, at most `length`
// characters, and only those `allowed` (a regular expression) when given.
QLineEdit* polje(QWidget* parent, const std::string& text, int length, const char* allowed);

// The date field of a header dialog left by the user (not by the focus
// going to another window or the dialog closing): "godina nije 2019" with
// the information icon, titled "knjiženje", when the date is of another
// year than the working one and the setting says to warn. The date stays.
void upozori_na_godinu(workspace& ws, startup_ui& ui, const QLineEdit* datum,
                       const QFocusEvent* left);

}  // namespace app::ui
