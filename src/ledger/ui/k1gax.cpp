#include "ledger/ui/k1gax.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "ledger/k1gax.h"
#include "ledger/support.h"
#include "ledger/ui/support.h"

namespace ledger::ui {

k1gax::k1gax(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : ispis_dijalog(ws, messages, viewer, parent) {
  dodaj_crte();
  dodaj_izlaz(ws_.settings.korpr_vst1);
  auto* dates = new QHBoxLayout;
  datod_ = new app::ui::date_box(ws_.period.datod, this);
  datdo_ = new app::ui::date_box(ws_.period.datdo, this);
  dates->addWidget(new QLabel("od:", this));
  dates->addWidget(datod_);
  dates->addWidget(new QLabel("do:", this));
  dates->addWidget(datdo_);
  dates->addStretch(1);
  layout_->addLayout(dates);
  pisi_ = dodaj_pisi([this] { (void)pisi(); });
  setWindowTitle(q(detail::trim(ws_.settings.korime1) + " stanje"));
  datod_->setFocus();
}

bool k1gax::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate)
    setWindowTitle(q(detail::trim(ws_.settings.korime1) + " stanje"));
  return app::ui::dialog::event(e);
}

bool k1gax::pisi() {
  for (app::ui::date_box* box : {datod_, datdo_})
    if (!box->take()) {
      messages_.stop("Neispravan datum.", "");
      box->setFocus();
      return false;
    }
  return otvori(ledger::k1gax::pisi(ws_), ws_.settings.korpr_vst1);
}

}  // namespace ledger::ui
