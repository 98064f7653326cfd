// What the entry windows of both invoice books share on screen: F10
// confirms the window as its "OK" does (`ef10_n` of the new-invoice window,
// `ef10_e` of the edit window); the windows open against the right edge of
// the screen; focus that comes and goes with the window itself is no
// entering or leaving of a field; the characters a number, amount or date
// box takes; what a step of the entry machine answered, shown; and what a
// save said, told.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <Qt>
#include <QWidget>

#include "app/startup.h"
#include "app/ui/failure.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "invoices/entry/polja_kur.h"
#include "invoices/entry/unos_kur.h"
#include "platform/status.h"

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace invoices::ui {

// Binds F10 of `window` to `ok`: the focus goes to "OK" (so that the field
// being typed in is left and its value taken) and "OK" is pressed.
void ef10(QWidget* window, QPushButton* ok);

// The registers' new-record dialogs and the universal picker, opened over
// `window` for an entry machine of either book; the code their box held
// when they closed goes back to the machine. "novi račun" tells through
// `*messages` (the window's messages as they stand when it opens).
// The partner picker ends its rows as `komizboroibiban` says when it opens.
invoices::unos_kur::okolina okolina_unosa(QWidget* window, app::workspace& ws,
                                          app::startup_ui* const* messages,
                                          const int& komizboroibiban);

// The edit windows' book buttons: "knjiga:" and "1" to "4" put at the
// start of `row`, each choosing its book through `izaberi`.
std::array<QPushButton*, 4> dodaj_knjige(QWidget* window, QHBoxLayout* row,
                                         std::function<void(int64_t)> izaberi);
// The button of book `knjiga` (1 to 4); none for another.
QPushButton* gumb_knjige(const std::array<QPushButton*, 4>& buttons, int64_t knjiga);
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

// The box of a field of the form: a line edit taking at most `duljina`
// characters (0: any) of those its kind `o` allows, right-aligned unless a
// text or a date; or, for a note, a text area at most `visina` high that
// Tab leaves.
QLineEdit* okvir_polja(QWidget* parent, int duljina, invoices::oblik o);
QPlainTextEdit* okvir_napomene(QWidget* parent, int visina);
// What a field's box holds (a line edit's or a note's text), UTF-8.
std::string tekst_okvira(const QObject* box);

// The partner picker's option "naziv+oib" / "naziv+iban" of an entry
// window, added to `row`: one of the two, bound to `komizboroibiban` (2
// the IBAN, else the OIB). Returns the two buttons, the OIB's first.
std::pair<QRadioButton*, QRadioButton*> odabir_oib_iban(QWidget* window, QBoxLayout* row,
                                                        int& komizboroibiban);

// A form's field boxes, in the order they were made, and the lookups both
// ways.
template <class Polje>
using okviri_polja = std::vector<std::pair<Polje, QWidget*>>;
template <class Polje>
QWidget* okvir(const okviri_polja<Polje>& okviri, const Polje& p) {
  for (const auto& [f, w] : okviri)
    if (f == p) return w;
  return nullptr;
}
template <class Polje>
const Polje* polje_okvira(const okviri_polja<Polje>& okviri, const QObject* o) {
  for (const auto& [f, w] : okviri)
    if (w == o) return &f;
  return nullptr;
}

// Shows on `form` what a step of its book's entry machine answered: its
// failure; else its messages in order and, when it names a field, the
// working copy (`show_values`) and the focus on that field's box
// (`widget_of`). A disabled box is not entered, and one that has the focus
// already keeps it: it is left later, as the user leaves it.
template <class Polje, class Pokazi, class Okvir>
void pokazi_odziv(app::workspace& ws, app::startup_ui& messages, QWidget* form,
                  const platform::result<invoices::odziv<Polje>>& out, Pokazi show_values,
                  Okvir widget_of) {
  if (!out) {
    app::ui::show_failure(ws, messages, out.error());
    return;
  }
  for (const auto& m : out->poruke) {
    if (m.stop)
      messages.stop(m.tekst, m.naslov);
    else
      messages.info(m.tekst, m.naslov);
  }
  if (out->fokus) {
    show_values();
    if (QWidget* w = widget_of(*out->fokus); w && w->isEnabled() && w != form->focusWidget())
      w->setFocus(Qt::OtherFocusReason);
  }
}

// Tells what a save said: its failure, its messages, and what the shared
// book `alias` of network mode could not take yet. Whether the window
// closes.
bool javi_ishod(app::workspace& ws, app::startup_ui& messages,
                const platform::result<invoices::ishod_spremanja>& out, const char* alias);

}  // namespace invoices::ui
