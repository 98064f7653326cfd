/*
 * Runs the search of one book from inside the shared search dialog: the base calls the lambda with
 * what was typed and gets back the number of hits or an error, while the hits themselves stay in
 * `hits_` for `pogoci`.
 */
#include "invoices/ui/trazikur.h"

#include "app/ui/bound_controls.h"
#include "invoices/entry/ui/unos.h"

namespace invoices::ui {

trazikur::trazikur(app::workspace& ws, const opis_knjige& o, int64_t knjiga,
                   ledger::pretraga& zadnja, app::startup_ui& ui, QWidget* parent)
    : ledger::ui::trazitem(
          ws, zadnja, ui,
          [this, &ws, &o, knjiga](const ledger::pretraga& p) -> platform::result<size_t> {
            app::breadcrumb mrvica(ws, o.procedura_trazenja);
            auto hits = trazi_u_knjizi(ws, o, knjiga, p);
            if (!hits) return hits.error();
            // Reached only after a successful search.
            hits_ = std::move(*hits);
            return hits_.size();
          },
          parent) {
  set_naslov_poruke("");
  app::ui::set_background(this, ws.boje.boja1);
}

void trazikur::showEvent(QShowEvent* e) {
  ledger::ui::trazitem::showEvent(e);
  uz_desni_rub(this);
}

}  // namespace invoices::ui
