// The posting grid of an open voucher as logic: its thirteen columns, how a
// cell shows a posting's field and how a typed text becomes the field's
// value, what the labels around the grid show after every move (totals,
// running balance, statement check, names), the balance question on exit,
// the totals by account and the deletion of one line.
//
// The grid window shows these values and calls these functions; it computes
// no sum and checks no rule itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "ledger/poredak.h"
#include "ledger/promet.h"
#include "platform/dbf/record.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// The columns, left to right as the grid shows them.
enum class stupac {
  racun,
  soje,
  skom,
  komitent,  // the partner's name from the register; never edited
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
inline constexpr int broj_stupaca = 13;

struct opis_stupca {
  stupac kolona;
  const char* naslov;  // the header the user reads
  const char* polje;   // the posting's field ("" for the name column)
  bool uredljiv;
  // The picker's list number `john` entering the column sets: 2 accounts,
  // 3 units, 4 partners, 5 positions, 0 none; -1 leaves it as it was.
  int john;
};

const std::array<opis_stupca, broj_stupaca>& stupci();
const opis_stupca& opis(stupac s);
inline int indeks(stupac s) { return static_cast<int>(s); }
inline stupac stupac_indeksa(int i) { return static_cast<stupac>(i); }

// An amount as the grid and the labels write it: "1.234,56".
std::string iznos(const platform::decimal& d);
// Right-aligned in 12 characters with two decimals, as the labels and the
// totals by account show amounts.
std::string iznos12(const platform::decimal& d);

// An amount as typed: "1234,56", "1.234,56" or "1234.56"; blank is zero. A
// comma is the decimal mark and points then separate thousands; without a
// comma a single point is the decimal mark. invalid_input with the message
// the user reads for anything else, for more than two decimals (nothing is
// rounded silently) and for an amount the mask "999,999,999.99" cannot hold.
platform::result<platform::decimal> iznos_iz_teksta(std::string_view tekst);

// The text a cell shows for a posting. Link numbers and the book are blank
// when 0; the name column is the partner's name from the register
// (kojikomitent, trimmed).
std::string tekst_celije(const app::workspace& ws, const promet& p, stupac s);

// Sets the field of column `s` in `r` from the typed text, trimmed for the
// codes. invalid_input (with the message to show) for a text the field
// cannot take; the name column takes nothing.
platform::status postavi_celiju(platform::dbf::record& r, stupac s, std::string_view tekst);

// What the labels around the grid show for the current line.
struct prikaz {
  zbroj ukupno;  // the voucher's debit, credit and their balance
  // The running or group balance of the chosen order (poredak.h) with its
  // caption; under an order outside 1 to 12 the labels keep what they had.
  bool ima_saldo = false;
  platform::decimal saldo;
  std::string natpis;
  // The statement check, shown with `upisizvoda`: debit and credit of the
  // lines whose account counts into the statement (`zbraja`), and credit
  // minus debit, highlighted when not zero.
  bool izvod = false;
  platform::decimal izvod_duguje, izvod_potrazuje;
  platform::decimal izvod_razlika() const { return izvod_potrazuje - izvod_duguje; }
  // Names of the current line's account, unit and position; empty for an
  // empty code or one the register lacks.
  std::string ime_racuna, ime_jedinice, ime_pozicije;
};

// The display refresh for the line `recno` of `retci` (the voucher's lines
// in the grid's order). `prije` is what the labels showed, kept where the
// order gives no balance.
platform::result<prikaz> osvjezi_prikaz(const app::workspace& ws, const std::string& codedok,
                                        const std::vector<redak>& retci, uint32_t recno,
                                        bool upisizvoda, const prikaz& prije);

// The question asked on leaving a voucher whose debits and credits differ.
inline constexpr const char* pitanje_salda =
    "Saldo temeljnice nije na nuli. Da li svejedno želite izaći?";
// Lines that would leave the books without a word: an amount without a
// date is in no period, so no trial balance, journal or period report
// counts it; an amount without an account is deleted by the next start-up
// (the voucher is then short of it); an account the chart of accounts lacks
// is in no class or family of accounts.
struct stavke_izvan_knjiga {
  int bez_datuma = 0;         // an amount and no date
  int bez_racuna = 0;         // an amount and no account
  int nepostojeci_racun = 0;  // an account not in the chart, amount or not
  bool nema() const { return bez_datuma == 0 && bez_racuna == 0 && nepostojeci_racun == 0; }
};
// Counts them among `lines` (deleted lines are not counted). With the
// chart of accounts not open, accounts are not looked up.
stavke_izvan_knjiga izvan_knjiga(const app::workspace& ws, const std::vector<promet>& lines);
// The question asked on leaving with such lines, naming how many of each:
// "Temeljnica ima 2 stavke s iznosom bez datuma ... Da li svejedno želite
// izaći?" ("Nalog" with `kortemnal` 2).
std::string pitanje_izvan_knjiga(const settings::record& s, const stavke_izvan_knjiga& n);

// Exit ("X", Esc, the close box): saves the settings, then asks through
// `potvrda` when the voucher does not balance exactly, and when it has
// lines that would leave the books (above). `zatvori` when the window may
// close: no question was needed or every one was answered "Da". A settings
// file that could not be written is told in `spremanje` and does not keep
// the window open.
struct ishod_izlaza {
  bool zatvori = false;
  platform::status spremanje;
};
platform::result<ishod_izlaza> izlaz(const app::workspace& ws, const std::string& codedok,
                                     app::confirmer& potvrda);

}  // namespace ledger
