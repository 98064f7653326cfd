// The question before an incoming invoice is reversed, with the reason that
// goes in front of the note of the reversing invoice.
#pragma once

#include <string>

#include <QColor>
#include <QWidget>

#include "app/confirm.h"

namespace app::ui {

// Titled "?": the question `stop`, an edit box "razlog storniranja:" that
// starts empty, and "Da" and "X" (Esc, and Enter). The typed reason comes
// back whatever closed the window; the caller reads it only after "Da".
stopustorno_odgovor stopustorno(QWidget* parent, const std::string& stop,
                                const std::string& pot = pot_ne, const QColor& background = {});

}  // namespace app::ui
