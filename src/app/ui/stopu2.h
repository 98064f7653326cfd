// The question before a range of outgoing invoices is deleted by book
// number.
#pragma once

#include <string>

#include <QColor>
#include <QWidget>

#include "app/confirm.h"

namespace app::ui {

// Titled "?": the label "BRIŠI", the numbers "od:" and "do:" starting at 0,
// and "Da" and "X" (Esc, and Enter). The typed numbers come back whatever
// closed the window; the caller reads them only after "Da".
stopu2_odgovor stopu2(QWidget* parent, const std::string& pot = pot_ne,
                      const QColor& background = {});

}  // namespace app::ui
