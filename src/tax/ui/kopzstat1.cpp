/*
 * Builds the print dialog on the shared list-printing base, whose callback captures its own copy
 * of the report and the workspace by reference.
 */
#include "tax/ui/kopzstat1.h"

#include "tax/ispis_opz.h"

namespace tax::ui {

kopzstat1::kopzstat1(app::workspace& ws, const izvjesce_opz& o, app::startup_ui& messages,
                     app::opener& viewer, QWidget* parent)
    : app::ui::ispis_liste(
          ws, ws.settings.korpr_kopzstat1, [&ws, o] { return ispis_opz(ws, o); }, messages, viewer,
          parent) {
  setWindowTitle("OPZ-STAT-1");
  setObjectName("kopzstat1");
}

}  // namespace tax::ui
