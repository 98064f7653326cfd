// The prints of the account cards window (`kontokarticecl`): the cards of
// every account with postings in a period and a range of units, in one of
// three layouts, all written into the program folder:
//
//   per account (`ispis`): the index "kartice.html" linking one page per
//     account, named after the account;
//   by classes (`ispisgrupa`, `korkarticegrupa`): the index
//     "karticegrupa.html" linking one page per class (the first character of
//     the account number), each with its accounts' cards and the class's
//     totals;
//   all at once (`ispissve`, `korsvekartice`, which wins): "karticesve.html"
//     with every card and the grand totals.
//
// The cards and their rows are those of kartice.h. A page named after an
// account takes the account number in its safe form (letters, digits, "-"
// and "_", every other character "_"), made unique within the print, so a
// number such as "../x" can never write outside the program folder.
#pragma once

#include <string>

#include "app/workspace.h"
#include "ledger/kartice.h"
#include "ledger/raspon_jedinica.h"
#include "platform/date.h"
#include "platform/status.h"

namespace ledger::kontokarticecl {

inline constexpr const char* ime_kartica = "kartice.html";
inline constexpr const char* ime_grupa = "karticegrupa.html";
inline constexpr const char* ime_sve = "karticesve.html";

// What the print takes from the window and the settings.
struct opcije {
  platform::date datod, datdo;        // the period, open ends already given their far dates
  std::string sojeod, sojedo;         // the unit range as typed, trimmed
  bool korkontostr = false;           // a page break after every card (classes, all)
  bool korbezdokument = false;        // no column "dokument"
  bool korbeznazivapozicije = false;  // the position without its name
  bool korbeznazivajedinice = true;   // the unit without its name
  bool korbezpoz = false;             // no column "pozicija"
  bool korbezkomi = false;            // the stored partner name (per-account layout)
  // The threads that write the cards' rows (0: by the number of postings)
  // and the rows each takes at a time; the pages are the same bytes with
  // any of them.
  size_t niti = 0;
  uint32_t redaka_dijela = 4096;
};

opcije opcije_iz(const app::workspace& ws, const raspon_jedinica& jedinice);

// The three layouts over cards worked out for `o`; each writes its files
// (a file is replaced only when complete; the pages of the per-account
// layout and its index replace theirs together, once all are on the disk,
// or none does) and returns the path of the page to open. Errors: a page that cannot be written, a read error of the
// registers or the invoice books.
platform::result<std::string> ispis(app::workspace& ws, const opcije& o, const kartice& k);
platform::result<std::string> ispisgrupa(app::workspace& ws, const opcije& o, const kartice& k);
platform::result<std::string> ispissve(app::workspace& ws, const opcije& o, const kartice& k);

// "piši": copies the period into `kordatod` and `kordatdo` as typed, trims
// the unit range `jedinice`, gives an empty start 1 January 1001 and an empty end 31
// December 9009 (the period keeps them), works the cards out (without the
// closing vouchers' postings when `kornezaklj` is on) and writes the layout
// the settings choose. Sets `korexcel` and returns the path; the window
// opens it with `korpr_kontokartice`.
platform::result<std::string> pisi(app::workspace& ws, raspon_jedinica& jedinice);

}  // namespace ledger::kontokarticecl
