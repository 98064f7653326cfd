// The posting grid's hidden "HUB": the batch chosen in the picker
// "izbor" (trazi2vrk.h) and its orders' payments posted into the open
// voucher (payments/trazihub.h); the grid then goes to the last line
// written.
#pragma once

#include <QWidget>

#include "app/workspace.h"
#include "ledger/ui/register3.h"

namespace payments::ui {

void trazihub(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k);

}  // namespace payments::ui
