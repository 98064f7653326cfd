// The entry of an incoming invoice, as a state machine over the entry
// windows' field events: a field gets the focus, a field is left with the
// text typed in it, the picker (F8, "izbor"), the mouse wheel, the window
// becomes active. The new-invoice window `novikur` and the edit window
// `editkur` drive the same machine; the few rules in which they differ
// follow its `prozor`.
//
// The machine (unos_racuna.h holds what both books' machines share) holds
// the invoice's working copy and what the rules remember between events:
// each field's value when it was entered (a handler acts only when the
// value left differs), the supplier code as it stood when
// the supplier field was last left (`skomold`: leaving it again unchanged
// loads no templates, so lines typed since stay; a supplier picked counts
// as a change), the current cost line of the name labels (`kojired_n`),
// the picker kind of the field last entered (`john`; none before a field
// has set one, so F8 does nothing) and the warning of the sum check.
//
// Leaving a field runs its rules:
//   supplier       the code looked up ("novi komitent" for one the register
//                  lacks; the supplier is emptied when it stores nothing),
//                  the register's name, and the partner's templates when
//                  the code changed (every line's codes and rates and the
//                  note, empty values included; the amounts stay);
//   `model`, `pnb` the same check, the name only when empty, no templates;
//   dates          "godina nije " and the working year (the date stays);
//   line codes     the account, unit or position looked up; one the
//                  register lacks opens its new-record dialog: line 1's
//                  debit account and every unit and position are emptied
//                  when the dialog stores nothing, a unit stored takes the
//                  code the dialog stored it under, and the unit and
//                  position pick lists are rebuilt after an addition;
//   amounts        the line derived from its net or gross, the VAT split,
//                  the invoice amount into line 1, the currency rate or
//                  amount (iznosi.h), and the sum check last.
// Entering the net amount of lines 2 to 12 while it is 0 proposes the
// remainder of the invoice amount. No rule holds the focus: a value the
// field cannot take is told and the field keeps its previous value.
//
// The machine knows nothing of windows: the window turns focus changes,
// keys and clicks into events, opens the dialogs the machine asks for
// through its `okolina`, and shows the working copy, the labels and the
// warning after each event. Tests replay event sequences.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "invoices/entry/polja_kur.h"
#include "invoices/entry/unos.h"
#include "invoices/entry/unos_racuna.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// --- Events ------------------------------------------------------------------

// The window became active: at opening, and when a picker or dialog it
// opened has closed.
struct aktivacija {};
// The window lost the activation to another window.
struct deaktivacija {};
// A field got the focus.
struct ulaz {
  polje p;
};
// A field lost the focus with `tekst` typed in it.
struct izlaz {
  polje p;
  std::string tekst;
};
// The text of the field in focus, taken without its leaving rules (before
// the picker or the wheel acts on the working copy).
struct upis {
  polje p;
  std::string tekst;
};
// The picker of the field that last set a kind: F8, or the button "izbor"
// (`gumb`), after which the focus goes back to the field it served.
struct izbor {
  bool gumb = false;
};
// The mouse wheel over the book number or a date: `koraci` notches, away
// from the user positive.
struct kotacic {
  polje p;
  int koraci = 1;
};

using dogadjaj_kur = std::variant<aktivacija, deaktivacija, ulaz, izlaz, upis, izbor, kotacic>;

// --- Answers -----------------------------------------------------------------

using odziv_unosa = odziv<polje>;

// --- The machine -------------------------------------------------------------

class unos_kur : public unos_racuna<kur> {
 public:
  // `m` is the working copy the window opens with (spremi_kur.h for a new
  // invoice, the stored record for an edit); its supplier counts as
  // already loaded.
  unos_kur(app::workspace& ws, prozor p, kur m, okolina o);

  // Runs one event. A failure of the tables comes back as the status (the
  // window reports it); the machine stays usable.
  platform::result<odziv_unosa> korak(const dogadjaj_kur& d);
  // The events one by one, as the forms of both books run them.
  platform::status aktivacija();
  void deaktivacija();
  platform::result<odziv_unosa> ulaz(const polje& p);
  platform::result<odziv_unosa> izlaz(const polje& p, const std::string& tekst);
  platform::result<odziv_unosa> upis(const polje& p, const std::string& tekst);
  platform::result<odziv_unosa> izbor(bool gumb);
  void kotacic(const polje& p, int koraci);

  // The book the invoice is in for the rules: the book shown for a new
  // invoice, the book chosen in the edit window.
  int64_t knjiga_racuna() const;
  // The edit window's book buttons.
  void postavi_knjigu(int64_t vrstakur) { m_.vrstakur = vrstakur; }
  // The edit window's page "faktura" becoming active: every line's gross
  // is its net plus its VAT again.
  void bruto_iz_neta();

  int kojired_n() const { return kojired_n_; }
  // The names the four labels show; nothing before the first refresh (the
  // labels then show their captions).
  const std::optional<imena_linije>& oznake() const { return oznake_; }
  const upozorenje& upozorenje_kontiranja() const { return upozorenje_; }
  const std::string& skomold() const { return skomold_; }

 private:
  platform::status enter(const polje& p, odziv_unosa& o);
  platform::status leave(const polje& p, const std::string& tekst, odziv_unosa& o);
  platform::status pick(const invoices::izbor& i, odziv_unosa& o);
  void activate();

  platform::status leave_supplier();
  platform::status check_supplier(bool name_always);
  platform::status leave_account(const polje& p);
  platform::status leave_amount(const polje& p, const platform::decimal& before);
  void labels(int line);
  void sum_check();
  // The breadcrumb "NOVIKUR.skom.valid." and, when asked, the trace line.
  using unos_racuna::step;
  void step(const polje& p, const char* event, bool trace);
  void step(const char* what, bool trace);

  std::string skomold_;
  bool picked_supplier_ = false;
  int kojired_n_ = 1;
  std::optional<imena_linije> oznake_;
  upozorenje upozorenje_;
};

}  // namespace invoices
