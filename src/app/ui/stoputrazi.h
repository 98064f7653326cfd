// The search of the payment orders by a piece of the payee's or the
// payer's name or account.
#pragma once

#include <string>

#include <QColor>
#include <QWidget>

#include "app/confirm.h"

namespace app::ui {

// Untitled: the label "upišite dio naziva ili računa:", a text box starting
// with `trazi1`, and the buttons "primatelj", "platitelj" and "X". The side
// pressed comes back as the answer; "X" and Esc leave `pot` as it was.
// Enter searches the payees. The typed text comes back whatever closed the
// window.
stoputrazi_odgovor stoputrazi(QWidget* parent, const std::string& trazi1,
                              const std::string& pot = pot_ne, const QColor& background = {});

}  // namespace app::ui
