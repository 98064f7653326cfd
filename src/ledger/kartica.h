// The card posting grids, captioned "promet": the postings of one account
// (`promet1`, opened from the chart of accounts), of one partner
// (`promet11`, from the partners window and from the settings tools'
// reviews) or of one unit (`prometoj`, from the units window), shown in an
// editable grid with their totals and a running or group balance. A card
// adds no lines; it corrects the fields of existing ones in place.
//
// The card is a state machine over the grid's events, like the voucher's
// posting grid (redak.h): the cursor entering a cell, a value typed into
// it, the buttons and boxes around the grid. The window turns keys and
// clicks into events and shows the answer; tests replay sessions.
//
// What it holds: of the lines the opener chose, what the totals and
// balances need (whether a line counts, its partner, debit and credit),
// read in one pass over the postings, with their running numbers `rb1`
// (their position in the opener's list, kept in memory only); the rows in
// the card's order, that of the table's index order for the key: the
// lines' entries in that order (key and record, as the order keeps them)
// worked out from their records and sorted, on opening in the same pass
// that reads the lines, so the table's whole order is not loaded for a
// card of a part of it; with the group balance of each; the totals of the
// lines counted, and the running balances by `rb1`. A row's whole posting is read when it is shown
// (the rows on the screen, the current one), so that a card of hundreds of thousands of lines opens
// at the cost of one pass. A row move looks these up and sums nothing; an edit brings them in step.
//
// The cell checks run when the cursor leaves a cell whose value changed
// since it was entered: a value passed through unchanged is left alone (a
// dated line of another year keeps its date, a partner on an account that
// takes none keeps it, a short account does not hold the cursor). The
// checks, in order, for
//   the account   the minimum length (the message; the cursor goes back to
//                 the cell, the value stays and the check goes on), else a
//                 number the chart lacks (`novikpl`; when the chart still
//                 lacks it afterwards the line keeps its old account), then
//                 the replacement question for a line that had an account
//                 (No: the old account comes back);
//   the partner   a partner on an account outside classes 1 and 2 with
//                 `kork2` is dropped; an empty code blanks the stored name;
//                 an exact code takes the register's name; a code that only
//                 begins a partner's code takes that partner's full code
//                 and name; otherwise `novikom` opens for the typed code;
//   the unit      an empty code blanks the stored name; a known code takes
//                 the register's name; otherwise `novioje` opens and the
//                 line keeps the code;
//   the date      with `kork1`, a date outside the working year (an empty
//                 one too) gives "godina nije " + `korgodina` and the cell
//                 takes its value at entry back;
// and then the value is written through the posting mirror, which repeats
// it on the shared line in network mode (with the stored name that goes
// with a partner or unit code, so the shared line never pairs a code with
// another's name). Amounts, invoice numbers, the position and the book are
// written as typed; a linked invoice's paid state is not worked out again
// (only a deletion does that).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "ledger/imena_registara.h"
#include "ledger/lookup.h"
#include "ledger/poredak.h"
#include "ledger/promet.h"
#include "platform/memory.h"
#include "platform/status.h"

