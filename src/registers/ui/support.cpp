/*
 * Formats sums for the grids and places windows within the available area of their screen.
 */
#include "registers/ui/support.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "app/texts.h"
#include "app/ui/dialog.h"
#include "app/ui/qt_text.h"

namespace registers::ui {

using app::ui::q;
using platform::error_kind;

QString count_text(int64_t n) { return n == 0 ? QString() : q(std::to_string(n)); }

QString amount_text(const platform::decimal& d) {
  return d.is_zero() ? QString() : q(app::zarez(d));
}

namespace {

QRect screen_of(QWidget* w) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1280, 1024);
}

}  // namespace

void to_right_edge(QWidget* w) {
  const QRect r = screen_of(w);
  w->adjustSize();
  // QRect::right() is left + width - 1, hence the + 1: on an area from 0 to 1279 a frame 300 wide
  // goes to x = 980. A third of the spare height stays above the window.
  w->move(r.right() - w->frameGeometry().width() + 1, r.top() + (r.height() - w->height()) / 3);
}

void to_top_centre(QWidget* w) {
  const QRect r = screen_of(w);
  w->move(r.left() + (r.width() - w->frameGeometry().width()) / 2, r.top());
}

}  // namespace registers::ui
