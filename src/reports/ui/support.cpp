#include "reports/ui/support.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace reports::ui {

platform::decimal colour_number(const QColor& c) {
  return platform::decimal(int64_t{c.red()} + 256 * int64_t{c.green()} + 65536 * int64_t{c.blue()});
}

void centre_on_screen(QWidget* w) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  QRect area = s->availableGeometry();
  QRect frame = w->frameGeometry();
  frame.moveCenter(area.center());
  w->move(frame.topLeft());
}

}  // namespace reports::ui
