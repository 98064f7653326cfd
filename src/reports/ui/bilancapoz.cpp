#include "reports/ui/bilancapoz.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/bilancapoz.h"
#include "reports/ui/selection_grid.h"
#include "reports/ui/support.h"

namespace reports::ui {

namespace {

std::vector<QString> numbers(int from, int to) {
  std::vector<QString> out;
  for (int i = from; i <= to; ++i) out.push_back(QString::number(i));
  return out;
}

}  // namespace

bilancapoz::bilancapoz(app::workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
  setWindowTitle("ispis");
  setModal(true);
  // Closed by the title bar's close box only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  settings::record& k = ws_.settings;
  auto* columns = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  auto* dates = new QHBoxLayout;
  datod_ = new date_box(ws_.period.datod, this);
  datdo_ = new date_box(ws_.period.datdo, this);
  dates->addWidget(new QLabel("od:", this));
  dates->addWidget(datod_);
  dates->addWidget(new QLabel("do:", this));
  dates->addWidget(datdo_);
  dates->addStretch(1);
  left->addLayout(dates);
  auto* klase = new QGroupBox("KLASE:", this);
  auto* klase_row = new QHBoxLayout(klase);
  bool* klasa[10] = {&k.korispklase0poz, &k.korispklase1poz, &k.korispklase2poz, &k.korispklase3poz,
                     &k.korispklase4poz, &k.korispklase5poz, &k.korispklase6poz, &k.korispklase7poz,
                     &k.korispklase8poz, &k.korispklase9poz};
  for (int i = 0; i < 10; ++i) klase_row->addWidget(tick(klase, QString::number(i), *klasa[i]));
  left->addWidget(klase);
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
  pozicije_ = new selection_panel(ws_.iis1, "POZICIJE:", "pozicija", this);
  jedinice_ = new selection_panel(ws_.iis, "JEDINICE:", "jedinica", this);
  right->addWidget(pozicije_, 1);
  right->addWidget(jedinice_, 1);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  right->addWidget(button, 0, Qt::AlignRight);
  columns->addLayout(right, 1);

  set_background(this, ws_.boje.boja3);
}

bool bilancapoz::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) set_background(this, ws_.boje.boja3);
  return QDialog::event(e);
}

void bilancapoz::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  centre_on_screen(this);
}

bool bilancapoz::pisi() {
  for (date_box* box : {datod_, datdo_}) {
    if (!box->take()) {
      messages().stop("Neispravan datum.", "ispis");
      box->setFocus();
      return false;
    }
  }
  auto page = reports::bilancapoz::pisi(ws_);
  // An empty box now shows the date the open period was given.
  datod_->show_date();
  datdo_->show_date();
  if (!page) {
    messages().error(ws_.report(page.error()));
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_bilancapoz, viewer());
  return true;
}

}  // namespace reports::ui
