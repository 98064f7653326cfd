// What the page "alati" of the settings window and the tools window `alati`
// do alike: read the year and the amount typed, open the postings window
// over a review, open the stick copies, run the cash-box check. Both
// windows call these so that the two stay one behaviour.
#pragma once

#include <optional>
#include <string>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "settings/alati.h"
#include "settings/ui/difo_dialogs.h"

class QLineEdit;
class QWidget;

namespace settings::ui {

// The year typed (four digits); a message and nothing otherwise.
std::optional<int> upisana_godina(const QLineEdit* box, difo_dialogs& d);
// The amount typed ("1.234,50", "12,5", "12.5"; empty is 0) up to
// 9.999.999,99; a message and nothing otherwise.
std::optional<platform::decimal> upisani_iznos(const QLineEdit* box, difo_dialogs& d);

// Opens `promet11` modally over the review's postings (a message when the
// review failed or no postings window is part of the program).
void otvori_pregled(QWidget* parent, app::workspace& ws, difo_dialogs& d,
                    platform::result<pregled_prometa> p);

// The stick windows `kstick` ("NA") or `kstick1` ("SA"), modally.
void otvori_stick(QWidget* parent, app::workspace& ws, bool natrag, app::confirmer* c);

// The cash-box check: progress in the parent's caption, "Provjera
// završena.", then "greske.html" through the report opener (the desktop's
// program: the check has no viewer setting of its own).
void provjera_blagajne(QWidget* parent, app::workspace& ws, difo_dialogs& d, app::opener* o);

}  // namespace settings::ui
