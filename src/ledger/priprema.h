// What the main menu prepares before it opens a window of the journal: the
// pick lists of the voucher list, and the period and the selections the
// journal and the card prints start from.
#pragma once

#include "app/windows.h"
#include "app/workspace.h"

namespace ledger {

// "tem": the partners, units and accounts lists.
void pripremi_tem(app::workspace& ws, app::preparing& p);
// "dnevnik": the postings without an account are marked deleted and the
// period becomes the first and last posting date.
void pripremi_dnevnik(app::workspace& ws, app::preparing& p);
// "kontokarticecl": the period of the postings with an account.
void pripremi_kontokarticecl(app::workspace& ws, app::preparing& p);
// "karticedobavljaca": the partner cards' own period (`korkomidatod`,
// `korkomidatdo`) becomes that of the postings with an account, the
// working period staying as it was; no single partner is chosen.
void pripremi_karticedobavljaca(app::workspace& ws, app::preparing& p);
// "kontokartice": the unit, position and account selections (`jedinice`,
// which the window's declaration keeps, `iis1`, `iis`) and the period of
// the postings with an account.
void pripremi_kontokartice(app::workspace& ws, app::preparing& p, app::selection& jedinice);

}  // namespace ledger
