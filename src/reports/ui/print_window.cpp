#include "reports/ui/print_window.h"

#include <QHBoxLayout>
#include <QLabel>

#include "reports/ui/support.h"

namespace reports::ui {

print_window::print_window(app::workspace& ws, QWidget* parent) : app::ui::dialog(parent), ws_(ws) {
  setWindowTitle("ispis");
  setModal(true);
  // A close button, but neither maximise nor minimise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
}

QBoxLayout* print_window::period_row() {
  auto* dates = new QHBoxLayout;
  datod_ = new date_box(ws_.period.datod, this);
  datdo_ = new date_box(ws_.period.datdo, this);
  dates->addWidget(new QLabel("od:", this));
  dates->addWidget(datod_);
  dates->addWidget(new QLabel("do:", this));
  dates->addWidget(datdo_);
  dates->addStretch(1);
  return dates;
}

void print_window::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  centre_on_screen(this);
}

bool print_window::print(const std::function<platform::result<std::string>()>& report,
                         const platform::decimal& korpr) {
  for (date_box* box : {datod_, datdo_}) {
    if (!box->take()) {
      messages().stop("Neispravan datum.", "ispis");
      box->setFocus();
      return false;
    }
  }
  auto page = report();
  // An empty box now shows the date the open period was given.
  datod_->show_date();
  datdo_->show_date();
  if (!page) {
    messages().error(ws_.report(page.error()));
    return false;
  }
  app::hitivanka(ws_, korpr, viewer());
  return true;
}

}  // namespace reports::ui
