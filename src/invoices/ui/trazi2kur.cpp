/*
 * Turns a book search's hits into row texts for the shared choice dialog, then colours the window
 * and, on showing, moves it to the right edge.
 */
#include "invoices/ui/trazi2kur.h"

#include "app/ui/bound_controls.h"
#include "invoices/ui/trazikur.h"
#include "invoices/entry/ui/unos.h"

namespace invoices::ui {

trazi2kur::trazi2kur(app::workspace& ws, const std::vector<pogodak_knjige>& artrazi, int iin,
                     QWidget* parent)
    : ledger::ui::trazi2tem(ledger::ui::tekstovi(artrazi), iin, parent) {
  app::ui::set_background(this, ws.boje.boja1);
}

void trazi2kur::showEvent(QShowEvent* e) {
  ledger::ui::trazi2tem::showEvent(e);
  uz_desni_rub(this);
}

}  // namespace invoices::ui
