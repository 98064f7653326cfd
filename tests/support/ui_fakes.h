// What the window tests put in place of the user and the desktop: a
// recorder of the messages a window would show in boxes, a viewer that
// records the reports instead of opening them, a way to act on a modal
// window once it is open, a closer of every modal window that opens, and
// the click on a button by its caption.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/report_output.h"
#include "app/startup.h"
#include "platform/status.h"
#include "support/recording_viewer.h"
#include "support/window_wait.h"

namespace testing_support {

// Takes the messages instead of boxes that would wait for a click.
struct message_recorder : app::startup_ui {
  std::vector<std::string> infos, stops, errors;
  std::optional<std::string> ask(const std::string&, const std::string&) override { return {}; }
  void info(const std::string& t, const std::string&) override { infos.push_back(t); }
  void stop(const std::string& t, const std::string&) override { stops.push_back(t); }
  void error(const app::shown_message& m) override { errors.push_back(m.text); }
  // Nothing was shown at all.
  bool quiet() const { return infos.empty() && stops.empty() && errors.empty(); }
  std::string all() const {
    std::string out;
    for (const auto* v : {&infos, &stops, &errors})
      for (const auto& m : *v) out += "[" + m + "] ";
    return out;
  }
};

// What becomes of a modal window that `act` leaves open.
enum class left_open {
  fails,   // the test fails, and the window is closed
  closed,  // the window is closed
};

// Runs `act` on the modal window of type T as soon as it is the active
// modal window and has the focus. A window that never opens, or never
// becomes active, fails the test instead of hanging it.
template <class T>
void when_open(std::function<void(T*)> act, left_open if_left_open = left_open::fails) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout,
                   [timer, act, if_left_open, deadline = QDeadlineTimer(window_wait_ms)] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    // Keys reach a window's shortcuts only once it is the active window,
    // which on a busy machine can come a good while after it is shown.
    const bool ready = d && d->isActiveWindow();
    if (!ready && !deadline.hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (!d) {
      ADD_FAILURE() << "no " << T::staticMetaObject.className() << " opened";
      return;
    }
    if (!ready) {
      ADD_FAILURE() << T::staticMetaObject.className() << " never became the active window";
      static_cast<QDialog*>(d)->done(QDialog::Rejected);
      return;
    }
    act(d);
    if (d->isVisible()) {
      if (if_left_open == left_open::fails)
        ADD_FAILURE() << T::staticMetaObject.className() << " stayed open";
      static_cast<QDialog*>(d)->done(QDialog::Rejected);
    }
  });
  timer->start();
}

// Clicks the visible button `caption` of `w` (the first of several).
inline void press(QWidget* w, const QString& caption) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == caption && b->isVisible()) {
      b->click();
      return;
    }
  ADD_FAILURE() << "no button " << caption.toStdString();
}

// How `modal_closer` closes what opens.
enum class closing {
  escape,   // every window and message rejected, as Esc does
  at_once,  // a message by its button, a question as with "X", a window
            // closed without asking it
};

// Closes every modal window that opens while it lives and writes down what
// it met: the class of each window, and the texts of the message boxes
// apart.
struct modal_closer {
  std::vector<std::string> windows;  // the class of each window opened
  std::vector<std::string> texts;    // the text of each message
  closing how;
  QTimer timer;
  explicit modal_closer(closing h) : how(h) {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
    timer.start();
  }
  void tick() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      texts.push_back(box->text().toStdString());
      if (how == closing::escape)
        box->reject();
      else
        box->done(QMessageBox::Ok);
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
      windows.push_back(d->metaObject()->className());
      if (how == closing::escape)
        d->reject();
      else
        d->done(QDialog::Rejected);
    }
  }
  // The messages' texts, each in brackets.
  std::string all() const {
    std::string out;
    for (const auto& t : texts) out += "[" + t + "] ";
    return out;
  }
};

}  // namespace testing_support
