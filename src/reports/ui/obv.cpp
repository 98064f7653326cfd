/*
 * Builds the liabilities window in a single column and runs its report through print() of the base
 * class. The base supplies the frame, the period boxes and the date check; the two option groups
 * and the two buttons are added here.
 */
#include "reports/ui/obv.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/obv.h"
#include "reports/ui/support.h"

namespace reports::ui {

obv::obv(app::workspace& ws, QWidget* parent) : print_window(ws, parent) {
  // Replaces the caption "ispis" that the base constructor has just set.
  setWindowTitle("obveze");
  settings::record& k = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("PERIOD", this));
  layout->addLayout(period_row());
  crte_ = option_group(this, layout, "", rule_captions(), k.korcrte, 5);
  izlaz_ = option_group(this, layout, "", viewer_captions(), k.korpr_obv, 5);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  pisi_ = new QPushButton(QString::fromUtf8("piši"), this);
  x_ = new QPushButton("x", this);
  // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
  // it.
  for (QPushButton* b : {pisi_, x_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(pisi_, &QPushButton::clicked, this, [this] { (void)pisi(); });
  connect(x_, &QPushButton::clicked, this, &QDialog::reject);
  set_ok(pisi_);
  set_background(this, ws_.boje.boja3);
}

bool obv::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) set_background(this, ws_.boje.boja3);
  return app::ui::dialog::event(e);
}

bool obv::pisi() { return print([this] { return reports::obv::pisi(ws_); }, ws_.settings.korpr_obv); }

}  // namespace reports::ui
