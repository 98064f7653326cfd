// What the print windows of the trial balances share besides the controls
// bound to the settings (app/ui/bound_controls.h): texts for Qt, the level
// captions, the class ticks and the window's place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QString>

#include "app/ui/bound_controls.h"
#include "app/ui/dialog.h"
#include "app/ui/qt_text.h"

class QGroupBox;
class QWidget;

namespace reports::ui {

// The print windows' bound controls, by their names here.
using app::ui::date_box;
using app::ui::option_group;
using app::ui::rule_captions;
using app::ui::set_background;
using app::ui::tick;
using app::ui::viewer_captions;

using app::ui::q;

using app::ui::centre_on_screen;

// The captions "from" to "to" of an option group of levels.
std::vector<QString> numbers(int from, int to);

// The group "KLASE:" with a tick for each class 0 to 9, tick N bound to
// `*klasa[N]`; each setting must outlive the group.
QGroupBox* class_ticks(QWidget* parent, const std::array<bool*, 10>& klasa);

}  // namespace reports::ui
