/*
 * Asks for a period and prints the turnover page through the shared print dialog. The page is
 * built from the workspace alone, so pisi has the boxes taken over first and stops at a wrong
 * date. The title carries the firm's name.
 */
#include "ledger/ui/k1gax.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "ledger/k1gax.h"
#include "platform/date.h"
#include "platform/text.h"

using app::ui::q;

namespace ledger::ui {

k1gax::k1gax(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent) {
  add_rules();
  add_viewers(ws_.settings.korpr_vst1);
  auto dates = app::ui::period_row(this, ws_.period.datod, ws_.period.datdo);
  datod_ = dates.od;
  datdo_ = dates.do_;
  body()->addLayout(dates.row);
  pisi_ = add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  setWindowTitle(q(platform::trimmed(ws_.settings.korime1, platform::spaces_and_tabs) + " stanje"));
  datod_->setFocus();
}

bool k1gax::event(QEvent* e) {
  // The firm's name can change while the window stays open, so the title is built again on
  // activation.
  if (e->type() == QEvent::WindowActivate)
    setWindowTitle(
        q(platform::trimmed(ws_.settings.korime1, platform::spaces_and_tabs) + " stanje"));
  return app::ui::dialog::event(e);
}

bool k1gax::pisi() {
  // take_dates gives back the box that failed, or null when both are good.
  if (app::ui::date_box* wrong = app::ui::take_dates({datod_, datdo_})) {
    messages_.stop("Neispravan datum.", "");
    wrong->setFocus();
    return false;
  }
  return hand_over(ledger::k1gax::pisi(ws_), ws_.settings.korpr_vst1);
}

}  // namespace ledger::ui
