// The tools of the settings window: the reviews and the cash-box check of
// the page "alati", the USB stick copies, and the server backup and restore
// of the page "sigurnost".
#include <QApplication>
#include <QLineEdit>

#include "app/report_output.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "settings/alati.h"
#include "settings/azp.h"
#include "settings/ucitavanje.h"
#include "settings/ui/alati_akcije.h"
#include "settings/ui/difo.h"

using app::ui::q;

namespace settings::ui {

// The number follows the six characters of "alati_", so "alati_7" gives 7. Numbers 1, 5, 6 and 7
// have their own branches; whatever else arrives becomes a search by amount: 2 by debit, 3 by
// credit, the rest on both sides.
void difo::alati(const std::string& action) {
  const int n = std::atoi(action.c_str() + 6);
  if (n == 5 || n == 6) return stick(n == 6);
  if (n == 7) return cash_box_check();
  if (n == 1) {
    auto gg = upisana_godina(qobject_cast<QLineEdit*>(control("gg")), dialogs());
    if (!gg) return;
    // The year goes into the workspace's period, so it outlasts this window.
    ws_.period.gg = *gg;
    otvori_pregled(this, ws_, dialogs(), pregled_godine(ws_, *gg));
  } else {
    auto amount = upisani_iznos(qobject_cast<QLineEdit*>(control("duguje")), dialogs());
    if (!amount) return;
    duguje_ = *amount;
    const strana_iznosa side = n == 2   ? strana_iznosa::duguje
                               : n == 3 ? strana_iznosa::potrazuje
                                        : strana_iznosa::oba;
    otvori_pregled(this, ws_, dialogs(), pregled_iznosa(ws_, *amount, side));
  }
  activated();
}

void difo::stick(bool natrag) {
  commit_all();
  otvori_stick(this, ws_, natrag, confirmer_);
  tables_reopened();
}

void difo::cash_box_check() { provjera_blagajne(this, ws_, dialogs(), opener_); }

// The stop icon is tested first, so such a message gets an error box even when it is also marked
// as passing.
void difo::tell(const poruka_servisa& p) {
  if (p.vrsta == poruka_servisa::ikona::stop)
    dialogs().error({p.tekst, ""});
  else if (p.nestaje)
    dialogs().passing(p.tekst);
  else
    dialogs().info(p.tekst);
}

void difo::server_backup() {
  if (!dialogs().yes_no_yes(azp_pitanje)) return;
  const QString caption = windowTitle();
  poruka_servisa p = azp(ws_, [this](const std::string& c) {
    setWindowTitle(q(c));
    // Lets the new caption be painted while the work holds this thread; leaving out user input
    // keeps a click from starting another action meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  setWindowTitle(caption);
  tell(p);
}

void difo::server_restore() {
  const QString caption = windowTitle();
  app::ui::message_ui boxes(this);
  // The callbacks capture `this` and `v.ui` points at the local `boxes`, so `v` must not be used
  // after this function returns.
  ucitavanje_veze v;
  v.natpis = [this](const std::string& c) {
    setWindowTitle(q(c));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  v.izbor = [this](const std::vector<arhiva_na_serveru>& list) {
    std::vector<std::string> shown_rows;
    for (const auto& a : list) shown_rows.push_back(a.prikaz);
    return dialogs().trazi2uni1(shown_rows);
  };
  v.da_ne = [this](const std::string& question) { return dialogs().yes_no(question); };
  v.ui = &boxes;
  auto p = ucitavanjesaservera(ws_, v);
  setWindowTitle(caption);
  // Done whether or not a message came back. The grids get their tables first, then the controls
  // are read again.
  tables_reopened();
  refresh_all();
  if (p) tell(*p);
}

void difo::tables_reopened() {
  for (auto& g : grids_) {
    if (auto t = ws_.tables.get(g->alias)) g->model->set_table(t);
    reload(*g);
  }
}

}  // namespace settings::ui
