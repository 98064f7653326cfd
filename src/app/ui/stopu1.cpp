/*
 * Asks through ask_or_x, offering "Zamijeni" and then "Nadodaj" ahead of "X".
 */
#include "app/ui/stopu1.h"

#include "app/ui/pitanje.h"

namespace app::ui {

std::string stopu1(QWidget* parent, const std::string& stop, const std::string& pot,
                   const QColor& background) {
  return ask_or_x(parent, stop, pot, background, {pot_zamijeni, pot_nadodaj});
}

}  // namespace app::ui
