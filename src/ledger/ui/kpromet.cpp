/*
 * Fills the voucher print's window with controls bound to the settings and prints a fixed set of
 * rows. The rows and the head are moved in at construction, so a second press of the button prints
 * the same postings, while the options follow the ticks as they then stand.
 */
#include "ledger/ui/kpromet.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "ledger/tem.h"
#include "ledger/ui/stupci_ispisa.h"

namespace ledger::ui {

namespace {

// The viewers' captions with "chrome" in the place of "k-meleon".
std::vector<QString> natpisi_preglednika_chrome() {
  std::vector<QString> c = app::ui::viewer_captions();
  c[3] = "chrome";
  return c;
}

}  // namespace

kpromet::kpromet(app::workspace& ws, std::vector<uint32_t> redovi, zaglavlje_ispisa z,
                 app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent),
      redovi_(std::move(redovi)),
      z_(std::move(z)) {
  settings::record& st = ws_.settings;
  // The last argument asks for the position column too, which the from-to voucher window leaves
  // out.
  stupci_ = dodaj_stupce(this, body(), st, true);
  add_rules();
  add_viewers(st.korpr_kpromet, natpisi_preglednika_chrome());
  // Only the wording depends on nalog(st); both captions tick the same setting.
  const QString kind = QString::fromUtf8(nalog(st) ? "piši vrstu naloga" : "piši vrstu temeljnice");
  body()->addWidget(app::ui::tick(this, kind, st.korpisivrstatem));
  body()->addWidget(app::ui::tick(this, "dodaj adresu u zaglavlje", st.koradresavazaglavlje));
  body()->addWidget(app::ui::tick(this, "dodaj OIB u zaglavlje", st.koroibvazaglavlje));
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
}

bool kpromet::pisi() {
  return hand_over(ispis_promet(ws_, redovi_, z_), ws_.settings.korpr_kpromet);
}

}  // namespace ledger::ui
