/*
 * Builds the print dialog of the chart of accounts and writes the list. Most choices are bound to
 * settings, but the two dates are plain text until `pisi` parses them and stores them as the
 * workspace's report period.
 */
#include "registers/ui/kkpl.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/qt_text.h"
#include "registers/kpl_ispis.h"
#include "registers/ui/support.h"

using app::ui::q;
using app::ui::s;

namespace registers::ui {

kkpl::kkpl(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent) {
  add_rules();
  klase_ = add_classes("KLASE:", ws_.settings.korispklase);
  add_viewers(ws_.settings.korpr_kkpl);
  promet_ = app::ui::tick(this, "samo koji imaju promet", ws_.settings.korkplpromet);
  body()->addWidget(promet_);
  // The dates are taken when the list is written: a day that does not
  // exist writes nothing.
  auto* dates = new QHBoxLayout;
  od_ = new QLineEdit(q(ws_.period.datod.to_string()), this);
  do_box_ = new QLineEdit(q(ws_.period.datdo.to_string()), this);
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
  QPushButton* button = add_print(QString::fromUtf8("piši"));
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
}

bool kkpl::pisi() {
  auto from = platform::date::parse(s(od_->text()));
  auto to = platform::date::parse(s(do_box_->text()));
  // Both dates must parse before either is stored, so one wrong date leaves the period as it was.
  // The focus goes to the wrong box, and to `od_` when both are wrong.
  if (!from || !to) {
    messages_.stop("Neispravan datum.", "ispis");
    (from ? do_box_ : od_)->setFocus();
    return false;
  }
  // Stored before `opcije_ispisa` builds the options from the workspace. The new period stays
  // there after the print, even if writing the list fails.
  ws_.period.datod = *from;
  ws_.period.datdo = *to;
  return hand_over(registers::kpl::ispis(ws_, registers::kpl::opcije_ispisa(ws_)));
}

}  // namespace registers::ui
