/*
 * Turns each entry into a window-owned shortcut holding its own copy of the action, so `keys` may
 * die afterwards.
 */
#include "app/ui/keys.h"

#include <QShortcut>
#include <QWidget>

namespace app::ui {

void bind_keys(QWidget* window, const std::vector<key_action>& keys) {
  for (const auto& k : keys) {
    auto* s = new QShortcut(k.key, window);
    s->setContext(Qt::WindowShortcut);
    auto run = k.run;
    QObject::connect(s, &QShortcut::activated, window, [run] {
      if (run) run();
    });
  }
}

}  // namespace app::ui
