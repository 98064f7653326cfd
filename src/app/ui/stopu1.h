// The question whether a payment replaces or adds to what an invoice shows
// as paid.
#pragma once

#include <string>

#include <QColor>
#include <QWidget>

#include "app/confirm.h"

namespace app::ui {

// Titled "?": the question `stop` and the buttons "Zamijeni", "Nadodaj" and
// "X"; returns the caption pressed, "X" for Esc and Enter.
std::string stopu1(QWidget* parent, const std::string& stop, const std::string& pot = pot_zamijeni,
                   const QColor& background = {});

}  // namespace app::ui
