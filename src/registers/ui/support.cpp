#include "registers/ui/support.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "app/texts.h"
#include "app/ui/dialog.h"

namespace registers::ui {

using platform::error_kind;

QString count_text(int64_t n) { return n == 0 ? QString() : q(std::to_string(n)); }

QString amount_text(const platform::decimal& d) {
  return d.is_zero() ? QString() : q(app::zarez(d));
}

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

void refuse_new(QDialog* dialog, app::workspace& ws, app::startup_ui& ui,
                const platform::status& st, const std::string& title) {
  if (st.kind() == error_kind::invalid_input && st.message().empty()) return;
  if (st.kind() == error_kind::duplicate_key) return ui.info(st.message(), title);
  show_failure(ws, ui, st, title);
  if (st.kind() != error_kind::invalid_input) dialog->reject();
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

}  // namespace registers::ui
