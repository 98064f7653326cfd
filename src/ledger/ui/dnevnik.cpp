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

#include "ledger/dnevnik.h"
#include "ledger/tem.h"
#include "ledger/ui/pomoc3.h"
#include "ledger/upis.h"

namespace ledger::ui {

dnevnik::dnevnik(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                 QWidget* parent)
    : QDialog(parent), ws_(ws), messages_(messages), viewer_(viewer) {
  setWindowTitle("dnevnik");
  setModal(true);
  settings::record& st = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  auto* dates = new QHBoxLayout;
  od_ = new QLineEdit(tekst3(ws_.period.datod.empty() ? "" : ws_.period.datod.to_string()), this);
  do_box_ =
      new QLineEdit(tekst3(ws_.period.datdo.empty() ? "" : ws_.period.datdo.to_string()), this);
  for (auto* e : {od_, do_box_}) {
    e->setMaxLength(11);
    e->setMaximumWidth(110);
  }
  dates->addWidget(new QLabel("od:", this));
  dates->addWidget(od_);
  dates->addWidget(new QLabel("do:", this));
  dates->addWidget(do_box_);
  dates->addStretch(1);
  layout->addLayout(dates);
  order_ = grupa_opcija(this, layout, "", {"", "", ""}, st.kordnbd, 1);
  by_kind_ = kvacica(this, layout, "", st.kordnrazdv);
  recap_ = kvacica(this, layout, "rekapitulacija", st.kordnrekap);
  by_voucher_ = kvacica(this, layout, "razdvojeno po temeljnicama", st.kordnrazdvtem);
  izlaz_ = grupa_opcija(this, layout, "", natpisi_preglednika(false), st.korpr_dnevnik, 5);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  layout->addWidget(button, 0, Qt::AlignRight);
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

bool dnevnik::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) captions();
  return QDialog::event(e);
}

bool dnevnik::pisi() {
  // An empty box is an open end of the period.
  auto from = datum_upisa(od_->text().toStdString());
  auto to = datum_upisa(do_box_->text().toStdString());
  if (!from || !to) {
    prikazi_gresku(ws_, messages_, from ? to.error() : from.error());
    (from ? do_box_ : od_)->setFocus();
    return false;
  }
  ws_.period.datod = *from;
  ws_.period.datdo = *to;
  auto page = ispis_dnevnika(ws_);
  // The selections' ends stand in the boxes now, as in the working period.
  od_->setText(tekst3(ws_.period.datod.to_string()));
  do_box_->setText(tekst3(ws_.period.datdo.to_string()));
  if (!page) {
    prikazi_gresku(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_dnevnik, viewer_);
  return true;
}

}  // namespace ledger::ui
