// Account cards: the postings of each account of the general ledger in date
// order, with a running balance that starts at zero on every card and the
// card's debit and credit totals.
//
// Two windows print them: the account cards (`kontokarticecl`), over a
// period and a range of units, and the cards by positions and units
// (`kontokartice`), over the accounts, units and positions the user ticks.
// Both come from one pass over the postings: the postings a selection takes
// are kept in a few dozen bytes each, with their texts in pools, and then
// ordered by account, date and place in the table. Nothing is written to
// any table: the ticks live in this program's memory, so two accountants
// printing at once never change each other's cards.
//
// A posting without an account is no posting of any card: it may be a line
// another workstation is still typing, and the start-up removes such lines
// with its stamp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/selections.h"
#include "app/workspace.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// The postings the cards take.
struct odabir_kartica {
  // The period, both days included; an open end is given its far date by
  // the caller (1 January 1001, 31 December 9009).
  platform::date od, do_;
  // The unit range of the account cards, unit codes as typed (blanks at
  // both ends do not count); an empty bound is open. Codes compare as text
  // padded with blanks: unit 10 lies before unit 9, and a posting without a
  // unit below every lower bound.
  std::string sojeod, sojedo;
  // The ticks of the cards by positions and units (null: no such test):
  // only the ticked accounts, units and positions; the row "***" of units
  // and positions stands for the postings without one. Each must outlive
  // the call.
  const app::selection* racuni = nullptr;
  const app::selection* jedinice = nullptr;
  const app::selection* pozicije = nullptr;
  // `kornezaklj`: the postings of the closing vouchers "klase 3-8" and
  // "zaključak" are left out ("rezultat" stays).
  bool nezakljucene = false;
  // With `nezakljucene`, an account whose postings are all on the closing
  // vouchers keeps its card, empty (the account cards); otherwise it has
  // none (the cards by positions and units).
  bool prazne_ostaju = true;
};

// One posting of a card, as UTF-8 texts without trailing blanks.
struct stavka_kartice {
  platform::date datum;
  std::string soje, skom, komitent, codedok, naziv, napomena, pozicija;
  platform::decimal duguje, potrazuje;
  int64_t ufaifa = 0, ifaufa = 0, vrstakur = 0;
  // The numbers of the unit, partner, voucher and position among the
  // distinct codes of these cards, for what a print keeps by code.
  uint32_t soje_id = 0, skom_id = 0, codedok_id = 0, pozicija_id = 0;
};

struct kartica {
  std::string racun;  // UTF-8, without trailing blanks
  uint32_t prva = 0;  // its postings: `broj` places of kartice::redoslijed() from here
  uint32_t broj = 0;
  platform::decimal duguje, potrazuje;
  platform::decimal saldo() const { return duguje - potrazuje; }
};

class kartice {
 public:
  kartice();
  ~kartice();
  kartice(kartice&&) noexcept;
  kartice& operator=(kartice&&) noexcept;

  // The cards in ascending order of the account number as text (padded
  // with blanks).
  const std::vector<kartica>& popis() const { return popis_; }
  // The postings of all cards, card after card, each card's in date order
  // (one day's in the table's order): indexes for stavka().
  const std::vector<uint32_t>& redoslijed() const { return redoslijed_; }
  void stavka(uint32_t i, stavka_kartice& out) const;
  stavka_kartice stavka(uint32_t i) const;
  // The budget position of a posting as stored (for sorting by it).
  const std::string& pozicija_kako_je(uint32_t i) const;
  // The numbers of a posting's unit, partner, voucher and position, as
  // stavka() gives them, without making its texts.
  std::array<uint32_t, 4> kodovi(uint32_t i) const;
  // A posting's debit less its credit.
  platform::decimal promet(uint32_t i) const;

  // Debit and credit of every posting of every card.
  const platform::decimal& duguje() const { return duguje_; }
  const platform::decimal& potrazuje() const { return potrazuje_; }
  // The postings without a date that every other test takes: in no period,
  // so on no card; the prints say how many they left out.
  const zbroj& bez_datuma() const { return bez_datuma_; }

 private:
  friend class izrada_kartica;
  struct spremiste;

  std::vector<kartica> popis_;
  std::vector<uint32_t> redoslijed_;
  platform::decimal duguje_, potrazuje_;
  zbroj bez_datuma_;
  std::unique_ptr<spremiste> s_;
};

// The cards of the postings `o` takes, from one pass over `promet`.
// Deleted postings and postings without an account are in none. Errors:
// the table not open or lacking a field, a read error, an amount that is
// not a number (damaged, naming the record: a card never counts it as
// zero), a unit bound the table's code page cannot hold (invalid input).
platform::result<kartice> izracunaj_kartice(app::workspace& ws, const odabir_kartica& o);

}  // namespace ledger
