/*
 * Runs the print windows of a budget's revenue and expense rows, and gives the budget windows one
 * shared way to report a print. One class serves both sides and both kinds of print: the side
 * chooses the viewer setting, and the projection flag chooses the function that writes the page.
 */
#include "plan/ui/kprorpri.h"

#include <QEvent>
#include <QLayout>
#include <QPushButton>

#include "app/ui/bound_controls.h"
#include "app/ui/dialog.h"
#include "app/ui/failure.h"
#include "plan/proracun_ispis.h"

namespace plan::ui {

bool predaj_ispis(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                  const platform::result<ispis>& r, const platform::decimal& korpr) {
  if (!r) {
    app::ui::show_failure(ws, messages, r.error());
    return false;
  }
  for (const auto& g : r->greske) app::ui::show_failure(ws, messages, g);
  for (const auto& n : r->napomene) messages.info(n, "");
  app::hitivanka(ws, korpr, viewer);
  return true;
}

kprorpri::kprorpri(app::workspace& ws, const otvoreni_proracun& o, vrsta v, bool projekcija,
                   app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "ispis"),
      o_(o),
      vrsta_(v),
      projekcija_(projekcija) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  add_rules();
  add_viewers(v == vrsta::prihodi ? ws_.settings.korpr_kpropri : ws_.settings.korpr_kproras);
  pisi_ = add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  app::ui::set_background(this, ws_.boje.boja3);
  // The layout holds the window at the size its controls need, so the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool kprorpri::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) app::ui::set_background(this, ws_.boje.boja3);
  return app::ui::print_dialog::event(e);
}

bool kprorpri::pisi() {
  auto r = projekcija_ ? ispisi_projekciju(ws_, o_, vrsta_) : ispisi_stavke_proracuna(ws_, o_, vrsta_);
  const bool ok = hand_over(r ? platform::result<std::string>(r->ime)
                              : platform::result<std::string>(r.error()));
  // Just a projection that was handed over closes the window; after a failure it stays open for
  // another try.
  if (ok && projekcija_) accept();
  return ok;
}

}  // namespace plan::ui
