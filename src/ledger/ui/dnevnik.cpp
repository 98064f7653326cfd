/*
 * Lets the user set the period, order and ticks of the journal and prints it. The options and
 * ticks are given their settings fields when built, while the two date boxes are plain text that
 * pisi parses, stores in the working period and refills after the build. Some captions depend on
 * whether the settings say "nalog" or "temeljnica".
 */
#include "ledger/ui/dnevnik.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "ledger/dnevnik.h"
#include "ledger/tem.h"
#include "ledger/upis.h"

using app::ui::q;

namespace ledger::ui {

dnevnik::dnevnik(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                 QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "dnevnik") {
  settings::record& st = ws_.settings;
  auto* dates = new QHBoxLayout;
  // An open end is shown as an empty box rather than as the text of an empty date.
  od_ = new QLineEdit(q(ws_.period.datod.empty() ? "" : ws_.period.datod.to_string()), this);
  do_box_ = new QLineEdit(q(ws_.period.datdo.empty() ? "" : ws_.period.datdo.to_string()), this);
  for (auto* e : {od_, do_box_}) {
    e->setMaxLength(11);
    e->setMaximumWidth(110);
  }
  dates->addWidget(new QLabel("od:", this));
  dates->addWidget(od_);
  dates->addWidget(new QLabel("do:", this));
  dates->addWidget(do_box_);
  dates->addStretch(1);
  body()->addLayout(dates);
  // These buttons and the first tick start without text; captions() fills them at the end, so it
  // must run after they are made.
  order_ = app::ui::option_group(this, body(), "", {"", "", ""}, st.kordnbd, 1);
  by_kind_ = app::ui::tick(this, "", st.kordnrazdv);
  recap_ = app::ui::tick(this, "rekapitulacija", st.kordnrekap);
  by_voucher_ = app::ui::tick(this, "razdvojeno po temeljnicama", st.kordnrazdvtem);
  for (auto* t : {by_kind_, recap_, by_voucher_}) body()->addWidget(t);
  add_viewers(st.korpr_dnevnik);
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  captions();
}

void dnevnik::captions() {
  const bool n = nalog(ws_.settings);
  order_->button(1)->setText(
      QString::fromUtf8(n ? "redoslijed po broju naloga" : "redoslijed po broju temeljnice"));
  order_->button(2)->setText(
      QString::fromUtf8(n ? "redoslijed po datumu naloga" : "redoslijed po datumu temeljnice"));
  order_->button(3)->setText(QString::fromUtf8("redoslijed po broju temeljnice obrnuto"));
  by_kind_->setText(
      QString::fromUtf8(n ? "razdvojeno po vrsti naloga" : "razdvojeno po vrsti temeljnice"));
}

// The wording may be switched in the settings while this window stays open, so it is renewed on
// activation. The event still goes on to the base class, which needs it too.
bool dnevnik::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) captions();
  return app::ui::dialog::event(e);
}

bool dnevnik::pisi() {
  // An empty box is an open end of the period.
  auto from = datum_upisa(od_->text().toStdString());
  auto to = datum_upisa(do_box_->text().toStdString());
  // Both boxes are parsed before the period is touched, so a bad date leaves it unchanged. When
  // both are wrong, the first is reported and gets the focus.
  if (!from || !to) {
    app::ui::show_failure(ws_, messages_, from ? to.error() : from.error());
    (from ? do_box_ : od_)->setFocus();
    return false;
  }
  ws_.period.datod = *from;
  ws_.period.datdo = *to;
  // The print gets only the workspace, so the period must be stored there before this call.
  auto page = ispis_dnevnika(ws_);
  // The selections' ends stand in the boxes now, as in the working period.
  od_->setText(q(ws_.period.datod.to_string()));
  do_box_->setText(q(ws_.period.datdo.to_string()));
  return hand_over(page, ws_.settings.korpr_dnevnik);
}

}  // namespace ledger::ui
