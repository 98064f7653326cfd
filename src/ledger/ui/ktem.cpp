/*
 * Holds two print windows on the same base dialog: ktem prints the voucher list straight from the
 * workspace, while ktempromet first turns its two number boxes into settings and then prints. Both
 * give their page to hand_over() with their own viewer setting and return its result. The ticks
 * write to the settings through their bindings; the number boxes are plain and reach the settings
 * only in ktempromet::pisi().
 */
#include "ledger/ui/ktem.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "ledger/ispis_popisa.h"
#include "ledger/popis.h"
#include "ledger/tem.h"
#include "ledger/ui/stupci_ispisa.h"
#include "ledger/upis.h"
#include "platform/decimal.h"

using app::ui::q;

namespace ledger::ui {

ktem::ktem(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent) {
  // Qt lets single title bar hints be switched off only together with CustomizeWindowHint, so both
  // changes are needed to remove the close button.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
  add_rules();
  add_viewers(ws_.settings.korpr_ktem);
  auto* row = new QHBoxLayout;
  auto* next = new QPushButton("Dalje", this);
  auto* close = new QPushButton("X", this);
  for (auto* b : {next, close}) {
    // A QPushButton in a dialog is auto-default unless told otherwise, and Enter could then press
    // it.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  connect(next, &QPushButton::clicked, this, [this] { (void)dalje(); });
  set_ok(next);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  body()->addLayout(row);
}

bool ktem::dalje() { return hand_over(ispis_popisa_temeljnica(ws_), ws_.settings.korpr_ktem); }

ktempromet::ktempromet(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                       QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent) {
  settings::record& st = ws_.settings;
  add_rules();
  add_viewers(st.korpr_ktempromet);
  // The position column belongs to the voucher print's own window.
  dodaj_stupce(this, body(), st, false);
  auto* range = new QHBoxLayout;
  od_ = new QLineEdit(q(std::to_string(platform::whole_part(st.kortemod))), this);
  do_ = new QLineEdit(q(std::to_string(platform::whole_part(st.kortemdo))), this);
  range->addWidget(new QLabel("od:", this));
  range->addWidget(od_);
  range->addWidget(new QLabel("do:", this));
  range->addWidget(do_);
  range->addStretch(1);
  body()->addLayout(range);
  auto* kinds = new QGroupBox(this);
  auto* kind_grid = new QGridLayout(kinds);
  for (int k = 1; k <= 20; ++k) {
    // The list of setting members counts from 0 and the kinds from 1, so kind 7 uses entry 6 and
    // lands in row 1, column 1 of the five-column grid.
    auto* t = app::ui::tick(kinds, q(std::to_string(k) + " - " + vrsta_temeljnice(st, k).skraceno),
                            st.*kvacice_vrsta()[static_cast<size_t>(k - 1)]);
    kind_grid->addWidget(t, (k - 1) / 5, (k - 1) % 5);
  }
  body()->addWidget(kinds);
  body()->addWidget(app::ui::tick(this, "svaka temeljnica na svoju stranicu", st.korprinttemstr));
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
}

bool ktempromet::pisi() {
  auto from = broj_upisa(od_->text().toStdString());
  auto to = broj_upisa(do_->text().toStdString());
  if (!from || !to) {
    app::ui::show_failure(ws_, messages_, from ? to.error() : from.error());
    return false;
  }
  // Both ends are stored only after both were read, so one bad number leaves the old range as it
  // was.
  ws_.settings.kortemod = platform::decimal(*from);
  ws_.settings.kortemdo = platform::decimal(*to);
  return hand_over(okprintajoddo(ws_), ws_.settings.korpr_ktempromet);
}

}  // namespace ledger::ui
