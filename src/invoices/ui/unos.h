// What the entry windows of both invoice books share on screen: F10
// confirms the window as its "OK" does (`ef10_n` of the new-invoice window,
// `ef10_e` of the edit window); the windows open against the right edge of
// the screen; focus that comes and goes with the window itself is no
// entering or leaving of a field; the characters a number, amount or date
// box takes; and what a save said, told.
#pragma once

#include <array>
#include <cstdint>

#include <Qt>

#include "app/startup.h"
#include "app/workspace.h"
#include "invoices/knjiga.h"
#include "invoices/polja_kur.h"
#include "invoices/unos_kur.h"
#include "platform/status.h"

class QPushButton;
class QWidget;

namespace invoices::ui {

// Binds F10 of `window` to `ok`: the focus goes to "OK" (so that the field
// being typed in is left and its value taken) and "OK" is pressed.
void ef10(QWidget* window, QPushButton* ok);

// The registers' new-record dialogs and the universal picker, opened over
// `window` for an entry machine of either book; the code their box held
// when they closed goes back to the machine. "novi račun" tells through
// `*messages` (the window's messages as they stand when it opens).
invoices::unos_kur::okolina okolina_unosa(QWidget* window, app::workspace& ws,
                                          app::startup_ui* const* messages);

// The edit windows' book buttons "1" to "4": the chosen book's orange, the
// others light grey.
void oboji_knjige(const std::array<QPushButton*, 4>& buttons, int64_t chosen);

// Moves `window` (shown) so that its right edge is the screen's: the entry
// windows and the book's search windows sit so.
void uz_desni_rub(QWidget* window);

// A focus change of the window itself (a dialog opening over it, the
// window closing), not of a field.
bool fokus_prozora(Qt::FocusReason r);

// The characters a box of the form takes (a regular expression); nullptr
// for a text.
const char* dopusteni_znakovi(invoices::oblik o);

// Tells what a save said: its failure, its messages, and what the shared
// book `alias` of network mode could not take yet. Whether the window
// closes.
bool javi_ishod(app::workspace& ws, app::startup_ui& messages,
                const platform::result<invoices::ishod_spremanja>& out, const char* alias);

}  // namespace invoices::ui
