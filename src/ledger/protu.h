// Automatic counter-postings: the lines budget accounting always wants
// beside another line, and the bank line that balances one document.
//
// - The 4-2 rule (`kor42`, table `pr42`): a debit on an expense account of
//   class 4 listed there adds a credit of the same amount on its class-2
//   account.
// - The 1-9-6 rule (`kor169`, table `pr169`): a posting on an account of
//   class 1, 6 or 9 listed in a triple adds the postings on the other two
//   accounts of the triple.
// - The bank counter line (button "promet"): a line on the bank account
//   `korracziro` that takes the opposite of a document's debits and
//   credits, one per unit and position with `korprometjedpoz`.
//
// The rules look at the line the cursor left downwards, as the previous-line
// values hold it (otvori.h, prethodna_stavka). An automatic line carries the
// source's unit, partner, document, date, description and position and, in
// `veza`, the source's line code; it is found again by its account and
// `veza`, so leaving the source again adds only what is missing.
//
// A rule never writes a line without an account: a line without one is
// removed at the next start, which would leave its counterpart alone and the
// voucher out of balance. When a table row or the settings lack an account
// the rule writes nothing and says which account is missing.
//
// Every line is written through the posting mirror.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/otvori.h"
#include "platform/status.h"

namespace ledger {

struct ishod_pravila {
  std::vector<uint32_t> dodane;         // lines added, in order
  uint32_t upisana = 0;                 // the current line, when it became an automatic line
  uint32_t kursor = 0;                  // the line the cursor ends on; 0: it stays
  std::vector<std::string> obavijesti;  // missing accounts, for the user
};

// The 4-2 rule for the source `p` (the line left), with `trenutna` the line
// the cursor moved to. After each line it writes, `p` takes that line's
// `rb`, `erbe` and account; the source line gets its own code in `veza`
// (and `p.vezaold` with it).
platform::result<ishod_pravila> pravilo42(app::workspace& ws, const std::string& codedok,
                                          prethodna_stavka& p, uint32_t trenutna);

// The 1-9-6 rule, likewise. The line the cursor moved to becomes the first
// automatic line when it is empty (no account, no amount); a line that holds
// anything is never overwritten and the first line is added instead.
platform::result<ishod_pravila> pravilo169(app::workspace& ws, const std::string& codedok,
                                           prethodna_stavka& p, uint32_t trenutna);

// Both rules as the grid runs them when the cursor has moved down: 4-2
// first, then 1-9-6, each only when its switch is on; nothing for a locked
// voucher.
platform::result<ishod_pravila> protuknjizenja(app::workspace& ws, const std::string& codedok,
                                               bool locked, prethodna_stavka& p, uint32_t trenutna);

// The bank counter line of the document of line `recno` (its `naziv` and
// date): one line on `korracziro` (or one per unit and position of the
// document's lines with `korprometjedpoz`) with debit := the document's
// credits and credit := its debits, description "promet", the account's
// name, order numbers after the voucher's highest. A locked voucher: the
// lock message (kind locked), nothing written.
platform::result<ishod_pravila> protustavka_banke(app::workspace& ws, const std::string& codedok,
                                                  bool locked, uint32_t recno);

// The message when the bank account is not set.
inline constexpr const char* nema_ziro_racuna =
    "U postavkama nije upisan konto žiro računa; protustavka nije upisana.";

}  // namespace ledger
