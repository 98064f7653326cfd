#include "registers/ui/support.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include "app/ui/pitanje.h"

namespace registers::ui {

using platform::error_kind;

void show_failure(app::workspace& ws, app::startup_ui& ui, const platform::status& st,
                  const std::string& title) {
  if (st.ok()) return;
  switch (st.kind()) {
    case error_kind::invalid_input:
    case error_kind::duplicate_key:
    case error_kind::not_found:
    case error_kind::locked:
      if (!st.message().empty()) ui.stop(st.message(), title);
      return;
    default:
      ui.error(ws.report(st));
  }
}

void show_all(app::startup_ui& ui, const std::vector<std::string>& poruke) {
  for (const auto& m : poruke) ui.stop(m, "");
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
  w->move(r.right() - w->frameGeometry().width() + 1, r.top() + (r.height() - w->height()) / 3);
}

void to_top_centre(QWidget* w) {
  const QRect r = screen_of(w);
  w->move(r.left() + (r.width() - w->frameGeometry().width()) / 2, r.top());
}

void set_background(QWidget* w, const platform::decimal& boja) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, app::ui::colour(boja));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace registers::ui
