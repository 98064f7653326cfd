#include "ledger/ui/ktem.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/ispis_popisa.h"
#include "ledger/popis.h"
#include "ledger/support.h"
#include "ledger/tem.h"
#include "ledger/ui/pomoc3.h"
#include "ledger/upis.h"

namespace ledger::ui {

ktem::ktem(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : QDialog(parent), ws_(ws), messages_(messages), viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
  settings::record& st = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  crte_ = grupa_opcija(this, layout, "", natpisi_crta(), st.korcrte, 5);
  izlaz_ = grupa_opcija(this, layout, "", natpisi_preglednika(false), st.korpr_ktem, 5);
  auto* row = new QHBoxLayout;
  auto* next = new QPushButton("Dalje", this);
  auto* close = new QPushButton("X", this);
  for (auto* b : {next, close}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  connect(next, &QPushButton::clicked, this, [this] { (void)dalje(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(row);
}

bool ktem::dalje() {
  auto page = ispis_popisa_temeljnica(ws_);
  if (!page) {
    prikazi_gresku(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_ktem, viewer_);
  return true;
}

ktempromet::ktempromet(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                       QWidget* parent)
    : QDialog(parent), ws_(ws), messages_(messages), viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  settings::record& st = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  crte_ = grupa_opcija(this, layout, "", natpisi_crta(), st.korcrte, 5);
  izlaz_ = grupa_opcija(this, layout, "", natpisi_preglednika(false), st.korpr_ktempromet, 5);
  auto* columns = new QGroupBox(this);
  auto* ticks = new QGridLayout(columns);
  int i = 0;
  for (const auto& c : stupci_kpromet()) {
    // The position column belongs to the voucher print's own window.
    if (c.stupac == stupac_ispisa::pozicija) continue;
    auto* t = new QCheckBox(QString::fromUtf8(c.kvacica), columns);
    bool& setting = st.*c.postavka;
    t->setChecked(setting);
    connect(t, &QCheckBox::toggled, this, [&setting](bool on) { setting = on; });
    ticks->addWidget(t, i / 5, i % 5);
    ++i;
  }
  layout->addWidget(columns);
  auto* range = new QHBoxLayout;
  od_ = new QLineEdit(tekst3(std::to_string(detail::whole(st.kortemod))), this);
  do_ = new QLineEdit(tekst3(std::to_string(detail::whole(st.kortemdo))), this);
  range->addWidget(new QLabel("od:", this));
  range->addWidget(od_);
  range->addWidget(new QLabel("do:", this));
  range->addWidget(do_);
  range->addStretch(1);
  layout->addLayout(range);
  auto* kinds = new QGroupBox(this);
  auto* kind_grid = new QGridLayout(kinds);
  for (int k = 1; k <= 20; ++k) {
    bool& setting = st.*kvacice_vrsta()[static_cast<size_t>(k - 1)];
    auto* t =
        new QCheckBox(tekst3(std::to_string(k) + " - " + vrsta_temeljnice(st, k).skraceno), kinds);
    t->setChecked(setting);
    connect(t, &QCheckBox::toggled, this, [&setting](bool on) { setting = on; });
    kind_grid->addWidget(t, (k - 1) / 5, (k - 1) % 5);
  }
  layout->addWidget(kinds);
  kvacica(this, layout, "svaka temeljnica na svoju stranicu", st.korprinttemstr);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  layout->addWidget(button, 0, Qt::AlignRight);
}

bool ktempromet::pisi() {
  auto from = broj_upisa(od_->text().toStdString());
  auto to = broj_upisa(do_->text().toStdString());
  if (!from || !to) {
    prikazi_gresku(ws_, messages_, from ? to.error() : from.error());
    return false;
  }
  ws_.settings.kortemod = platform::decimal(*from);
  ws_.settings.kortemdo = platform::decimal(*to);
  auto page = okprintajoddo(ws_);
  if (!page) {
    prikazi_gresku(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_ktempromet, viewer_);
  return true;
}

}  // namespace ledger::ui
