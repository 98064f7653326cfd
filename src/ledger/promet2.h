// The plain posting grid as logic: a given set of postings shown in an
// editable grid without the posting grid window's entry aids. It serves:
//
// - a voucher of a firm that keeps no partners (`korbezkomi`), for which it
//   is the only posting window: the user adds lines here too, and the
//   voucher's lock makes it read-only;
// - the postings of an incoming or an outgoing invoice (all those that link
//   its number in its book) and of a budget position, which the user may
//   correct. There each posting is read-only while its own voucher is
//   locked.
//
// A row is completed when the cursor lands on it (voucher code, line
// number, line code, and the last date, document and note typed), each
// column has its rule when a typed value is accepted, the labels show the
// totals of the shown postings and the running balance by `rb1`, and every
// write goes through the posting mirror. Closing the grid opened for an
// incoming invoice works the invoice's open balance out again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "ledger/grid.h"
#include "ledger/imena_registara.h"
#include "ledger/otvori.h"
#include "ledger/promet.h"
#include "platform/status.h"

namespace ledger {

// Which postings the grid shows.
struct skup_promet2 {
  enum class izvor { temeljnica, ulazni_racun, izlazni_racun, pozicija, popis };
  izvor vrsta = izvor::temeljnica;
  std::string codedok;           // temeljnica: the voucher's code
  int64_t broj = 0;              // invoices: the number in the book
  int64_t knjiga = 1;            // and the book (1 to 4)
  uint32_t racun = 0;            // the invoice's record (`kur` or `kir`)
  std::string pozicija;          // pozicija
  std::vector<uint32_t> stavke;  // popis: the postings a review or register chose
};

// The working values of the open grid.
struct stanje_promet2 {
  skup_promet2 skup;
  std::string imedok;   // the heading
  std::string codedok;  // a voucher's code for its rows that lack one
  bool lokot = false;   // the voucher's lock (a voucher's postings)
  int64_t brojtem = 0;  // for the log lines
  std::string imetem;
  // What rows lacking them get: the last date, document and note typed.
  platform::date datumold;
  std::string nazivold, napomenaold;
  // The picker's list number of the cell last entered (`john`): 0 none.
  int john = 0;
};

// The grid of an opened voucher (otvori.h).
stanje_promet2 promet2_temeljnice(const otvorena_temeljnica& o);
// The grid of the incoming invoice `recno` of `kur` ("ulazni račun 17"):
// the postings that link its number, in its book (book 1: `vrstakur` below
// 2). The outgoing invoice of `kir` alike ("izlazni račun 17").
platform::result<stanje_promet2> promet2_ulaznog(const app::workspace& ws, uint32_t recno);
platform::result<stanje_promet2> promet2_izlaznog(const app::workspace& ws, uint32_t recno);
// The grid of a budget position; the heading stays as the caller had it.
stanje_promet2 promet2_pozicije(const std::string& pozicija, const std::string& imedok);
// The grid of the postings a caller chose (`promet11`: a review of the
// postings, a partner's postings) under the heading `imedok`.
stanje_promet2 promet2_popisa(std::vector<uint32_t> stavke, const std::string& imedok);

// The shown postings in the order of `kortagpromet` (poredak.h):
// a voucher's through its line order (its missing order keys numbered
// unless it is locked), the others by the same keys, equal keys in record
// order.
platform::result<std::vector<uint32_t>> redovi_promet2(app::workspace& ws, const stanje_promet2& s);

// Whether posting `p` is read-only here: the voucher's lock for a voucher,
// the lock of the posting's own voucher otherwise.
bool zakljucan_promet2(const app::workspace& ws, const stanje_promet2& s, const promet& p);

// The columns, left to right: those of the posting grid.
using stupac2 = stupac;
inline constexpr int broj_stupaca2 = broj_stupaca;
struct opis_stupca2 {
  stupac2 stupac;
  const char* naslov;
  bool uredljiv;
  int john;  // the picker's list number entering it sets; -1 leaves it
};
const std::array<opis_stupca2, broj_stupaca2>& stupci_promet2();

// The text of a cell: the partner column shows the register's name, the
// invoice numbers show 0, the book is blank when 0, amounts "1.234,56".
std::string celija_promet2(imena_registara& imena, const promet& p, stupac2 c);

// What the labels around the grid show for the current posting.
struct prikaz_promet2 {
  zbroj ukupno;             // of the shown postings
  platform::decimal saldo;  // debit minus credit of those whose rb1 is not above its own
  std::string temeljnica;   // its voucher as `kojitem` words it
  std::string ime_pozicije, ime_racuna, ime_jedinice;
};

// The cursor lands on posting `recno` in column `c` (`novi_red`: it came
// from another row): completes the posting unless it is read-only, sets the
// picker's list number, takes the date of the account column into
// `datumold`, logs "PROMET2.Grid" for a new row, and gives the labels.
platform::result<prikaz_promet2> na_celiju_promet2(app::workspace& ws, stanje_promet2& s,
                                                   const std::vector<uint32_t>& redovi,
                                                   uint32_t recno, stupac2 c, bool novi_red);

// "dno": the cursor went to the last row `p`; its date, document and note,
// where it has them, are what the rows that lack them get next.
void dno_promet2(stanje_promet2& s, const promet& p);

// What a typed value brings about.
struct odziv_promet2 {
  struct poruka {
    enum class ikona { informacija, upozorenje, stop };
    ikona vrsta = ikona::informacija;
    std::string tekst, naslov;
    bool nestaje = false;  // closes by itself after 1.5 seconds
  };
  std::vector<poruka> poruke;
  bool natrag = false;  // the cursor goes back into the cell (the value stays)
  // A code the register lacks: the window opens `novikpl` / `novioje`.
  bool novi_racun = false, nova_jedinica = false;
  std::string sifra;
};

// A value typed into column `c` of posting `recno` is accepted. `da_ne`
// asks "Želite li zamijeniti račun ..." (Yes / No, No preselected); the
// answer No keeps the old account. invalid_input for text the column
// cannot take; locked (the lock message) for a read-only posting.
platform::result<odziv_promet2> upis_promet2(app::workspace& ws, stanje_promet2& s, uint32_t recno,
                                             stupac2 c, std::string_view tekst,
                                             const std::function<bool(const std::string&)>& da_ne);

// After `novikpl` for the account `racun` typed into posting `recno`: the
// account is written when the chart now holds it (true); otherwise the
// posting keeps the account it had (false).
platform::result<bool> upis_novog_racuna_promet2(app::workspace& ws, stanje_promet2& s,
                                                 uint32_t recno, std::string_view racun);

// Closing ("X", Esc, the close box) of a voucher's grid, where its postings
// are entered: when they hold lines that would leave the books (an amount
// without a date or an account, an account the chart lacks; grid.h) the
// question says how many, and only "Da" closes. The postings of an invoice
// or a position close without a question. True when the window may close.
platform::result<bool> izlaz_promet2(const app::workspace& ws, const stanje_promet2& s,
                                     const std::vector<uint32_t>& redovi, app::confirmer& potvrda);

// A new line at the end of the voucher: the voucher code, the last date,
// document and note typed, the next order key and line number, a new line
// code; mirrored. Only for a voucher's postings ("Novu stavku upišite u
// temeljnicu." otherwise) and not for a locked one. Returns its record.
platform::result<uint32_t> nova_stavka_promet2(app::workspace& ws, const stanje_promet2& s);

// Closing: for an incoming invoice its open balance `aldo` and the date of
// its last payment `plado` from the shown postings (debits on supplier
// accounts 21 to 28 that link its number in its book, the one rule of
// data/placa_racun.h); 0 and no date for an invoice marked paid or an
// advance, or numbered 0. Written to the local book only, as every
// balance worked out from the postings: in network mode the shared book
// keeps what the users typed. Nothing for the other sets.
platform::status zatvori_promet2(app::workspace& ws, const stanje_promet2& s);

}  // namespace ledger
