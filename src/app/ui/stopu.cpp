/*
 * Asks through ask_or_x, with "Da" as the one answer beside "X".
 */
#include "app/ui/stopu.h"

#include "app/ui/pitanje.h"

namespace app::ui {

std::string stopu(QWidget* parent, const std::string& stop, const std::string& pot,
                  const QColor& background) {
  return ask_or_x(parent, stop, pot, background, {pot_da});
}

}  // namespace app::ui
