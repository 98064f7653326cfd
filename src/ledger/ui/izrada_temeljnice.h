// The runs that build a voucher of a generating kind (from the invoice
// books, from the cash box), by where the kind dialog hands over.
//
// The voucher list knows only the hand-over (novi.h); each run registers
// here from its own part of the program. A run gets the working values of
// the new voucher, shows its own dialogs modally over `parent` and gives
// back the header it wrote, which the list then opens; nothing when it
// wrote none.
#pragma once

#include <functional>
#include <optional>

#include "app/startup.h"
#include "app/workspace.h"
#include "ledger/novi.h"

class QWidget;

namespace ledger::ui {

using izrada_temeljnice = std::function<std::optional<ledger::tem>(
    QWidget* parent, app::workspace& ws, nova_temeljnica& m, app::startup_ui& ui)>;

// Registers the run of `kamo`; an empty run takes it out again.
void register_izrada(predaja kamo, izrada_temeljnice run);
// The run of `kamo`; nullptr when it is not part of the program.
const izrada_temeljnice* find_izrada(predaja kamo);

}  // namespace ledger::ui
