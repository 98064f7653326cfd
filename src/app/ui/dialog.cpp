/*
 * Decides what Enter and F10 do in a dialog, fits and places the window at its first show, and
 * gives tab captions colours that can be read. The key handler asks after_enter for the next
 * field, which walks the focus chain through the small predicates above it. The confirming button
 * arrives through set_ok, which add_ok_row calls, and serves both F10 and the end of the Enter
 * path. Showing the dialog and changing its palette both lead to keep_captions_readable, which
 * writes a palette only where a colour differs.
 */
#include "app/ui/dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace app::ui {

namespace {

// isVisible() is false for a widget on a hidden tab page, and for everything inside a dialog not
// shown yet. A widget with a focus proxy is left out because setFocus on it would land on the
// proxy.
bool takes_tab(const QWidget* w) {
  return w && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
         !w->focusProxy();
}

// A push or tool button; ticks and options are fields.
bool is_button(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
         !qobject_cast<const QRadioButton*>(w);
}

// Tab visits one option of a group, the chosen one.
bool skipped_option(const QWidget* w) {
  // With options A, B (checked) and C under one parent, A and C are skipped; with none checked,
  // all three stay reachable. The parent is used unchecked, so `w` has to be a child of something,
  // as the widgets after_enter passes are.
  auto* r = qobject_cast<const QRadioButton*>(w);
  if (!r || r->isChecked() || !r->autoExclusive()) return false;
  for (auto* sibling : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (sibling != r && sibling->isChecked() && sibling->autoExclusive()) return true;
  return false;
}

// Starts at `w` itself, so the view counts as well as an editor open in one of its cells.
bool in_item_view(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(w)) return true;
  return false;
}

// Where Enter may take the focus: a field that Enter moves on from. A
// multi-line text takes Enter as a new line and a grid or a tab bar as its
// own, so Enter passes them by (Tab still reaches them).
bool enter_target(const QWidget* w) {
  return !is_button(w) && !in_item_view(w) && !qobject_cast<const QTabBar*>(w) &&
         !qobject_cast<const QPlainTextEdit*>(w) && !qobject_cast<const QTextEdit*>(w);
}

// A default button that is disabled or hidden is passed over, so Enter does not try to focus it.
QPushButton* default_button(const QDialog* d) {
  for (auto* b : d->findChildren<QPushButton*>())
    if (b->isDefault() && takes_tab(b)) return b;
  return nullptr;
}

}  // namespace

dialog::dialog(QWidget* parent, Qt::WindowFlags f) : QDialog(parent, f) {}

void dialog::set_ok(QPushButton* ok) { ok_ = ok; }

QWidget* dialog::after_enter(QWidget* from) const {
  // The widgets Tab visits, in its order, starting after the dialog.
  std::vector<QWidget*> chain;
  // The focus chain is a ring through the whole window; the walk ends when it comes back to this
  // dialog, and widgets outside it are dropped.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (!isAncestorOf(w)) continue;
    if (takes_tab(w) && !skipped_option(w)) chain.push_back(w);
  }
  // The field may be the inner box of a spin box or a combo box.
  size_t at = chain.size();
  // Climbs from the focused widget through its parents until one is in the chain. If none is, `at`
  // stays at the chain's size, the search below has nothing to look at, and the focus goes to the
  // confirming button, as after the last field.
  for (const QWidget* w = from; w && w != this && at == chain.size(); w = w->parentWidget())
    for (size_t i = 0; i < chain.size(); ++i)
      if (chain[i] == w) at = i;
  // Goes forward only, without wrapping to the first field.
  for (size_t i = at + 1; i < chain.size(); ++i)
    if (enter_target(chain[i])) return chain[i];
  if (ok_ && takes_tab(ok_)) return ok_;
  return default_button(this);
}

void dialog::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  // Enter on the numeric keypad carries KeypadModifier; masking it makes both Enter keys act
  // alike. With Ctrl, Shift or Alt held, the key goes on to QDialog.
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  // The key is used up even when there is no button to press.
  if (plain && key == Qt::Key_F10) {
    if (ok_ && ok_->isEnabled() && ok_->isVisible()) ok_->click();
    return;
  }
  if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus)) {
      // Pressed here because QDialog would click its default button, which need not be the focused
      // one. is_button has proved the type, so the static_cast holds.
      if (is_button(focus)) {
        if (focus->isEnabled()) static_cast<QAbstractButton*>(focus)->click();
        return;
      }
      // A grid's Enter is the window's own business (choose, open).
      if (!in_item_view(focus) && !enter_answers_) {
        // With nowhere to go the key is still used up; passed on to QDialog, it could press the
        // default button.
        if (QWidget* next = after_enter(focus)) next->setFocus(Qt::TabFocusReason);
        return;
      }
    }
  }
  QDialog::keyPressEvent(e);
}

void dialog::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // The call sets palettes on child widgets, not on the dialog, so it does not bring this event
  // back here.
  if (e->type() == QEvent::PaletteChange) keep_captions_readable(this);
}

void dialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Stands before the placed_ check, so tabs added while the dialog was hidden are covered at the
  // next show.
  keep_captions_readable(this);
  // The rest runs once: a dialog hidden and shown again keeps the size and place the user gave it.
  if (placed_) return;
  placed_ = true;
  for (auto* r : findChildren<QRadioButton*>()) {
    if (!r->text().trimmed().isEmpty() || !r->toolTip().isEmpty()) continue;
    // Only a group box that is the direct parent gives its title.
    auto* group = qobject_cast<QGroupBox*>(r->parentWidget());
    r->setToolTip(group && !group->title().isEmpty() ? group->title() : windowTitle());
  }
  if (isMaximized() || isFullScreen()) return;
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect free = s->availableGeometry();
  const QRect frame = frameGeometry();
  // The frame (title bar, borders) around the contents.
  const int extra_w = frame.width() - width(), extra_h = frame.height() - height();
  // resize() takes the size without the frame, so the frame's share is subtracted. With 1280 x 720
  // free, contents of 1284 x 729 and a frame adding 16 x 31, the contents become 1264 x 689.
  if (frame.width() > free.width() || frame.height() > free.height())
    resize(std::min(width(), free.width() - extra_w), std::min(height(), free.height() - extra_h));
  // Read again, since a minimum size may have stopped the resize short.
  QRect now = frameGeometry();
  QPoint at = now.topLeft();
  // QRect::right() is left + width - 1, hence the + 1: an area from 0 to 1279 and a frame 400 wide
  // allow x up to 880. The inner max keeps the upper bound from falling below the lower one when
  // the frame is still too wide; it then sits at the left edge.
  at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - now.width() + 1)));
  at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - now.height() + 1)));
  if (at != now.topLeft()) move(at);
}

QPushButton* add_ok_row(QDialog* d, QBoxLayout* into, const QString& caption, bool x) {
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(caption, d);
  // A push button inside a QDialog is auto-default from the start, which would let Enter in a
  // field press it.
  ok->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(ok);
  if (x) {
    auto* close = new QPushButton("X", d);
    close->setAutoDefault(false);
    row->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::reject);
  }
  into->addLayout(row);
  if (auto* frame = qobject_cast<dialog*>(d)) frame->set_ok(ok);
  return ok;
}

namespace {

// Undoes the sRGB curve per channel, then weighs the three. The weights add up to 1, so black
// gives 0 and white 1.
double luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  // The order of the arguments does not matter, and the added 0.05 keeps the divisor above zero:
  // white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable_on(const QColor& background) {
  // A tie goes to black. Grey 128 has a luminance near 0.216, so black gives about 5.3 against 3.9
  // for white, and black is chosen.
  return contrast_ratio(Qt::black, background) >= contrast_ratio(Qt::white, background)
             ? QColor(Qt::black)
             : QColor(Qt::white);
}

void keep_captions_readable(QWidget* root) {
  const QPalette standard = QApplication::palette();
  for (QTabBar* bar : root->findChildren<QTabBar*>()) {
    QPalette p = bar->palette();
    bool changed = false;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      for (QPalette::ColorRole r :
           {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::Light, QPalette::Midlight,
            QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        if (p.color(g, r) != standard.color(g, r)) {
          p.setColor(g, r, standard.color(g, r));
          changed = true;
        }
      }
      // Against the darker of the two colours a tab is painted with.
      const QColor back =
          luminance(p.color(g, QPalette::Window)) < luminance(p.color(g, QPalette::Button))
              ? p.color(g, QPalette::Window)
              : p.color(g, QPalette::Button);
      const QColor text = readable_on(back);
      for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        if (p.color(g, r) != text) {
          p.setColor(g, r, text);
          changed = true;
        }
    }
    if (changed) bar->setPalette(p);
  }
  // A tab's page shows on the pane the style paints in its own light
  // colour, not on the dialog's: the captions of a page with no colour of
  // its own are chosen against the standard colours too.
  for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      // A page that fills its own background keeps its palette.
      if (!page || page->autoFillBackground()) continue;
      QPalette p = page->palette();
      bool changed = false;
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Disabled captions keep the application's greyed colour instead of full black or white.
        const QColor text = g == QPalette::Disabled
                                ? standard.color(g, QPalette::WindowText)
                                : readable_on(standard.color(g, QPalette::Window));
        if (p.color(g, QPalette::WindowText) != text) {
          p.setColor(g, QPalette::WindowText, text);
          changed = true;
        }
        if (p.color(g, QPalette::Window) != standard.color(g, QPalette::Window)) {
          p.setColor(g, QPalette::Window, standard.color(g, QPalette::Window));
          changed = true;
        }
      }
      // Widgets on the page inherit these colours where they set none themselves.
      if (changed) page->setPalette(p);
    }
  }
}

void centre_on_screen(QWidget* w) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  QRect area = s->availableGeometry();
  // Measured with the title bar and borders, as move() places the frame's corner, not the
  // contents'.
  QRect frame = w->frameGeometry();
  frame.moveCenter(area.center());
  w->move(frame.topLeft());
}

}  // namespace app::ui
