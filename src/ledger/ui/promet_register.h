// How the posting grid window is opened: over a voucher the voucher list has
// just opened (the posting windows by name, posting_windows.h), by name
// for the single-voucher start, or directly.
#pragma once

#include "app/workspace.h"
#include "ledger/otvori.h"

class QWidget;

namespace ledger::ui {

// What "promet" opened by name does: it serves the single-voucher start
// (`ws.parametara` 2): the voucher whose code is `ws.para2` is opened here
// (`ledger::otvori`) and shown from its first line; a code of no voucher
// says "temeljnica ne postoji". Outside that start it only says that no
// voucher is open.
void otvori_po_imenu(QWidget* parent, app::workspace& ws);

// Opens the grid over `t` (as `ledger::otvori` opened it) modally and
// returns when it closes.
void otvori_promet(QWidget* parent, app::workspace& ws, const ledger::otvorena_temeljnica& t,
                   bool jedna = false);

}  // namespace ledger::ui
