// The tidy after lines were written into an open voucher from a list
// (open items, invoices paid or received, a bank statement): the voucher's
// lines with nothing on either side are stamped and deleted (a line of
// 30,00 and -30,00 changes the balance and stays), and a voucher left without lines
// gets one blank line, as the posting grid's first line of an empty voucher.
#pragma once

#include <string>

#include "app/workspace.h"
#include "platform/status.h"

namespace ledger {

// Deletes the lines of `codedok` whose debit and credit are both zero, each
// stamped with `razlog` in `stodel` (and the date, time and user) through
// the posting mirror, and in network mode the same in the shared table
// (the lines other workstations added included). Returns whether the
// voucher was left empty and got its blank line (in this copy only).
platform::result<bool> pometi_temeljnicu(app::workspace& ws, const std::string& codedok,
                                         const std::string& razlog);

}  // namespace ledger
