/*
 * Runs a window with one button per report section and one for the whole workbook, as its
 * prras_window_kind describes. Both actions begin with dates_taken(), so nothing is computed after
 * a rejected date. section() computes the values, writes a page and opens it; workbook() gathers
 * the tools and leaves the work to the kind's own function. The period boxes are bound to datodp
 * and datdop, a different pair of dates from the one print_window uses.
 */
#include "reports/ui/prras_window.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "reports/prras_page.h"
#include "reports/ui/support.h"

namespace reports::ui {

prras_window::prras_window(app::workspace& ws, const prras_window_kind& kind,
                           platform::decimal& viewer_setting, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), kind_(kind) {
  setWindowTitle(kind_.title);
  setModal(true);
  // No close box of its own: "X" and Esc close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  crte_ = option_group(this, layout, "", rule_captions(), ws_.settings.korcrte, 5);
  izlaz_ = option_group(this, layout, "", viewer_captions(), viewer_setting, 5);
  layout->addWidget(new QLabel("PERIOD", this));
  app::ui::period_boxes period = app::ui::period_row(this, ws_.period.datodp, ws_.period.datdop);
  datodp_ = period.od;
  datdop_ = period.do_;
  layout->addLayout(period.row);
  for (size_t i = 0; i < kind_.sections.size(); ++i) {
    auto* b = new QPushButton(q(std::string(kind_.sections[i].caption)), this);
    b->setAutoDefault(false);
    // The lambda keeps the index, and section() looks the entry up at the click, so the order of
    // kind_.sections must not change once the buttons exist.
    connect(b, &QPushButton::clicked, this, [this, i] { (void)section(i); });
    layout->addWidget(b);
    sections_.push_back(b);
  }
  workbook_ = new QPushButton(kind_.workbook_caption, this);
  workbook_->setAutoDefault(false);
  connect(workbook_, &QPushButton::clicked, this, [this] { (void)workbook(); });
  layout->addWidget(workbook_);
  auto* foot = new QHBoxLayout;
  // With or without a status line, the stretch in this row keeps "X" at the right edge.
  if (kind_.status_caption) {
    status_ = new QLabel(kind_.status_caption, this);
    foot->addWidget(status_, 1);
  } else {
    foot->addStretch(1);
  }
  x_ = new QPushButton("X", this);
  x_->setAutoDefault(false);
  connect(x_, &QPushButton::clicked, this, &QDialog::reject);
  foot->addWidget(x_);
  layout->addLayout(foot);
  set_background(this, ws_.boje.boja3);
}

bool prras_window::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) set_background(this, ws_.boje.boja3);
  return app::ui::dialog::event(e);
}

void prras_window::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  centre_on_screen(this);
}

bool prras_window::dates_taken() {
  if (app::ui::date_box* wrong = app::ui::take_dates({datodp_, datdop_})) {
    messages().stop("Neispravan datum.", kind_.title);
    wrong->setFocus();
    return false;
  }
  return true;
}

bool prras_window::workbook() {
  if (!dates_taken()) return false;
  reports::sve_tools t;
  t.desktop = &viewer();
  // A tool set from outside takes precedence; otherwise the window's own member serves.
  t.confirm = confirm_ ? confirm_ : &questions_;
  t.programs = programs_ ? programs_ : &system_programs_;
  if (status_)
    t.progress = [this](std::string_view text) {
      status_->setText(q(std::string(text)));
      // setText() only schedules a paint, which would wait for the event loop while the workbook
      // function is busy; repaint() draws the text at once.
      status_->repaint();
    };
  // Every ending other than saved gives false, and no message is added here for it.
  return kind_.workbook(ws_, t).kraj == reports::sve_kraj::saved;
}

bool prras_window::section(size_t i) {
  if (!dates_taken()) return false;
  const prras_section& s = kind_.sections[i];
  // The settings are saved before anything is computed, and only for a comparative section of a
  // kind that asks for it. If the save fails, no page is written.
  if (s.comparative && kind_.comparative_saves_settings) {
    if (platform::status st = ws_.save_settings(); !st.ok()) {
      app::ui::show_failure(ws_, messages(), st, kind_.title);
      return false;
    }
  }
  auto values = compute_section(ws_, s);
  if (!values) {
    app::ui::show_failure(ws_, messages(), values.error(), kind_.title);
    return false;
  }
  // A page that could not be written whole is not opened.
  auto page = write_prras_page(ws_, s, values->values);
  if (!page) {
    app::ui::show_failure(ws_, messages(), page.error(), kind_.title);
    return false;
  }
  // The page is already written at this point, so a failure to open it does not fail the section:
  // the message also says where the page is, and the method still returns true.
  if (platform::status st = viewer().open_with_desktop(*page); !st.ok()) {
    app::shown_message m = ws_.report(st);
    m.text += "\r" + app::where_written(*page);
    viewer().show_message(m);
  }
  // The warning accompanies computed values rather than replacing them, so it is shown after the
  // page has been handed over and does not change the result.
  if (!values->warning.empty()) messages().info(values->warning, kind_.title);
  return true;
}

}  // namespace reports::ui
