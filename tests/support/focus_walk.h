// Walking a window by the keyboard alone: the stops Tab and Shift+Tab make,
// and the controls a person expects to reach.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

namespace focus_walk {

// The widgets the focus stops at, one press of `key` (Qt::Key_Tab or
// Qt::Key_Backtab) on the focused widget after another, starting from
// `from` and ending when the focus comes back to it, stays where it is or
// leaves the window. At most `most` stops: more means the focus goes round
// without coming back.
inline std::vector<QWidget*> walk(QWidget* from, Qt::Key key, size_t most = 400) {
  std::vector<QWidget*> stops;
  from->setFocus(Qt::OtherFocusReason);
  QWidget* window = from->window();
  const Qt::KeyboardModifiers mods = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
  QWidget* at = QApplication::focusWidget();
  while (stops.size() <= most) {
    if (!at) break;
    QTest::keyClick(at, key, mods);
    QWidget* now = QApplication::focusWidget();
    if (!now || now == at || now->window() != window) {
      stops.push_back(nullptr);  // stuck, or gone
      break;
    }
    if (now == from) break;
    stops.push_back(now);
    at = now;
  }
  return stops;
}

// Tab visits one option of a group, the chosen one.
inline bool passed_option(const QWidget* w) {
  auto* r = qobject_cast<const QRadioButton*>(w);
  if (!r || r->isChecked() || !r->autoExclusive() || !r->parentWidget()) return false;
  for (auto* other : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (other != r && other->isChecked() && other->autoExclusive()) return true;
  return false;
}

// The controls of `root` (itself included) a person can work now: shown,
// enabled and reached by Tab; of an option group its chosen option.
inline std::vector<QWidget*> workable(QWidget* root) {
  std::vector<QWidget*> out;
  QWidget* window = root->window();
  auto all = root->findChildren<QWidget*>();
  all.prepend(root);
  for (QWidget* w : all) {
    if (!w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
    if (passed_option(w)) continue;
    out.push_back(w);
  }
  return out;
}

// What a failure names a widget by: its class and its text.
inline std::string named(const QWidget* w) {
  if (!w) return "(nothing)";
  std::string out = w->metaObject()->className();
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    out += " \"" + b->text().toStdString() + "\"";
  return out;
}

inline bool has(const std::vector<QWidget*>& v, const QWidget* w) {
  return std::find(v.begin(), v.end(), w) != v.end();
}

}  // namespace focus_walk
