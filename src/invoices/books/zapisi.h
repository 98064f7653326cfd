// The trace lines of the invoice windows: with the setting `korzapisi` on
// (no window sets it; it comes only from the settings file), each step of
// the invoice windows and of the book adds a line to the day's error log
// (the date as eight digits with ".007", in the program folder) beside the
// error lines, for the diagnosis of a fault a user reports.
#pragma once

#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// With `korzapisi` on appends the time (hours, minutes, seconds), ".", the
// breadcrumb `ws.procedura`, "." and the invoice window's working gross
// amount `svotaufa`; with it off does nothing. The error log's own failure
// when it cannot be written.
platform::status zapisi(const app::workspace& ws, const platform::decimal& svotaufa);

}  // namespace invoices
