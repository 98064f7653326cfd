/*
 * Offers rule and viewer choices bound to the settings, and on its button passes the result of
 * writing the payer list to the base dialog's hand_over, whose answer ispis() returns.
 */
#include "payments/ui/kplat.h"

#include <QPushButton>

#include "payments/plati.h"

namespace payments::ui {

kplat::kplat(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "ispis", false) {
  add_rules();
  add_viewers(ws_.settings.korpr_kplat);
  QPushButton* button = add_print_and_x(QString::fromUtf8("ispiši"));
  connect(button, &QPushButton::clicked, this, [this] { (void)ispis(); });
}

bool kplat::ispis() { return hand_over(ispis_platitelja(ws_)); }

}  // namespace payments::ui
