#include "ledger/ui/kpromet1.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "ledger/ispis_temeljnice.h"

namespace ledger::ui {

kpromet1::kpromet1(app::workspace& ws, std::vector<uint32_t> redovi, std::string imedok,
                   app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : ispis_dijalog(ws, messages, viewer, parent),
      redovi_(std::move(redovi)),
      imedok_(std::move(imedok)) {
  settings::record& st = ws_.settings;
  dodaj_crte();
  skraceno_ = app::ui::tick(this, QString::fromUtf8("skraćeni ispis"), st.korskrispis);
  layout_->addWidget(skraceno_);
  dodaj_izlaz(st.korpr_kpromet1);
  dodaj_pisi([this] { (void)pisi(); });
}

bool kpromet1::pisi() {
  // The settings are kept before the print, as the ticks stand.
  if (auto st = ws_.save_settings(); !st.ok()) prikazi_gresku(ws_, messages_, st);
  return otvori(ispis_promet1(ws_, redovi_, imedok_), ws_.settings.korpr_kpromet1);
}

}  // namespace ledger::ui
