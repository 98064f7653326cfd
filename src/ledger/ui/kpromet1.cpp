/*
 * Prints the rows and imedok given at construction, under options that the controls keep in the
 * settings; pisi() saves those settings, makes the page and hands it to the base dialog.
 */
#include "ledger/ui/kpromet1.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "ledger/ispis_temeljnice.h"

namespace ledger::ui {

kpromet1::kpromet1(app::workspace& ws, std::vector<uint32_t> redovi, std::string imedok,
                   app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent),
      redovi_(std::move(redovi)),
      imedok_(std::move(imedok)) {
  settings::record& st = ws_.settings;
  add_rules();
  skraceno_ = app::ui::tick(this, QString::fromUtf8("skraćeni ispis"), st.korskrispis);
  body()->addWidget(skraceno_);
  add_viewers(st.korpr_kpromet1);
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
}

bool kpromet1::pisi() {
  // The settings are kept before the print, as the ticks stand.
  if (auto st = ws_.save_settings(); !st.ok()) app::ui::show_failure(ws_, messages_, st);
  // A failed save is only reported: the print still runs, with the settings as they are in memory.
  return hand_over(ispis_promet1(ws_, redovi_, imedok_), ws_.settings.korpr_kpromet1);
}

}  // namespace ledger::ui
