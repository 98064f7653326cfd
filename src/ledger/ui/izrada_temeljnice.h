// The runs that build a voucher of a generating kind (from the invoice
// books, from the cash box), by where the kind dialog hands over.
//
// The voucher list knows only the hand-over (novi.h); each run is declared
// by the part of the program it belongs to, under the name of its
// hand-over. A run gets the working values of the new voucher, shows its
// own dialogs modally over `parent` and gives back the header it wrote,
// which the list then opens; nothing when it wrote none.
#pragma once

#include <optional>

#include "app/startup.h"
#include "app/windows.h"
#include "app/workspace.h"
#include "ledger/novi.h"

class QWidget;

namespace ledger::ui {

using izrada_temeljnice = std::optional<ledger::tem>(QWidget* parent, app::workspace& ws,
                                                     nova_temeljnica& m, app::startup_ui& ui);

// The run of `kamo`, named after its hand-over; an empty name, which no run
// has, for the header dialog's.
inline app::window_name<izrada_temeljnice> izrada_name(predaja kamo) {
  switch (kamo) {
    case predaja::noviizbl:
      return {"noviizbl"};
    case predaja::noviizbl1:
      return {"noviizbl1"};
    case predaja::noviizkir:
      return {"noviizkir"};
    case predaja::noviizkur:
      return {"noviizkur"};
    case predaja::novitem:
      break;
  }
  return {""};
}

}  // namespace ledger::ui
