#include "ledger/ui/kpromet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/tem.h"
#include "ledger/ui/pomoc3.h"

namespace ledger::ui {

kpromet::kpromet(app::workspace& ws, std::vector<uint32_t> redovi, zaglavlje_ispisa z,
                 app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      redovi_(std::move(redovi)),
      z_(std::move(z)),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  settings::record& st = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(this);
  auto* ticks = new QGridLayout(box);
  int i = 0;
  for (const auto& c : stupci_kpromet()) {
    auto* t = new QCheckBox(QString::fromUtf8(c.kvacica), box);
    bool& setting = st.*c.postavka;
    t->setChecked(setting);
    connect(t, &QCheckBox::toggled, this, [&setting](bool on) { setting = on; });
    ticks->addWidget(t, i / 5, i % 5);
    stupci_.push_back(t);
    ++i;
  }
  layout->addWidget(box);
  crte_ = grupa_opcija(this, layout, "", natpisi_crta(), st.korcrte, 5);
  izlaz_ = grupa_opcija(this, layout, "", natpisi_preglednika(true), st.korpr_kpromet, 5);
  kvacica(this, layout,
          QString::fromUtf8(nalog(st) ? "piši vrstu naloga" : "piši vrstu temeljnice"),
          st.korpisivrstatem);
  kvacica(this, layout, "dodaj adresu u zaglavlje", st.koradresavazaglavlje);
  kvacica(this, layout, "dodaj OIB u zaglavlje", st.koroibvazaglavlje);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  layout->addWidget(button, 0, Qt::AlignRight);
}

bool kpromet::pisi() {
  auto page = ispis_promet(ws_, redovi_, z_);
  if (!page) {
    prikazi_gresku(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_kpromet, viewer_);
  return true;
}

}  // namespace ledger::ui
