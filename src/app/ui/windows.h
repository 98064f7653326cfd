// The windows the main menu opens, by name.
//
// Each domain's window library registers the windows it has; a menu button
// whose window is not registered yet is shown disabled.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace app {
class workspace;
}

namespace app::ui {

// Opens the window modally over `parent` and returns when it closes.
using window_opener = std::function<void(QWidget* parent, workspace& ws)>;

// An empty `open` takes a registered window out again.
void register_window(const std::string& name, window_opener open);
const window_opener* find_window(const std::string& name);

}  // namespace app::ui
