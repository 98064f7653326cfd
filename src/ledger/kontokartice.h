// The print of the cards by positions and units (`kontokartice`): the
// cards of the ticked accounts over the ticked units and budget positions
// and a period, each card followed by its sums by position, and the grand
// total of every card, in one page "kartice.html" in the program folder.
//
// The ticks are the selections the main menu built (`iis` accounts, the
// units the window's declaration keeps, `iis1` positions) as the window
// left them, in this program's memory: nothing is marked in the postings table, so two accountants who
// print at once from one data folder each get their own selection.
#pragma once

#include <string>
#include <vector>

#include "app/selections.h"
#include "app/workspace.h"
#include "ledger/kartice.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger::kontokartice {

inline constexpr const char* ime_ispisa = "kartice.html";

struct opcije {
  platform::date datod, datdo;       // the period, open ends already given their far dates
  bool korkontostr = false;          // a page break before the third and every later card
  bool korbezdokument = false;       // no column "dokument"
  bool korbeznazivajedinice = true;  // the unit without its name
  bool korbezpoz = false;            // no column "pozicija" (the sums by position stay)
  bool korbezkomi = false;           // the stored partner name
  bool korbrojufa = false;           // the column "broj ufe"
  // The labels under "Jedinice:" and "Pozicije:": the ticked rows, when a
  // row of the list is unticked; nothing when every row is ticked.
  std::vector<std::string> jedinice, pozicije;
};

// `jedinice`: the units the menu's button built, as the window ticked them.
opcije opcije_iz(const app::workspace& ws, const app::selection& jedinice);

// The sums of a card's postings by position, in ascending order of the
// position as text (postings without one first).
struct zbroj_pozicije {
  std::string pozicija;  // UTF-8; empty for the postings without one
  platform::decimal duguje, potrazuje;
  platform::decimal saldo() const { return duguje - potrazuje; }
};
std::vector<zbroj_pozicije> po_pozicijama(const kartice& k, const kartica& c);

// Writes "kartice.html" for cards worked out for the window's ticks.
// Errors: the page cannot be written, a read error of the invoice book.
platform::result<std::string> ispis(app::workspace& ws, const opcije& o, const kartice& k);

// "piši": copies the period into `kordatod` and `kordatdo` as typed, gives
// an empty start 1 January 1001 and an empty end 31 December 9009 (the
// period keeps them), works out the cards of the ticked accounts, units
// (`jedinice`) and positions (without the closing vouchers when `kornezaklj` is on: an
// account left with no posting gets no card) and writes the page. Sets
// `korexcel` and returns the path; the window opens it with
// `korpr_kontokartice`.
platform::result<std::string> pisi(app::workspace& ws, const app::selection& jedinice);

}  // namespace ledger::kontokartice
