// The SEPA buttons of the payment-orders window, "datoteka" and "snimanje
// na CD": the file of the view's marked orders (payments/sepa.h), then the
// copy into a folder the user picks or the CD-burning program, with the
// messages of each step. The window then goes to the first order of its
// view.
#pragma once

#include <QString>

#include <functional>

#include "app/startup.h"
#include "payments/sepa.h"
#include "platform/process.h"

class QWidget;

namespace payments::ui {

// Asks for the folder the file is copied into; empty when cancelled.
using izbor_mape = std::function<QString(QWidget* parent)>;

// The system's folder chooser, captioned "odaberite mapu za datoteku".
QString izaberi_mapu(QWidget* parent);

// "datoteka": writes the file; a message that stays says why not
// (`poruke`), else the folder is asked for and the copy's messages pass.
void datoteka(QWidget* parent, app::workspace& ws, app::startup_ui& poruke, const sepa_pogled& p,
              const izbor_mape& mapa = izaberi_mapu);

// "snimanje na CD": writes the file with the firm as debtor and hands it
// to the CD-burning program of the settings; "nema datoteke " passes by,
// a missing or failing program is told in a message that stays.
void snimanje_na_cd(QWidget* parent, app::workspace& ws, app::startup_ui& poruke,
                    platform::programs& programi, const sepa_pogled& p);

}  // namespace payments::ui
