// Deleting accounts and bringing deleted ones back.
//
// An account that postings name cannot be deleted; only the postings are
// asked, not the invoices, partner templates or plans. Deleting marks the
// record deleted: it stays in the table, hidden everywhere except in the
// deleted-accounts view, from which it can be restored. Only the bulk
// deletion of accounts without postings stamps the record (`datdel`, and
// `stodel` "briši sve."); restoring leaves the stamps as they are.
//
// Refusals come back as statuses whose message the window shows as it is
// (invalid_input, duplicate_key, not_found); other kinds go to the error
// handler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace registers::kpl {

// The question before a single delete: "Zaista želite poništiti račun " +
// the number without the blanks that pad it + " ?".
std::string pitanje_brisanja(std::string_view racun);

// The message of a delete refused because postings name the account.
inline constexpr const char* ima_promet_poruka = "Račun nije moguće izbrisati jer ima promet.";

// `brisi`, after the user answered "Da": marks the non-deleted account
// `racun` deleted and appends the log line "KPL.BRIŠI" with its number and
// name; no deletion stamps. Refused with invalid_input and
// `ima_promet_poruka` when a non-deleted posting has exactly this number
// (in network mode the shared postings are asked too); not_found when no
// live account has the number any longer. The window asks the question only
// after `ima_promet` said no; this call asks the postings again.
platform::status brisi(app::workspace& ws, std::string_view racun);

// The question before the bulk delete.
inline constexpr const char* pitanje_brisanja_svih =
    "Zaista želite poništiti sve račune bez prometa?";

// What the bulk delete did.
struct brisanje_svih {
  std::vector<std::string> izbrisani;  // the numbers deleted, in number order
};

// `brisisve`, after "Da": every non-deleted account, in number order, whose
// trimmed number begins no non-deleted posting's account number is
// stamped (`stodel` "briši sve.", `datdel` today), logged ("KPL.BRIŠI") and
// marked deleted. A group account stays when one of its sub-accounts has
// postings, and an account with an empty number stays whenever any posting
// exists. Each account is deleted on its own: when one cannot be written,
// the ones before it stay deleted and the error names how many they were.
platform::result<brisanje_svih> brisisve(app::workspace& ws);

// One row of the deleted-accounts view.
struct izbrisani_racun {
  uint32_t recno = 0;
  std::string racun;
  std::string imerac;
  platform::date datdel;
  std::string stodel;
};

// "povratak izbrisanih": appends the log line "KPL.Povratak izbrisanih" with
// the account the chart stood on (`racun`, `imerac`), and returns the
// deleted accounts in number order (the order `otpisani`).
platform::result<std::vector<izbrisani_racun>> povratak_izbrisanih(const app::workspace& ws,
                                                                   std::string_view racun,
                                                                   std::string_view imerac);
// The deleted accounts alone, for refreshing the view.
platform::result<std::vector<izbrisani_racun>> izbrisani(const app::workspace& ws);

// "povratak" of the deleted-accounts view: removes the deleted mark of
// record `recno`, keeps its stamps, and appends the log line "KPL.Vraćen iz
// izbrisanih". Refused with duplicate_key when a live account already has
// the number (two live accounts may never share one) and with not_found
// when the record is not a deleted account.
platform::status vrati(const app::workspace& ws, uint32_t recno);

}  // namespace registers::kpl
