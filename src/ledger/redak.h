// The entry of a voucher's postings in the posting grid, as a state machine
// over the grid's events: a cursor move to a cell, the value of a cell
// accepted, a move down past the last line, the picker, the new-record
// panel and the buttons that change lines.
//
// The machine holds what the grid shows (the voucher's lines in the chosen
// order, the current line and column, the labels) and everything the rules
// remember between events: the previous line (the last line left that had
// an account), the cell's value on entry, the row before the move. Each
// event runs the rules in a fixed order:
//
//   leaving a cell     the account's minimum length (which refuses the move
//                      and puts the cursor back), its default unit and
//                      position, a partner on an account that takes none,
//                      a code the register lacks (the new-record panel);
//   before the move    the line left becomes the previous line when it has
//                      an account;
//   after the move     completion of the line arrived on (voucher code,
//                      line code, order numbers), repetition of the chosen
//                      fields from the previous line, the automatic
//                      counter-postings when the move went down, the labels,
//                      one activity-log line per line reached;
//   entering a cell    its value on entry and the picker's list number.
//
// A refused account is not kept on the line: one shorter than the minimum
// level is refused as it is typed (the cell keeps what it had), and one the
// chart lacks goes back to what the line had when the new-record panel is
// left with "X".
//
// A locked voucher passes through no writing step; its cells take no value.
// Every write goes through the posting mirror with the messages of its kind;
// what the mirror has to say comes back with the event's answer.
//
// The machine knows nothing of windows: the window turns key presses and
// clicks into events and shows the answer, and tests replay event sequences.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "ledger/grid.h"
#include "ledger/grid_registri.h"
#include "ledger/lookup.h"
#include "ledger/otvori.h"
#include "ledger/poredak.h"
#include "platform/status.h"

namespace ledger {

// --- Events ------------------------------------------------------------------

// The window opens: the first line (or the line named by `old_codepro`).
struct otvaranje {};
// The window opens another window: the current line is remembered as the
// line to come back to (`old_codepro`, `old_erbe`).
struct zapamti_redak {};
// The window is active again after a window it opened: back to the line it
// stood on (`old_codepro`, else the order number `old_erbe` - 1, then + 1,
// else the first line), the voucher's lines read again.
struct aktivacija {};
// The cursor goes to a cell: row `red` (0 is the first line in the grid's
// order) and column `kolona`.
struct na_celiju {
  int red = 0;
  stupac kolona = stupac::racun;
};
// The arrow keys: the next or the previous line, same column. Down from the
// last line adds a new line.
struct dolje {};
struct gore {};
// "vrh", "dno": the first or the last line.
struct vrh {};
struct dno {};
// The value typed into the current cell is accepted.
struct upis {
  std::string tekst;
};
// F8 / "izbor": the picker of the column in focus.
struct izbor {};
// The new-record panel: its add button with the code and name in its
// boxes, and its "X".
struct panel_upisi {
  std::string sifra, naziv;
};
struct panel_odustani {};
// The buttons that change lines.
struct umetni_redak {
  bool ispod = true;
};
struct pomakni_redak {
  int smjer = 1;  // +1 down, -1 up
};
struct brisi_redak {};
struct protustavka {};  // "promet": the bank counter line of the document
// The order list: one of the twelve orders (`kortagpromet`).
struct odabir_poretka {
  int kortagpromet = 0;
};

using dogadjaj = std::variant<otvaranje, zapamti_redak, aktivacija, na_celiju, dolje, gore, vrh,
                              dno, upis, izbor, panel_upisi, panel_odustani, umetni_redak,
                              pomakni_redak, brisi_redak, protustavka, odabir_poretka>;

// --- Answers -----------------------------------------------------------------

struct poruka {
  enum class vrsta {
    obavijest,  // information icon; stays until closed
    zaustavi,   // stop icon: the mirror's messages, until closed
  };
  vrsta kind = vrsta::obavijest;
  std::string tekst;
  std::string naslov;
};

struct odziv {
  std::vector<poruka> poruke;
  // The move was refused and the cursor stays in (or goes back to) the cell.
  bool odbijeno = false;
};

// The phases of the machine.
enum class faza {
  zatvoreno,  // before the window opened
  u_celiji,   // the cursor stands in a cell
  panel,      // the new-record panel is open; the grid works behind it
};

// The new-record panel while it is open.
struct panel_upisa {
  noviupis vrsta = noviupis::kpl;
  std::string sifra;   // the missing code, offered in the panel's box
  uint32_t recno = 0;  // the line that holds it
  // An account: what the line had before it was typed, which the panel's
  // "X" puts back (an account the chart lacks is not kept on the line).
  std::string prije;
};

// --- The machine -------------------------------------------------------------

class unos_stavki {
 public:
  // What the machine asks or opens through the window.
  struct okolina {
    // The confirmation "Da" / "X" (`stopu`, deleting a line, brisipromet.h):
    // the caption pressed. None: nothing is deleted.
    std::function<std::string(const std::string&)> stopu;
    // A question with Yes and No, No preselected (replacing an account).
    // None: the answer is No.
    std::function<bool(const std::string&)> da_ne;
    // The universal picker (lookup.h). None: nothing is picked.
    birac izbornik;
  };

