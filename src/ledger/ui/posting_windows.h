// The posting windows an opened voucher is shown in, by name.
//
// Opening a voucher (otvori.h) prepares the open-voucher state and names
// its window: "promet", the posting grid, or "promet2", the plain grid of a
// firm without partners. The posting windows register here with an opener
// that takes that state, so the voucher list hands them the voucher it has
// just opened instead of leaving it in a global. A window opens modally
// over `parent` and returns when it closes; it shows a locked voucher
// (`lokot`) read-only.
#pragma once

#include <functional>
#include <string>

#include "app/workspace.h"
#include "ledger/otvori.h"

class QWidget;

namespace ledger::ui {

using posting_window =
    std::function<void(QWidget* parent, app::workspace& ws, const otvorena_temeljnica& o)>;

// Registers the window `name`; an empty opener takes it out again.
void register_posting_window(const std::string& name, posting_window open);
// The opener of `name`; nullptr when no such window is part of the program.
const posting_window* find_posting_window(const std::string& name);

}  // namespace ledger::ui
