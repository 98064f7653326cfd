// What the print option windows, the journal window and the plain posting
// grid share: option groups and ticks that are settings themselves (so a
// choice is kept with all settings), and showing what a step has to say.
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "app/startup.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QWidget;

namespace ledger::ui {

inline QString tekst3(const std::string& s) { return QString::fromStdString(s); }

// A group of options numbered from 1 whose choice is `setting`.
QButtonGroup* grupa_opcija(QWidget* parent, QBoxLayout* into, const QString& title,
                           const std::vector<QString>& captions, platform::decimal& setting,
                           int columns);
// A tick that is `setting`.
QCheckBox* kvacica(QWidget* parent, QBoxLayout* into, const QString& caption, bool& setting);

// The captions of the table rules (`korcrte`) and of the viewers.
std::vector<QString> natpisi_crta();
std::vector<QString> natpisi_preglednika(bool chrome);  // 4: "chrome" or "k-meleon"

// A failed step: a refusal (invalid input, a lock) with the stop icon and
// an empty title, any other failure through the error handler.
void prikazi_gresku(app::workspace& ws, app::startup_ui& ui, const platform::status& st);
// The mirror's messages, each with the stop icon and an empty title.
void prikazi_poruke(app::startup_ui& ui, const std::vector<std::string>& poruke);

}  // namespace ledger::ui
