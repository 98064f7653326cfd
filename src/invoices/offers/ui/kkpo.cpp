/*
 * Collects a date period and hands the offer list for it to the shared print dialog. The period
 * lives in the workspace, where the constructor puts the span of the offers and the boxes return
 * what the user typed.
 */
#include "invoices/offers/ui/kkpo.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/messages.h"
#include "invoices/offers/ponude.h"

namespace invoices::ui {

kkpo::kkpo(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "ponude") {
  const auto razdoblje = razdoblje_ponuda(ws_);
  ws_.period.datod = razdoblje.first;
  ws_.period.datdo = razdoblje.second;
  auto period = app::ui::period_row(this, ws_.period.datod, ws_.period.datdo);
  od_ = period.od;
  do_ = period.do_;
  body()->addLayout(period.row);
  add_rules();
  add_viewers(ws_.settings.korpr_kkpo);
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
}

bool kkpo::pisi() {
  // The typed dates reach ws_.period here, so popis_ponuda must run after it; a box returned holds
  // no readable date.
  if (app::ui::date_box* bad = app::ui::take_dates({od_, do_})) {
    QMessageBox::warning(this, app::ui::box_title(QString()),
                         QString::fromUtf8("Upišite datum kao dd.mm.gggg."));
    bad->setFocus();
    return false;
  }
  return hand_over(popis_ponuda(ws_, ws_.period.datod, ws_.period.datdo));
}

}  // namespace invoices::ui
