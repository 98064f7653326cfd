#include "ledger/ui/kpromet.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "ledger/tem.h"

namespace ledger::ui {

kpromet::kpromet(app::workspace& ws, std::vector<uint32_t> redovi, zaglavlje_ispisa z,
                 app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : ispis_dijalog(ws, messages, viewer, parent), redovi_(std::move(redovi)), z_(std::move(z)) {
  settings::record& st = ws_.settings;
  stupci_ = dodaj_stupce(true);
  dodaj_crte();
  dodaj_izlaz(st.korpr_kpromet, natpisi_preglednika_chrome());
  const QString kind = QString::fromUtf8(nalog(st) ? "piši vrstu naloga" : "piši vrstu temeljnice");
  layout_->addWidget(app::ui::tick(this, kind, st.korpisivrstatem));
  layout_->addWidget(app::ui::tick(this, "dodaj adresu u zaglavlje", st.koradresavazaglavlje));
  layout_->addWidget(app::ui::tick(this, "dodaj OIB u zaglavlje", st.koroibvazaglavlje));
  dodaj_pisi([this] { (void)pisi(); });
}

bool kpromet::pisi() { return otvori(ispis_promet(ws_, redovi_, z_), ws_.settings.korpr_kpromet); }

}  // namespace ledger::ui
