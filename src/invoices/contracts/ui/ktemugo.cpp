/*
 * Serves both lists of the register with one dialog class: the kind given at construction picks
 * the viewer setting, the buttons and the list that "piši" hands over.
 */
#include "invoices/contracts/ui/ktemugo.h"

#include <QPushButton>

#include "app/ui/desktop_opener.h"
#include "app/ui/messages.h"
#include "invoices/contracts/popis_ugovora.h"

namespace invoices::ui {

ktemugo::ktemugo(app::workspace& ws, vrsta_ugovora v, app::startup_ui& messages,
                 app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "ispis", v == vrsta_ugovora::ugovor),
      v_(v) {
  add_rules();
  const bool ugovor = v_ == vrsta_ugovora::ugovor;
  add_viewers(ugovor ? ws_.settings.korpr_ktemugo : ws_.settings.korpr_ktemnar);
  if (ugovor) {
    add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  } else {
    // This call gives back the button without an action, so the click is connected here, while
    // `add_print` takes the action itself.
    QPushButton* p = add_print_and_x(QString::fromUtf8("piši"));
    connect(p, &QPushButton::clicked, this, [this] { (void)pisi(); });
  }
}

bool ktemugo::pisi() {
  return hand_over(v_ == vrsta_ugovora::ugovor ? popis_ugovora(ws_) : popis_narudzbi(ws_));
}

namespace {

void otvori(QWidget* parent, app::workspace& ws, vrsta_ugovora v) {
  // Declared before the dialog so that both outlive it.
  app::ui::desktop_opener viewer(parent);
  app::ui::message_ui m(parent);
  ktemugo d(ws, v, m, viewer, parent);
  d.exec();
}

}  // namespace

void otvori_ktemnar(QWidget* parent, app::workspace& ws) {
  otvori(parent, ws, vrsta_ugovora::narudzbenica);
}
void otvori_ktemugo(QWidget* parent, app::workspace& ws) {
  otvori(parent, ws, vrsta_ugovora::ugovor);
}

}  // namespace invoices::ui
