/*
 * Carries the steps the print windows share, from the modal frame to opening the finished page.
 * print() works on the boxes period_row() creates, so a derived window must have called
 * period_row() before it prints.
 */
#include "reports/ui/print_window.h"

#include <QHBoxLayout>

#include "app/ui/failure.h"
#include "reports/ui/support.h"

namespace reports::ui {

print_window::print_window(app::workspace& ws, QWidget* parent) : app::ui::dialog(parent), ws_(ws) {
  setWindowTitle("ispis");
  // Modality and flags are set before the window is shown: Qt ignores a change of modality on a
  // visible window, and setWindowFlags() hides one.
  setModal(true);
  // A close button, but neither maximise nor minimise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
}

QBoxLayout* print_window::period_row() {
  auto p = app::ui::period_row(this, ws_.period.datod, ws_.period.datdo);
  datod_ = p.od;
  datdo_ = p.do_;
  return p.row;
}

void print_window::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  centre_on_screen(this);
}

bool print_window::print(const std::function<platform::result<std::string>()>& report,
                         const platform::decimal& korpr) {
  // A box that was not accepted comes back here and gets the focus; null means both dates were
  // taken.
  if (date_box* wrong = app::ui::take_dates({datod_, datdo_})) {
    messages().stop("Neispravan datum.", "ispis");
    wrong->setFocus();
    return false;
  }
  auto page = report();
  // An empty box now shows the date the open period was given.
  datod_->show_date();
  datdo_->show_date();
  if (!page) {
    app::ui::show_failure(ws_, messages(), page.error());
    return false;
  }
  app::hitivanka(ws_, korpr, viewer());
  return true;
}

}  // namespace reports::ui
