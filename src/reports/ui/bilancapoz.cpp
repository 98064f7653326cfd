/*
 * Builds the window of the balance by budget positions in two columns and runs its report. Levels,
 * classes, extra rows and viewer have settings of their own, ending in "poz", so changing them
 * here leaves the trial balance's choices alone. The table rules (korcrte), the period and the
 * units list are the ones the bilanca window also uses. The button leads through pisi() to print()
 * of the base class, which takes the dates before the report runs.
 */
#include "reports/ui/bilancapoz.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/bilancapoz.h"
#include "app/ui/selection_grid.h"
#include "reports/ui/support.h"

namespace reports::ui {

bilancapoz::bilancapoz(app::workspace& ws, QWidget* parent) : print_window(ws, parent) {
  settings::record& k = ws_.settings;
  auto* columns = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  left->addLayout(period_row());
  left->addWidget(class_ticks(
      this, {&k.korispklase0poz, &k.korispklase1poz, &k.korispklase2poz, &k.korispklase3poz,
             &k.korispklase4poz, &k.korispklase5poz, &k.korispklase6poz, &k.korispklase7poz,
             &k.korispklase8poz, &k.korispklase9poz}));
  left->addWidget(tick(this, "bilanca po komitentima", k.korbilkomipoz));
  left->addWidget(tick(this, "bilanca po jedinicama", k.korbilojpoz));
  left->addWidget(tick(this, "broj stavki", k.korbilbrojstavkipoz));
  nivo_ = option_group(this, left, "NIVO:", numbers(1, 10), k.kornivopoz, 10);
  nivozbroj_ = option_group(this, left, "NIVO ZBROJA:", numbers(2, 5), k.kornivozbrojpoz, 4);
  crte_ = option_group(this, left, "", rule_captions(), k.korcrte, 5);
  izlaz_ = option_group(this, left, "", viewer_captions(), k.korpr_bilancapoz, 5);
  left->addStretch(1);
  columns->addLayout(left);

  auto* right = new QVBoxLayout;
  // Both panels get the same stretch factor, so positions and units share the spare height
  // equally.
  pozicije_ = new selection_panel(ws_.iis1, "POZICIJE:", "pozicija", this);
  jedinice_ = new selection_panel(ws_.iis, "JEDINICE:", "jedinica", this);
  right->addWidget(pozicije_, 1);
  right->addWidget(jedinice_, 1);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  set_ok(button);
  right->addWidget(button, 0, Qt::AlignRight);
  columns->addLayout(right, 1);

  set_background(this, ws_.boje.boja3);
}

// The background is read again at each activation, so a colour changed while another window was
// active shows on return.
bool bilancapoz::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) set_background(this, ws_.boje.boja3);
  return app::ui::dialog::event(e);
}

bool bilancapoz::pisi() {
  return print([this] { return reports::bilancapoz::pisi(ws_); }, ws_.settings.korpr_bilancapoz);
}

}  // namespace reports::ui
