/*
 * Collects the period, the account classes and the open-items tick, then builds the partner list
 * and shows it in a modal window. The controls work on fields of the settings and the build takes
 * only the workspace, so dalje has the dates taken over first. A wrong date or a failed build ends
 * the step with a message.
 */
#include "ledger/ui/karticedobavljaca.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "ledger/karticedobavljaca.h"
#include "ledger/ui/kkomi.h"

namespace ledger::ui {

karticedobavljaca::karticedobavljaca(app::workspace& ws, app::startup_ui& messages,
                                     app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "kartice komitenata") {
  settings::record& s = ws_.settings;
  auto dates = app::ui::period_row(this, s.korkomidatod, s.korkomidatdo);
  od_ = dates.od;
  do__ = dates.do_;
  body()->addLayout(dates.row);
  app::ui::option_group(
      this, body(), "",
      {"klase 1 i 2", "samo klasa 2", "samo klasa 1", "sve klase", "samo klasa 6"}, s.kork3, 5);
  body()->addWidget(app::ui::tick(this, "samo otvorene stavke", s.korkomikartsamootv));
  auto* button = new QPushButton("dalje", this);
  // Qt makes push buttons in a dialog auto-default, so Enter in a box could press this one; that
  // is turned off here.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)dalje(); });
  body()->addWidget(button, 0, Qt::AlignRight);
  set_ok(button);
  app::ui::set_background(this, ws_.boje.boja3);
  od_->setFocus();
}

void karticedobavljaca::mouseDoubleClickEvent(QMouseEvent*) {
  messages_.info("KARTICEDOBAVLJACA", "");
}

bool karticedobavljaca::dalje() {
  if (app::ui::date_box* wrong = app::ui::take_dates({od_, do__})) {
    messages_.stop("Neispravan datum.", "");
    wrong->setFocus();
    return false;
  }
  auto p = ledger::karticedobavljaca::dalje(ws_);
  if (!p) {
    app::ui::show_failure(ws_, messages_, p.error());
    return false;
  }
  // The list is moved into the window, and exec() blocks until that window closes, so a local
  // object is enough. True means that it was shown, whatever the user did there.
  kkomi list(ws_, messages_, viewer_, std::move(*p), this);
  list.exec();
  return true;
}

}  // namespace ledger::ui
