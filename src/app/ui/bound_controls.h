// Controls bound straight to a setting or to a date of the report period:
// a change in the window is a change of the setting itself, so the print
// and option windows save nothing of their own. Also the captions the
// print windows offer for the table rules and the viewers, and a window's
// background in a colour of the settings.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QString>

#include "platform/date.h"
#include "platform/decimal.h"

class QBoxLayout;
class QHBoxLayout;
class QButtonGroup;
class QCheckBox;
class QWidget;

namespace app::ui {

// An option group titled `title` whose choice is `setting`: the buttons are
// numbered from 1 in `columns` columns and the one of the setting's value
// is checked. A value outside the group checks none until one is clicked.
// `setting` must outlive the group.
QButtonGroup* option_group(QWidget* parent, QBoxLayout* into, const QString& title,
                           const std::vector<QString>& captions, platform::decimal& setting,
                           int columns);

// A tick whose state is `setting`. `setting` must outlive the tick.
QCheckBox* tick(QWidget* parent, const QString& caption, bool& setting);

// The captions of the table rules (`korcrte`) and of the viewers (`korpr_*`).
const std::vector<QString>& rule_captions();
const std::vector<QString>& viewer_captions();

// A line edit whose whole text is selected when it gets the focus, so that
// what is typed replaces it.
class entry_box : public QLineEdit {
 public:
  explicit entry_box(QWidget* parent) : QLineEdit(parent) {}

 protected:
  void focusInEvent(QFocusEvent* e) override;
};

// A date box of the report period: what is typed goes into `target` as soon
// as it is a date (blank text is an open end), and the whole text is
// selected when the box gets the focus. `target` must outlive the box.
class date_box : public entry_box {
 public:
  date_box(platform::date& target, QWidget* parent);

  // Takes the text into the date: false, leaving the date as it was, when
  // the text is neither blank nor a date.
  bool take();
  // Shows the date as it now is.
  void show_date();

 private:
  platform::date& target_;
};

// The row "od:" [box] "do:" [box] of a report period bound to `od` and
// `do_`, and its boxes for the window to keep. Both must outlive the boxes.
struct period_boxes {
  QHBoxLayout* row;
  date_box* od;
  date_box* do_;
};
period_boxes period_row(QWidget* parent, platform::date& od, platform::date& do_);

// Takes the text of each box into its date; the first box whose text is
// neither blank nor a date, null when every one is.
date_box* take_dates(std::initializer_list<date_box*> boxes);

// A text box bound to a working text: what is typed goes into `target` at
// once, and the whole text is selected when the box gets the focus.
// `target` must outlive the box.
class text_box : public entry_box {
 public:
  text_box(std::string& target, int max_length, QWidget* parent);
};

// An entry box for an amount (amount_input.h: only what an amount can be
// gets in), showing `value` as "1.234,56"; at most `length` characters.
entry_box* amount_box(QWidget* parent, const platform::decimal& value, int length);

// The mouse wheel over `box`, which holds a date as typed, moves the date
// a day per notch: later when the wheel turns away from the user, earlier
// when it turns towards. A box without a valid date is left as it is. A
// date box above takes the new date into its target.
void wheel_moves_day(QLineEdit* box);

// The background of a window in a colour number of the settings (`boja1`
// ...), with its labels' text in white on a dark colour, else black.
void set_background(QWidget* w, const platform::decimal& boja);
void set_background(QWidget* w, const QColor& c);

}  // namespace app::ui