namespace ledger::kartica {

enum class vrsta { racun, komitent, jedinica };  // promet1, promet11, prometoj

// "PROMET1", "PROMET11", "PROMETOJ": the stem of the log lines.
const char* ime(vrsta v);

// The fourteen columns, left to right.
enum class kolona {
  racun,
  soje,
  poje,  // the unit's name, never edited
  skom,
  komitent,  // the partner's name, never edited
  naziv,
  datum,
  napomena,
  ufaifa,
  ifaufa,
  duguje,
  potrazuje,
  pozicija,
  vrstakur,
};
inline constexpr int broj_kolona = 14;

struct opis_kolone {
  kolona k;
  const char* naslov;
  bool uredljiv;
  // The picker's list `john` entering the column sets (2 accounts, 3 units,
  // 4 partners, 5 positions); 0 for the columns without a picker, so that
  // "izbor" there picks nothing rather than another column's code.
  int john;
};
const std::array<opis_kolone, broj_kolona>& kolone();

// What the opener hands over.
struct otvaranje {
  vrsta v = vrsta::racun;
  std::string imedok;
  std::string racun;  // the account card's account (`m.racunot`)
  // The postings in the opener's order: their positions 1, 2, 3 ... are the
  // running numbers `rb1`.
  std::vector<uint32_t> stavke;
  // The account card's `stavke` may hold deleted postings and others not on
  // exactly `racun` (as registers::kandidati_racuna gives them): the live
  // ones on it alone are the card's lines, in the opener's order.
  bool samo_na_racunu = false;
};

// --- Events ------------------------------------------------------------------

// The window opens.
struct otvori {};
// The cursor goes to row `red` (0 is the first in the card's order), column
// `kolona`.
struct na_celiju {
  int red = 0;
  kolona stupac = kolona::racun;
};
// The text typed into the current cell is accepted.
struct upis {
  std::string tekst;
};
struct vrh {};
struct dno {};
// "izbor": the picker of the list the last column entered set.
struct izbor {};
// F7: deletes the current line after the question.
struct brisi {};
// The order box (account and partner cards): 1 to 12.
struct poredak {
  int kortagpromet = 0;
};
// The account card's partner box: the item chosen (its first ten
// characters are the partner code; blank for "svi komitenti").
struct komitent_okvira {
  std::string stavka;
};
// The account card's sort option: 1 by code, 2 by name.
struct slozi_komitente {
  int korporkkom = 1;
};
// "X" or Esc: the cell the cursor stands in is left first.
struct zatvori {};

using dogadjaj = std::variant<otvori, na_celiju, upis, vrh, dno, izbor, brisi, poredak,
                              komitent_okvira, slozi_komitente, zatvori>;

// --- Answers -----------------------------------------------------------------

struct poruka {
  enum class vrsta { obavijest, zaustavi };
  vrsta kind = vrsta::obavijest;
  std::string tekst, naslov;
};

struct odziv {
  std::vector<poruka> poruke;
  bool natrag = false;  // the cursor stays in (goes back to) the cell
  bool retci = false;   // the rows changed: the window shows them again
};

// The labels around the grid.
struct oznake {
  std::string imedok, imetem, konto, oje, pozicija;
  zbroj ukupno;
  platform::decimal saldo1;
  std::string label5;  // account card: the caption of the group balance
};

// --- The machine -------------------------------------------------------------

class stroj {
 public:
  struct okolina {
    // The replacement question (Yes / No, No preselected). None: No.
    std::function<bool(const std::string&)> da_ne;
    // Who asks the deletion's question "Zaista želite poništiti knjiženje
    // ...". None: nothing is deleted.
    std::function<app::confirmer*()> potvrda;
    // The new-record dialogs, opened for the typed code. None: nothing is
    // added.
    std::function<void(const std::string&)> novi_racun, novi_komitent, nova_jedinica;
    // The universal picker. None: nothing is picked.
    birac izbornik;
  };

  stroj(app::workspace& ws, otvaranje o, okolina e);

  // Runs one event; a failure of the tables comes back as the status and
  // the machine stays usable.
  platform::result<odziv> korak(const dogadjaj& d);

  vrsta kind() const { return o_.v; }
  // The rows in the card's order: how many, and each row's posting (read
  // when asked for, valid until the next call on the machine), record,
  // balance and its caption.
  int broj_redaka() const { return static_cast<int>(rows_.size()); }
  const promet& stavka(int red);
  uint32_t recno_u(int red) const { return rows_[static_cast<size_t>(red)]; }
  platform::decimal saldo_u(int red) const {
    return saldo_.empty() ? platform::decimal() : saldo_[static_cast<size_t>(red)];
  }
  // The records of the rows, in the card's order.
  std::vector<uint32_t> recnos() const;
  int red() const { return cur_; }
  uint32_t recno() const;
  kolona stupac() const { return col_; }
  const oznake& pogled() const { return labels_; }
  // The cell's text as the grid shows it.
  std::string tekst(int red, kolona k);
  // The account card's partner list (`ardob`) and the box's items.
  const std::vector<std::string>& stavke_okvira() const { return box_items_; }
  // The last date, document and description typed.
  platform::date datumold() const { return datumold_; }
  const std::string& nazivold() const { return nazivold_; }
  const std::string& napomenaold() const { return napomenaold_; }

 private:
  // What a line's totals and balances need.
  struct linija {
    uint32_t recno = 0;
    uint32_t skom = 0;  // the partner code: its place in partners_
    int64_t rb1 = 0;
    bool deleted = false;
    bool on_account = false;  // its account is the card's (account card)
    platform::decimal duguje, potrazuje;
  };
  // The entries of lines in an index order (key and record, as the order
  // keeps them), worked out from their records.
  struct entries {
    std::string tag;
    size_t width = 0;
    platform::large_vector<char> bytes;  // `width` bytes each
    platform::large_vector<char> in;     // whether the order holds the record
  };
  // The partner codes of the lines as stored, blanks trimmed, each once;
  // the first is the empty code.
  struct partner_codes {
    std::vector<std::string> codes{std::string()};
    std::unordered_map<std::string, uint32_t> ids{{std::string(), 0}};
    uint32_t last = 0;  // the code asked for last, which the next line often has
    uint32_t id(std::string_view code);
  };
  platform::status run(const otvori&, odziv&);
  platform::status run(const na_celiju&, odziv&);
  platform::status run(const upis&, odziv&);
  platform::status run(const vrh&, odziv&);
  platform::status run(const dno&, odziv&);
  platform::status run(const izbor&, odziv&);
  platform::status run(const brisi&, odziv&);
  platform::status run(const poredak&, odziv&);
  platform::status run(const komitent_okvira&, odziv&);
  platform::status run(const slozi_komitente&, odziv&);
  platform::status run(const zatvori&, odziv&);

