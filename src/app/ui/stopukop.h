// The number of copies of the payment forms and the position of the first
// form on the sheet.
#pragma once

#include <QColor>
#include <QWidget>

#include "app/confirm.h"

namespace app::ui {

// Untitled: "upišite broj kopija:" starting at `kop`, "pozicija prvog
// ispisa:" with the options "1", "2" and "3" starting at `virpoz`, and
// "OK", which Esc and Enter press too. What was typed comes back in any
// case; a number of copies below 1 is the caller's to raise.
stopukop_odgovor stopukop(QWidget* parent, int kop, int virpoz, const QColor& background = {});

}  // namespace app::ui
