/*
 * Binds the boxes and ticks to the working period, the unit range and the settings record, so the
 * print takes its options from the workspace and not from the controls. The button runs pisi(),
 * which takes the dates first, then has the ledger function of the same name make the page,
 * refreshes the four boxes and hands the page to the base dialog. A wrong date ends that path
 * before a page is made.
 */
#include "ledger/ui/kontokarticecl.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/qt_text.h"
#include "ledger/kontokarticecl.h"

using app::ui::q;

namespace ledger::ui {

// Passes the window's own range by reference before that member is constructed. This works because
// the other constructor only binds the reference in its initializer list; the range is first used
// in the body, when the members exist.
kontokarticecl::kontokarticecl(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                               QWidget* parent)
    : kontokarticecl(ws, messages, viewer, vlastite_jedinice_, parent) {}

kontokarticecl::kontokarticecl(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                               ledger::kontokarticecl::raspon_jedinica& jedinice, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent), jedinice_(jedinice) {
  settings::record& st = ws_.settings;
  auto* boxes = new QGridLayout;
  datod_ = new app::ui::date_box(ws_.period.datod, this);
  datdo_ = new app::ui::date_box(ws_.period.datdo, this);
  sojeod_ = new app::ui::text_box(jedinice_.sojeod, 10, this);
  sojedo_ = new app::ui::text_box(jedinice_.sojedo, 10, this);
  boxes->addWidget(new QLabel("RAZDOBLJE", this), 0, 0, 1, 4);
  boxes->addWidget(new QLabel("od:", this), 1, 0);
  boxes->addWidget(datod_, 1, 1);
  boxes->addWidget(new QLabel("do:", this), 1, 2);
  boxes->addWidget(datdo_, 1, 3);
  boxes->addWidget(new QLabel("JEDINICA", this), 2, 0, 1, 4);
  boxes->addWidget(new QLabel("od:", this), 3, 0);
  boxes->addWidget(sojeod_, 3, 1);
  boxes->addWidget(new QLabel("do:", this), 3, 2);
  boxes->addWidget(sojedo_, 3, 3);
  boxes->setColumnStretch(4, 1);
  body()->addLayout(boxes);
  add_rules();
  add_viewers(st.korpr_kontokartice);
  grupa_ = app::ui::tick(this, "ispis po grupama", st.korkarticegrupa);
  sve_ = app::ui::tick(this, "ispis svih kartica odjednom", st.korsvekartice);
  body()->addWidget(grupa_);
  body()->addWidget(sve_);
  body()->addWidget(app::ui::tick(this, "svaka kartica na novu stranicu", st.korkontostr));
  body()->addWidget(
      app::ui::tick(this, QString::fromUtf8("ispis bez stupca \"dokument\""), st.korbezdokument));
  body()->addWidget(app::ui::tick(this, "ispis bez naziva pozicije", st.korbeznazivapozicije));
  body()->addWidget(app::ui::tick(this, "ispis bez naziva jedinice", st.korbeznazivajedinice));
  body()->addWidget(
      app::ui::tick(this, QString::fromUtf8("ispis nezaključenih kartica"), st.kornezaklj));
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  app::ui::set_background(this, ws_.boje.boja3);
  datod_->setFocus();
}

bool kontokarticecl::event(QEvent* e) {
  // The colour is set again on activation, so a change of boja3 made while another window was in
  // front shows here.
  if (e->type() == QEvent::WindowActivate) app::ui::set_background(this, ws_.boje.boja3);
  return app::ui::dialog::event(e);
}

bool kontokarticecl::pisi() {
  // take_dates() gives back the box it refuses, or null when it accepts both, so the print below
  // runs only with dates that were taken.
  if (app::ui::date_box* wrong = app::ui::take_dates({datod_, datdo_})) {
    messages_.stop("Neispravan datum.", "ispis");
    wrong->setFocus();
    return false;
  }
  auto page = ledger::kontokarticecl::pisi(ws_, jedinice_);
  // An empty box now shows the far date the open period was given.
  datod_->show_date();
  datdo_->show_date();
  sojeod_->setText(q(jedinice_.sojeod));
  sojedo_->setText(q(jedinice_.sojedo));
  return hand_over(page, ws_.settings.korpr_kontokartice);
}

}  // namespace ledger::ui
