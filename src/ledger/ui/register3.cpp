/*
 * Opens the windows that stand over a posting window and the plain grid itself. `prozor_prometa`
 * picks the window by its name and runs it inside `nad_prometom`, which supplies the messages and
 * the viewer. A name it does not know opens nothing.
 */
#include "ledger/ui/register3.h"

#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "ledger/otvori.h"
#include "ledger/tem.h"
#include "ledger/ui/kpromet.h"
#include "ledger/ui/kpromet1.h"
#include "ledger/ui/ktraziotv.h"
#include "ledger/ui/okolina.h"
#include "ledger/ui/povratak.h"
#include "ledger/ui/trazipromet.h"
#include "ledger/ui/zbrojracuni.h"

namespace ledger::ui {

void nad_prometom(QWidget* parent, const kontekst_prometa& k,
                  const std::function<void(app::startup_ui&, app::opener&)>& open) {
  app::ui::message_ui desktop_boxes(parent);
  app::ui::desktop_opener desktop_viewer(parent);
  // Messages and viewer are chosen separately, so a context may give one and leave the other to
  // the desktop. The desktop objects live only until `open` returns, so it must not keep them.
  open(k.poruke ? *k.poruke : desktop_boxes, k.preglednik ? *k.preglednik : desktop_viewer);
}

void otvori_promet2(QWidget* parent, app::workspace& ws, stanje_promet2 s) {
  promet2 window(ws, std::move(s), okolina_promet2_prozora(ws), parent);
  window.exec();
}

void prozor_prometa(const std::string& ime, QWidget* parent, app::workspace& ws,
                    const kontekst_prometa& k) {
  // The texts searched last are offered again for as long as the program runs.
  static trazenje_prometa zadnje;
  nad_prometom(parent, k, [&](app::startup_ui& m, app::opener& v) {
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
      // The older document code wins when there is one; the current code serves only when it is
      // empty.
      zbrojracuni dialog(ws, t.old_codedok.empty() ? t.codedok : t.old_codedok, t.imedok, t.imetem,
                         m, v, parent);
      dialog.exec();
    } else if (ime == "traziotv") {
      traziotv(parent, ws, k, m, v);
    } else if (ime == "trazipromet") {
      trazipromet dialog(zadnje, parent);
      // A cancelled dialog leaves the remembered texts as they were.
      if (dialog.exec() != QDialog::Accepted) return;
      trazenje_prometa asked = dialog.trazenje();
      auto hit = trazi_promet(ws, k.redovi, k.tekuci, asked);
      // Stored before the result is checked, so the texts are offered again even after a search
      // that failed or found nothing.
      zadnje = asked;
      if (!hit) return app::ui::show_failure(ws, m, hit.error());
      // Record number 0 stands for no hit.
      if (*hit == 0) return m.info(nema_pronadjenih_stavki, "");
      if (k.idi) k.idi(*hit);
    }
  });
}

}  // namespace ledger::ui
