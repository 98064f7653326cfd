/*
 * Builds the print dialog of the units from bound settings and writes the list with the chosen
 * table rules.
 */
#include "registers/ui/koje.h"

#include <QPushButton>

#include "registers/oje_ispis.h"

namespace registers::ui {

koje::koje(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent) {
  add_rules();
  add_viewers(ws_.settings.korpr_koje);
  QPushButton* button = add_print(QString::fromUtf8("piši"));
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
}

bool koje::pisi() {
  // A setting without a whole-number value prints with rules 2; a stored 1 is passed on as 1.
  auto v = ws_.settings.korcrte.rounded(0).to_int64();
  return hand_over(registers::oje::ispis(ws_, v ? static_cast<int>(*v) : 2));
}

}  // namespace registers::ui
