// What the main menu prepares before it opens a report window: the report
// period and the unit, position and account selections the report starts
// from.
#pragma once

#include "app/windows.h"
#include "app/workspace.h"

namespace reports {

// "bilanca": the postings without an account are marked deleted, the
// period becomes the first and last posting date, and the units selection
// (`iis`) is built.
void pripremi_bilanca(app::workspace& ws, app::preparing& p);
// "bilancapoz": the unit and position selections (`iis`, `iis1`), then the
// period as for "bilanca".
void pripremi_bilancapoz(app::workspace& ws, app::preparing& p);
// "obv": the first and last date of the postings on the liability accounts
// 23 to 26; of all postings with an account when there are none.
void pripremi_obv(app::workspace& ws, app::preparing& p);
// "ras": the unit and position selections, every row ticked; the statement
// period (`datodp`, `datdop`) from the first to the last posting, the
// postings without an account marked deleted, the working period staying
// as it was.
void pripremi_ras(app::workspace& ws, app::preparing& p);
// "sprras" and "prras": the statement period from the first to the last
// posting with an account.
void pripremi_prras(app::workspace& ws, app::preparing& p);

}  // namespace reports