  // `t` is the voucher as opened (otvori.h); `jedna` the single-voucher
  // start, which always returns to the first line.
  unos_stavki(app::workspace& ws, otvorena_temeljnica t, okolina o, bool jedna = false);

  // Runs one event. A failure of the tables comes back as the status (the
  // window reports it); the machine stays usable.
  platform::result<odziv> korak(const dogadjaj& d);

  faza stanje() const { return faza_; }
  const otvorena_temeljnica& temeljnica() const { return t_; }
  const prethodna_stavka& prethodna() const { return t_.prethodna; }
  bool jedna() const { return jedna_; }

  // The voucher's lines in the grid's order, as last read.
  const std::vector<redak>& retci() const { return retci_; }
  // The current row (-1 when the voucher has no line), its line, its column.
  int red() const;
  uint32_t recno() const { return recno_; }
  const promet* stavka() const;
  stupac kolona() const { return kolona_; }
  // The picker's list number of the column in focus (`john`).
  int john() const { return john_; }
  const prikaz& pogled() const { return prikaz_; }
  const std::optional<panel_upisa>& panel() const { return panel_; }
  // The line the window returns to after a window it opened.
  const std::string& old_codepro() const { return old_codepro_; }
  // A window it opened wrote lines: it returns to the line `codepro`.
  void vrati_na(const std::string& codepro) { old_codepro_ = codepro; }
  // The next free order number (`m.erbe`) for the pickers and imports.
  platform::result<platform::decimal> sljedeci_erbe();

 private:
  struct kretanje {
    bool napusti = true;  // run the leaving rules of the current cell
    bool pravila = true;  // the counter-postings, when the move goes down
    bool dnevnik = true;  // the log line, when another line is reached
  };

  platform::status run(const otvaranje&, odziv&);
  platform::status run(const zapamti_redak&, odziv&);
  platform::status run(const aktivacija&, odziv&);
  platform::status run(const na_celiju&, odziv&);
  platform::status run(const dolje&, odziv&);
  platform::status run(const gore&, odziv&);
  platform::status run(const vrh&, odziv&);
  platform::status run(const dno&, odziv&);
  platform::status run(const upis&, odziv&);
  platform::status run(const izbor&, odziv&);
  platform::status run(const panel_upisi&, odziv&);
  platform::status run(const panel_odustani&, odziv&);
  platform::status run(const umetni_redak&, odziv&);
  platform::status run(const pomakni_redak&, odziv&);
  platform::status run(const brisi_redak&, odziv&);
  platform::status run(const protustavka&, odziv&);
  platform::status run(const odabir_poretka&, odziv&);

  // A move of the cursor to line `recno` (0: a new line after the last)
  // and column `kolona`, through the rules as `k` says.
  platform::status move(uint32_t recno, stupac kolona, const kretanje& k, odziv& o);
  // The rules of leaving the current cell; false when the move is refused.
  platform::result<bool> leave(odziv& o);
  // A: the line left becomes the previous line; true when it had an account.
  platform::result<bool> before_move();
  platform::status complete_and_repeat();
  platform::status enter();
  platform::status place(const std::string& codepro, const platform::decimal& erbe);
  platform::result<uint32_t> new_line();
  platform::status reload();
  platform::status refresh(odziv& o);
  platform::status log_line();
  platform::result<promet> line(uint32_t recno);
  platform::status locked_refusal() const;
  void open_panel(noviupis vrsta, const std::string& sifra, uint32_t recno);
  // The panel of a missing code of kind `vrsta` on the current line goes
  // when the cell no longer holds a missing code.
  void close_panel_of(noviupis vrsta);

  app::workspace& ws_;
  otvorena_temeljnica t_;
  okolina env_;
  bool jedna_;
  faza faza_ = faza::zatvoreno;
  std::vector<redak> retci_;
  uint32_t recno_ = 0;
  stupac kolona_ = stupac::racun;
  int john_ = 0;  // the picker's list number of the column last entered; 0 none
  int oldrow_ = -1;
  std::optional<promet> ulaz_;  // the current line as it was when the cell was entered
  prikaz prikaz_;
  std::optional<panel_upisa> panel_;
  std::string old_codepro_;
  platform::decimal old_erbe_;
};

}  // namespace ledger
