/*
 * Offers rule and viewer choices and prints the list of batches through the base dialog's
 * hand_over.
 */
#include "payments/ui/kvrk.h"

#include <QPushButton>

#include "payments/vrk_ispis.h"

namespace payments::ui {

kvrk::kvrk(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "ispis", false) {
  add_rules();
  add_viewers(ws_.settings.korpr_kvrk);
  QPushButton* button = add_print_and_x("Dalje");
  connect(button, &QPushButton::clicked, this, [this] { (void)ispis(); });
}

bool kvrk::ispis() {
  // The setting is rounded to a whole number; if that has no integer value, 2 is used.
  auto v = ws_.settings.korcrte.rounded(0).to_int64();
  return hand_over(ispis_serija(ws_, v ? static_cast<int>(*v) : 2));
}

}  // namespace payments::ui
