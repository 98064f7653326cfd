// What the window "umetni iz..." of the posting grid works out before it
// hands over to an import or a takeover window.
#pragma once

#include <string>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace ledger {

struct razdoblje {
  platform::date od, do_;
};

// The period of a cash-desk takeover: from the earliest date of the
// voucher's postings (the voucher's date when none has one) to the later of
// the voucher's date and their latest date.
platform::result<razdoblje> razdoblje_blagajne(app::workspace& ws, const std::string& codedok,
                                               platform::date datumtem);

// The postings table of a sibling program named by the folder setting
// `postavka` (tidied in place): its path, or not_found "Ne mogu pronaći
// datoteku <folder>/promet.dbf." when the folder holds none.
platform::result<std::string> promet_drugog_programa(app::workspace& ws, std::string& postavka);

}  // namespace ledger
