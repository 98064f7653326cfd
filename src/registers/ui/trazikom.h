// The search dialog of the partners (`trazikom`), units (`trazioje`) and
// budget positions (`trazipoz`): the registers' search dialog over what
// the opener searches, with "OK" doing with the hits what the opener gives.
#pragma once

#include <string>
#include <vector>

#include "app/startup.h"
#include "app/workspace.h"
#include "registers/search.h"
#include "registers/ui/search_dialog.h"
#include "registers/ui/support.h"

namespace registers::ui {

class trazikom : public search_dialog {
  Q_OBJECT

 public:
  // `nema_title` titles the message of a search without hits. `x_button`:
  // the dialog has "X" (also Esc) and no close box. The references must
  // outlive the dialog.
  trazikom(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages, trazi_fn trazi,
           hits_fn on_hits, std::string nema_title = {}, bool x_button = true,
           QWidget* parent = nullptr);

  const std::vector<registers::search_hit>& pogoci() const { return hits(); }
};

}  // namespace registers::ui
