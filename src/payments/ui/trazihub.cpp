/*
 * Posts the payments of a chosen batch into the open voucher, in one pass from lock check to
 * picker to posting, and stops at the first step that fails or is declined.
 */
#include "payments/ui/trazihub.h"

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "ledger/tem.h"
#include "payments/trazihub.h"
#include "payments/ui/trazi2vrk.h"

namespace payments::ui {

void trazihub(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k) {
  ledger::ui::nad_prometom(parent, k, [&](app::startup_ui& m, app::opener&) {
    const ledger::otvorena_temeljnica& t = k.temeljnica;
    // A locked voucher is refused before the picker opens, so no batch is chosen in vain.
    if (t.lokot) {
      m.info(ledger::poruka_zakljucana(ws.settings), "");
      return;
    }
    const std::string tip = izaberi_seriju(parent, ws);
    if (tip.empty()) return;
    upis_huba u{tip, t.codedok, t.lokot, t.datumold, t.nazivold, {}};
    if (k.sljedeci_erbe) {
      auto erbe = k.sljedeci_erbe();
      if (!erbe) return app::ui::show_failure(ws, m, erbe.error());
      u.erbe = *erbe;
    }
    auto done = payments::trazihub(ws, u);
    if (!done) return app::ui::show_failure(ws, m, done.error());
    app::ui::show_all(m, done->poruke);
    // The grid moves only when a line was written and the caller gave a way to move it.
    if (!done->zadnji_codepro.empty() && k.vrati_na) k.vrati_na(done->zadnji_codepro);
  });
}

}  // namespace payments::ui
