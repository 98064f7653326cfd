#include "app/ui/activation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace app::ui {

namespace {

class activation_keeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Hide && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      // A modal window hands on the activation it has, or the one nobody
      // has; one closed behind another window, or a popup menu, takes
      // nothing from anyone.
      const QWidget* active = QApplication::activeWindow();
      if (w->isWindow() && w->windowModality() != Qt::NonModal && w->windowType() != Qt::Popup &&
          (active == w || !active)) {
        QWidget* opener = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        if (opener && opener->isVisible()) opener->activateWindow();
      }
    }
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

void return_activation(QApplication& app) { app.installEventFilter(new activation_keeper(&app)); }

}  // namespace app::ui
