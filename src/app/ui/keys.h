// Function keys of a window: each list window binds its own actions (F3
// search, F5 new, F7 delete, F9 open or edit, F11 print, F12 postings of
// the record, the same action as its button) while it is the active window.
#pragma once

#include <QKeySequence>

#include <functional>
#include <vector>

class QWidget;

namespace app::ui {

struct key_action {
  QKeySequence key;
  std::function<void()> run;
};

// Binds the keys to `window`; they act only while it is the active window,
// and an action's own dialogs do not see them.
void bind_keys(QWidget* window, const std::vector<key_action>& keys);

}  // namespace app::ui
