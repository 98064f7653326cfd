#include "app/ui/verudidiv_.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>

#include "app/stop.h"
#include "app/ui/messages.h"

namespace app::ui {

verudidiv_::verudidiv_(workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  setWindowTitle(QString::fromUtf8("knjiženje"));
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(720, 480);
}

QString verudidiv_::caption_for(const QString& program_file) {
  QFileInfo f(program_file);
  if (!f.exists()) return QString::fromUtf8("knjiženje");
  QDateTime t = f.lastModified();
  return QString::fromUtf8("KNJIŽENJE ") + t.toString("dd.MM.yyyy") + " " + t.toString("HH:mm:ss");
}

bool verudidiv_::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) activated();
  return QWidget::event(e);
}

void verudidiv_::activated() {
  setWindowTitle(caption_for(QCoreApplication::applicationFilePath()));
}

void verudidiv_::closeEvent(QCloseEvent* e) {
  if (!closing_) {
    closing_ = true;
    message_ui ui(this);
    for (const auto& m : stop_program(ws_)) ui.error(m);
  }
  e->accept();
  QCoreApplication::quit();
}

}  // namespace app::ui
