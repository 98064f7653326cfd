// The search of the outgoing book, captioned "upišite što želite pronaći",
// and the choice among its hits, captioned "izbor": the dialogs both books
// share (trazikur.h, trazi2kur.h), over the outgoing invoices of the book
// shown.
#pragma once

#include "invoices/ui/trazi2kur.h"
#include "invoices/ui/trazikur.h"

namespace invoices::ui {

using trazikir = trazikur;
using trazi2kir = trazi2kur;

}  // namespace invoices::ui