  // Leaving the current cell: its checks when its value changed. False
  // when the cursor goes back into it.
  platform::result<bool> leave(odziv& o);
  platform::result<bool> leave_racun(promet& p, odziv& o);
  platform::status leave_komitent(promet& p, odziv& o);
  platform::status leave_jedinica(promet& p, odziv& o);
  void enter(int red, kolona k);
  // Row `red` becomes current: labels, and a log line when the row changed.
  platform::status arrive(int red, kolona k, odziv& o);
  // Writes the fields of `p` that differ from the stored line.
  platform::status store(const promet& p, odziv& o);
  // The cached line of `recno` replaced by what the table holds now.
  platform::status reread(uint32_t recno);
  void replace(size_t i, const linija& next, const promet& p);
  // The lines of the opener's records, read in one pass, and their entries
  // in the card's index order when it has one.
  platform::status read_lines(const std::vector<uint32_t>& given);
  // False when an amount of the record is not a number (it counts as 0).
  bool fill(linija& l, const platform::dbf::record_view& r, partner_codes& codes) const;
  // The place in lines_ of the line of `recno`; npos when the card has none.
  size_t line_of(uint32_t recno) const;
  // The rows of the selection in the card's order, their balances and the
  // totals; the current line stays.
  platform::status sort(uint32_t keep);
  // The rows of the lines `shown` (places in lines_) in the card's order
  // with their balances.
  platform::status order_rows(const std::vector<size_t>& shown);
  // The rows of `shown` in the order of the table's index `tag`, sorted
  // from the keys their records hold, with where each row's group of equal
  // keys begins and each row's line; false when that order cannot be
  // worked out so (the caller walks the table's order instead).
  platform::result<bool> rows_by_keys(const char* tag, const std::vector<size_t>& shown,
                                      std::vector<uint32_t>& group, std::vector<uint32_t>& line);
  // The rows of `shown` picked out of the table's order `tag` as it
  // walks.
  platform::status rows_by_order(const char* tag, const std::vector<size_t>& shown,
                                 std::vector<uint32_t>& group, std::vector<uint32_t>& line);
  // The totals and running sums of the counted lines; `keep` current.
  void recount(uint32_t keep);
  bool counted(const linija& l) const;
  std::vector<size_t> selection() const;
  void build_partner_list();
  void show_labels();
  platform::decimal running(int64_t rb1) const;
  int order() const;

  app::workspace& ws_;
  otvaranje o_;
  okolina env_;
  std::optional<imena_registara> imena_;
  std::optional<promet_fields> fields_;
  platform::large_vector<linija> lines_;
  // The lines' entries in the card's index order as they were read, by
  // line, until the first rows are in order.
  std::optional<entries> open_keys_;
  partner_codes partners_;
  // The first record read whose amount is not a number, and how many were
  // (0: none); the opening tells it once.
  uint32_t los_iznos_ = 0;
  size_t losih_iznosa_ = 0;
  // The lines' records and places in lines_, by record, unless the lines
  // stand in record order themselves.
  std::vector<std::pair<uint32_t, uint32_t>> by_recno_;
  bool in_record_order_ = false;
  // The rows' records, and their group or running balances in the card's
  // order (none under the opener's order, where each is zero).
  std::vector<uint32_t> rows_;
  platform::large_vector<platform::decimal> saldo_;
  // The postings of rows read to be shown, by record; bounded.
  std::unordered_map<uint32_t, promet> shown_;
  // The account as the opener named it, by which the postings it named are
  // sifted (`samo_na_racunu`).
  std::string named_account_;
  // The card's account and the partner box's code as the table stores them,
  // and the box's code among partners_.
  std::string account_bytes_, partner_bytes_;
  uint32_t partner_id_ = 0;
  int fld_racun_ = -1, fld_skom_ = -1, fld_duguje_ = -1, fld_potrazuje_ = -1;
  // Running sums by rb1: prefix_[k] the balance of the counted lines whose
  // rb1 is not above k.
  platform::large_vector<platform::decimal> prefix_;
  zbroj totals_;
  std::string partner_;  // the partner box's code (account card)
  std::vector<std::string> box_items_;
  int cur_ = -1;
  kolona col_ = kolona::racun;
  int john_ = 0;                   // the picker's list number of the column last entered; 0 none
  uint32_t oldrecno_ = 0;          // the line of the last log line
  std::optional<promet> entry_;    // the current line when the cell was entered
  std::optional<promet> pending_;  // the current line with the value typed, not yet checked
  bool dropped_ = false;           // a line left the account: it leaves the rows at the next row
  oznake labels_;
  platform::date datumold_;
  std::string nazivold_, napomenaold_;
};

// F3: the next of the `broj` rows after `od` (from the top again after the
// last) whose account begins with the text `racun` or whose document holds
// the text `naziv` (the search dialog's "račun:" and "naziv:"; a blank text
// looks for nothing), letters compared without case; -1 when none does.
// `stavka` gives a row's posting.
int trazi(int broj, const std::function<const promet&(int)>& stavka, int od, std::string_view racun,
          std::string_view naziv);

}  // namespace ledger::kartica
