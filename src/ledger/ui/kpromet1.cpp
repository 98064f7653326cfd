#include "ledger/ui/kpromet1.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/ispis_temeljnice.h"
#include "ledger/ui/pomoc3.h"

namespace ledger::ui {

kpromet1::kpromet1(app::workspace& ws, std::vector<uint32_t> redovi, std::string imedok,
                   app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      redovi_(std::move(redovi)),
      imedok_(std::move(imedok)),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  settings::record& st = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  crte_ = grupa_opcija(this, layout, "", natpisi_crta(), st.korcrte, 5);
  skraceno_ = kvacica(this, layout, QString::fromUtf8("skraćeni ispis"), st.korskrispis);
  izlaz_ = grupa_opcija(this, layout, "", natpisi_preglednika(false), st.korpr_kpromet1, 5);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  layout->addWidget(button, 0, Qt::AlignRight);
}

bool kpromet1::pisi() {
  // The settings are kept before the print, as the ticks stand.
  if (auto st = ws_.save_settings(); !st.ok()) prikazi_gresku(ws_, messages_, st);
  auto page = ispis_promet1(ws_, redovi_, imedok_);
  if (!page) {
    prikazi_gresku(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_kpromet1, viewer_);
  return true;
}

}  // namespace ledger::ui
