// What the print windows of the trial balances share besides the controls
// bound to the settings (app/ui/bound_controls.h): texts for Qt, colour
// numbers and the window's place.
#pragma once

#include <string>

#include <QColor>
#include <QString>

#include "app/ui/bound_controls.h"
#include "platform/decimal.h"

class QWidget;

namespace reports::ui {

// The print windows' bound controls, by their names here.
using app::ui::date_box;
using app::ui::option_group;
using app::ui::rule_captions;
using app::ui::set_background;
using app::ui::tick;
using app::ui::viewer_captions;

inline QString q(const std::string& s) { return QString::fromStdString(s); }

// A colour number as the settings keep it: red + 256 × green + 65536 × blue.
platform::decimal colour_number(const QColor& c);

// Centres `w` on its screen.
void centre_on_screen(QWidget* w);

}  // namespace reports::ui
