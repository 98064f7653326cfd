// The windows of the invoice books.
#pragma once

#include "app/windows.h"

namespace invoices::ui {

// Declares the main menu's "kur" and "kir", the books of incoming and
// outgoing invoices (each prepared with the recompute of every invoice's
// balance), the posting window's "URA" and "IRA" ("ktraziufa1",
// "ktraziifa1"), the one payment posting recorded on an invoice
// ("trazi2ufa", "trazi2ifa") and the vouchers built from the books.
void declare_windows(app::window_registry& windows);

}  // namespace invoices::ui
