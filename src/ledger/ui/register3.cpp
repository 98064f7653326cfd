#include "ledger/ui/register3.h"

#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "ledger/otvori.h"
#include "ledger/support.h"
#include "ledger/tem.h"
#include "ledger/ui/kpromet.h"
#include "ledger/ui/kpromet1.h"
#include "ledger/ui/ktraziotv.h"
#include "ledger/ui/okolina.h"
#include "ledger/ui/povratak.h"
#include "ledger/ui/trazipromet.h"
#include "ledger/ui/zbrojracuni.h"

namespace ledger::ui {

namespace {

app::startup_ui* poruke_prometa = nullptr;
app::opener* preglednik_prometa = nullptr;

std::optional<kontekst_prometa>& kontekst() {
  static std::optional<kontekst_prometa> k;
  return k;
}

}  // namespace

void nad_prometom(
    QWidget* parent, app::workspace& ws,
    const std::function<void(const kontekst_prometa&, app::startup_ui&, app::opener&)>& open) {
  app::ui::message_ui desktop_boxes(parent);
  app::ui::desktop_opener desktop_viewer(parent);
  app::startup_ui& boxes = poruke_prometa ? *poruke_prometa : desktop_boxes;
  app::opener& viewer = preglednik_prometa ? *preglednik_prometa : desktop_viewer;
  if (!kontekst()) {
    boxes.info(
        nalog(ws.settings) ? "Nijedan nalog nije otvoren." : "Nijedna temeljnica nije otvorena.",
        "");
    return;
  }
  const kontekst_prometa k = *kontekst();
  open(k, boxes, viewer);
}

void postavi_kontekst_prometa(std::optional<kontekst_prometa> k) { kontekst() = std::move(k); }

void postavi_poruke_prometa(app::startup_ui* ui, app::opener* viewer) {
  poruke_prometa = ui;
  preglednik_prometa = viewer;
}

void otvori_promet2(QWidget* parent, app::workspace& ws, stanje_promet2 s) {
  promet2 window(ws, std::move(s), okolina_promet2_prozora(ws), parent);
  window.exec();
}

void prozor_prometa(const std::string& ime, QWidget* parent, app::workspace& ws) {
  // The texts searched last are offered again for as long as the program runs.
  static trazenje_prometa zadnje;
  nad_prometom(parent, ws, [&](const kontekst_prometa& k, app::startup_ui& m, app::opener& v) {
    const otvorena_temeljnica& t = k.temeljnica;
    if (ime == "kpromet") {
      kpromet dialog(ws, k.redovi, {t.imedok, t.vrstatem, t.datumtem}, m, v, parent);
      dialog.exec();
    } else if (ime == "kpromet1") {
      kpromet1 dialog(ws, k.redovi, t.imedok, m, v, parent);
      dialog.exec();
    } else if (ime == "povratak") {
      (void)otvori_povratak(parent, ws, t, m);
    } else if (ime == "zbrojracuni") {
      zbrojracuni dialog(ws, t.old_codedok.empty() ? t.codedok : t.old_codedok, t.imedok, t.imetem,
                         m, v, parent);
      dialog.exec();
    } else if (ime == "traziotv") {
      traziotv(parent, ws, k, m, v);
    } else if (ime == "trazipromet") {
      trazipromet dialog(zadnje, parent);
      if (dialog.exec() != QDialog::Accepted) return;
      trazenje_prometa asked = dialog.trazenje();
      auto hit = trazi_promet(ws, k.redovi, k.tekuci, asked);
      zadnje = asked;
      if (!hit) return app::ui::show_failure(ws, m, hit.error());
      if (*hit == 0) return m.info(nema_pronadjenih_stavki, "");
      if (k.idi) k.idi(*hit);
    }
  });
}

}  // namespace ledger::ui
