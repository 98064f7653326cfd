/*
 * Stacks the option groups and buttons of a print dialog in one column and passes the written list
 * to the viewer. Each `add_` call appends at the bottom, so the order of the calls is the order on
 * screen. `add_viewers` must run before `hand_over`, which reads the setting through the pointer
 * stored there.
 */
#include "registers/ui/print_dialog.h"

#include <vector>

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "registers/ui/support.h"

namespace registers::ui {

// Without `close_box` the window hints are spelled out with a title only, which leaves the close
// button off the frame.
print_dialog::print_dialog(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                           bool close_box, QWidget* parent)
    : app::ui::dialog(parent, close_box
                                  ? Qt::WindowFlags()
                                  : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ws_(ws),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  body_ = new QVBoxLayout(this);
}

void print_dialog::add_rules() {
  crte_ = app::ui::option_group(this, body_, "", app::ui::rule_captions(), ws_.settings.korcrte, 5);
}

void print_dialog::add_viewers(platform::decimal& korpr) {
  // A pointer is kept and not a copy, so `hand_over` uses the viewer chosen at the time of
  // printing.
  korpr_ = &korpr;
  izlaz_ = app::ui::option_group(this, body_, "", app::ui::viewer_captions(), korpr, 5);
}

QButtonGroup* print_dialog::add_classes(const QString& title, platform::decimal& setting) {
  std::vector<QString> classes;
  for (char c = '0'; c <= '9'; ++c) classes.push_back(QString(QChar(c)));
  classes.push_back("sve");
  return app::ui::option_group(this, body_, title, classes, setting, 11);
}

QPushButton* print_dialog::add_print(const QString& caption) {
  auto* button = new QPushButton(caption, this);
  button->setAutoDefault(false);
  body_->addWidget(button, 0, Qt::AlignRight);
  set_ok(button);
  return button;
}

QPushButton* print_dialog::add_print_and_x(const QString& caption) {
  return add_ok_row(this, body_, caption);
}

bool print_dialog::hand_over(const platform::result<std::string>& page) {
  if (!page) {
    show_failure(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, *korpr_, viewer_);
  return true;
}

}  // namespace registers::ui
