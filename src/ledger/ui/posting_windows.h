// The posting windows an opened voucher is shown in, by name.
//
// Opening a voucher (otvori.h) prepares the open-voucher state and names
// its window: "promet", the posting grid, or "promet2", the plain grid of a
// firm without partners. The posting windows are declared by those names
// with an opener that takes that state, so the voucher list hands them the
// voucher it has just opened instead of leaving it in a global. A window
// opens modally over `parent` and returns when it closes; it shows a
// locked voucher (`lokot`) read-only.
#pragma once

#include <string_view>

#include "app/windows.h"
#include "app/workspace.h"
#include "ledger/otvori.h"

class QWidget;

namespace ledger::ui {

using posting_window = void(QWidget* parent, app::workspace& ws, const otvorena_temeljnica& o);

// The posting window `name` ("promet", "promet2").
inline app::window_name<posting_window> posting_window_name(std::string_view name) {
  return {name};
}

}  // namespace ledger::ui
