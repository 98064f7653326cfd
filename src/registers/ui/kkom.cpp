/*
 * Builds the print dialog of the partners on controls bound to the workspace settings, and writes
 * the list from those same settings when "Dalje" is clicked.
 */
#include "registers/ui/kkom.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "registers/kom_ispis.h"

namespace registers::ui {

kkom::kkom(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "ispis", false) {
  add_rules();
  add_viewers(ws_.settings.korpr_kkom);
  samo_ = app::ui::option_group(this, body(), "",
                                {"svi", "samo koji imaju saldo", "samo koji imaju promet"},
                                ws_.settings.korkomsamo, 3);
  QPushButton* go = add_print_and_x("Dalje");
  connect(go, &QPushButton::clicked, this, [this] { (void)dalje(); });
}

bool kkom::dalje() {
  // The options are built anew from the workspace on each click, so a second print from the open
  // dialog follows the choices changed in between.
  return hand_over(registers::kom::ispis(ws_, registers::kom::opcije_ispisa(ws_)));
}

}  // namespace registers::ui
