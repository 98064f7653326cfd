/*
 * Asks for a period and runs the takeover for it. The two date boxes are bound to the workspace's
 * working period; preuzmi() checks them, copies the period into u_ and calls the ledger function,
 * and the OK handler closes the window when it returns true.
 */
#include "ledger/ui/nadodajbl.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"

using app::ui::q;

namespace ledger::ui {

nadodajbl::nadodajbl(app::workspace& ws, nadodaj_blagajnu u, app::startup_ui& messages,
                     QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), u_(std::move(u)), messages_(messages) {
  setWindowTitle(q("nadodaj blagajnu"));
  auto* l = new QVBoxLayout(this);
  auto* heading = new QLabel(q("nadodaj blagajnu"), this);
  QFont f = heading->font();
  f.setBold(true);
  heading->setFont(f);
  l->addWidget(heading);
  auto period = app::ui::period_row(this, ws_.period.datod, ws_.period.datdo);
  od_ = period.od;
  do__ = period.do_;
  l->addLayout(period.row);
  ok_ = app::ui::add_ok_row(this, l);
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (preuzmi()) accept();
  });
  od_->setFocus();
}

bool nadodajbl::preuzmi() {
  if (app::ui::date_box* bad = app::ui::take_dates({od_, do__})) {
    QMessageBox::warning(this, app::ui::box_title(QString()),
                         q("Upišite datum kao dd.mm.gggg."));
    bad->setFocus();
    return false;
  }
  // Copied only now, because take_dates() has just brought the typed dates into the bound period.
  u_.od = ws_.period.datod;
  u_.do_ = ws_.period.datdo;
  app::ui::show_outcome(ws_, messages_, ledger::nadodajbl(ws_, u_));
  // True means the dates were taken, not that the takeover succeeded; its outcome has already been
  // shown.
  return true;
}

}  // namespace ledger::ui
