/*
 * Shows a small window with two ticks bound to their settings, and prints the cost lines with the
 * choices copied in when it was opened.
 */
#include "invoices/prints/ui/kkurkon.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/dialog.h"
#include "invoices/prints/ispis_kontiranja.h"

namespace invoices::ui {

kkurkon::kkurkon(app::workspace& ws, izbor_ispisa izbor, app::startup_ui& messages,
                 app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "ispis kontiranja"),
      izbor_(std::move(izbor)) {
  settings::record& s = ws_.settings;
  po_jedinicama_ = app::ui::tick(this, "rekapitulacija po jedinicama", s.korrekpojed);
  po_pozicijama_ = app::ui::tick(this, "rekapitulacija po pozicijama", s.korrekpopoz);
  body()->addWidget(po_jedinicama_);
  body()->addWidget(po_pozicijama_);
  add_print(QString::fromUtf8("piši"), [this] { pisi(); });
}

void kkurkon::pisi() {
  // Ends the window first, but exec() returns to its caller only after this method is done, so
  // `written_` is set by the time napisano() is asked.
  accept();
  written_ =
      hand_over(ispis_kontiranja(ws_, izbor_, {ws_.settings.korrekpojed, ws_.settings.korrekpopoz}),
                ws_.settings.korpr_kkur);
}

void kkurkon::showEvent(QShowEvent* e) {
  app::ui::print_dialog::showEvent(e);
  app::ui::centre_on_screen(this);
}

}  // namespace invoices::ui
