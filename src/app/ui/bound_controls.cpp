/*
 * Binds input widgets to variables the caller owns: the signal handlers capture references, so a
 * click or a keystroke changes the setting, date or text with no save step. Bound widgets are
 * filled before their signals are connected, so showing a value does not write it back. A date box
 * stores only text that parses, and take_dates() repeats that step over several boxes for a window
 * that must know which one is wrong. The amount box is not bound; its caller reads the text.
 */
#include "app/ui/bound_controls.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>

#include "app/texts.h"
#include "app/ui/amount_input.h"
#include "app/ui/dialog.h"
#include "app/ui/pitanje.h"

namespace app::ui {

QButtonGroup* option_group(QWidget* parent, QBoxLayout* into, const QString& title,
                           const std::vector<QString>& captions, platform::decimal& setting,
                           int columns) {
  auto* box = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(box);
  auto* group = new QButtonGroup(parent);
  // Ids start at 1 and cells fill row by row: with two columns the third caption gets id 3 in row
  // 1, column 0. `columns` divides the index, so it must not be zero.
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    group->addButton(b, static_cast<int>(i) + 1);
    grid->addWidget(b, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  auto v = setting.rounded(0).to_int64();
  if (auto* b = v ? group->button(static_cast<int>(*v)) : nullptr) b->setChecked(true);
  // setChecked() does not raise idClicked, so checking the button above leaves the setting, with
  // any fraction it had, as it was.
  QObject::connect(group, &QButtonGroup::idClicked, parent,
                   [&setting](int id) { setting = platform::decimal(id); });
  into->addWidget(box);
  return group;
}

QCheckBox* tick(QWidget* parent, const QString& caption, bool& setting) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(setting);
  QObject::connect(box, &QCheckBox::toggled, parent, [&setting](bool on) { setting = on; });
  return box;
}

const std::vector<QString>& rule_captions() {
  static const std::vector<QString> c = {QString::fromUtf8("mreža"), "vodoravne crte",
                                         "okomite crte", "bez crta", "stisnuto"};
  return c;
}

const std::vector<QString>& viewer_captions() {
  static const std::vector<QString> c = {"zadani preglednik", "word", "excel", "k-meleon",
                                         "firefox"};
  return c;
}

entry_box* amount_box(QWidget* parent, const platform::decimal& value, int length) {
  auto* box = new entry_box(parent);
  box->setText(QString::fromStdString(zarez(value)));
  box->setMaxLength(length);
  take_amounts(box);
  return box;
}

void entry_box::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // The line edit places the cursor after the event; select afterwards.
  QTimer::singleShot(0, this, [this] { selectAll(); });
}

date_box::date_box(platform::date& target, QWidget* parent) : entry_box(parent), target_(target) {
  setMaxLength(11);
  setMaximumWidth(110);
  show_date();
  // setText() does not raise textEdited, so show_date() does not come back through here. While the
  // typed text does not parse, the target keeps its last good date.
  connect(this, &QLineEdit::textEdited, this, [this] { (void)take(); });
}

bool date_box::take() {
  auto d = platform::date::parse(text().toStdString());
  if (!d) return false;
  target_ = *d;
  return true;
}

void date_box::show_date() { setText(QString::fromStdString(target_.to_string())); }

period_boxes period_row(QWidget* parent, platform::date& od, platform::date& do_) {
  period_boxes p{new QHBoxLayout, new date_box(od, parent), new date_box(do_, parent)};
  p.row->addWidget(new QLabel("od:", parent));
  p.row->addWidget(p.od);
  p.row->addWidget(new QLabel("do:", parent));
  p.row->addWidget(p.do_);
  p.row->addStretch(1);
  return p;
}

date_box* take_dates(std::initializer_list<date_box*> boxes) {
  // Dates of the boxes before the bad one are already stored; those after it are not tried.
  for (date_box* b : boxes)
    if (!b->take()) return b;
  return nullptr;
}

text_box::text_box(std::string& target, int max_length, QWidget* parent) : entry_box(parent) {
  setMaxLength(max_length);
  setText(QString::fromStdString(target));
  // Unlike textEdited, textChanged also reports setText() called from code. Connecting only now
  // keeps a target longer than `max_length` whole until the text changes.
  connect(this, &QLineEdit::textChanged, this,
          [&target](const QString& t) { target = t.toStdString(); });
}

namespace {

// Turns wheel movement into whole days; as a child of the box it is deleted with it.
class day_wheel : public QObject {
 public:
  explicit day_wheel(QLineEdit* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != box_ || e->type() != QEvent::Wheel) return QObject::eventFilter(watched, e);
    // A notch is 120; a touchpad sends parts of one, which add up.
    rest_ += static_cast<QWheelEvent*>(e)->angleDelta().y();
    // Division cuts toward zero and the remainder keeps its sign: three events of 50 add up to
    // 150, one day later with 30 kept, and -150 is one day earlier with -30 kept.
    const int notches = rest_ / 120;
    rest_ %= 120;
    auto d = platform::date::parse(box_->text().toStdString());
    if (notches != 0 && d && !d->empty()) {
      const platform::date moved = d->plus_days(notches);
      if (!moved.empty()) {
        box_->setText(QString::fromStdString(moved.to_string()));
        // The setText() above raises no textEdited, so a date box has to be told to store the new
        // date.
        if (auto* bound = dynamic_cast<date_box*>(box_)) (void)bound->take();
      }
    }
    // The event is consumed even when no date moved, so it does not go on to scroll the window
    // around the box.
    return true;
  }

 private:
  QLineEdit* box_;
  int rest_ = 0;
};

}  // namespace

void wheel_moves_day(QLineEdit* box) { box->installEventFilter(new day_wheel(box)); }

void set_background(QWidget* w, const platform::decimal& boja) { set_background(w, colour(boja)); }

void set_background(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  // The labels on it stay readable on a dark colour (the default `boja1`
  // is dark brown).
  const int luma = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
  // The weights add up to 1000, so luma stays within 0 to 255: red 200, green 100, blue 50 gives
  // 124, and the text is white.
  p.setColor(QPalette::WindowText, luma < 128 ? QColor(Qt::white) : QColor(Qt::black));
  w->setPalette(p);
  w->setAutoFillBackground(true);
  keep_captions_readable(w);
}

}  // namespace app::ui
