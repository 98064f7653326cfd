// What the two entry windows of an incoming invoice share on screen: F10
// confirms the window as its "OK" does (`ef10_n` of the new-invoice window,
// `ef10_e` of the edit window).
#pragma once

class QPushButton;
class QWidget;

namespace invoices::ui {

// Binds F10 of `window` to `ok`: the focus goes to "OK" (so that the field
// being typed in is left and its value taken) and "OK" is pressed.
void ef10(QWidget* window, QPushButton* ok);

}  // namespace invoices::ui
