#include "registers/ui/register.h"

#include <memory>

#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "ledger/promet2.h"
#include "ledger/ui/promet1.h"
#include "ledger/ui/register3.h"
#include "registers/priprema.h"
#include "registers/ui/kom.h"
#include "registers/ui/kpl.h"
#include "registers/ui/novikom.h"
#include "registers/ui/novikpl.h"
#include "registers/ui/novioje.h"
#include "registers/ui/novipoz.h"
#include "registers/ui/oje.h"
#include "registers/ui/poz.h"
#include "registers/ui/prozori.h"
#include "registers/ui/trazi2uni.h"

namespace registers::ui {

namespace {

// Opens the window of a register whose table is open; the error handler
// tells when it is not.
template <class Window>
app::window_opener opener(std::shared_ptr<pojmovi> zadnji, const char* alias) {
  return [zadnji, alias](QWidget* parent, app::workspace& ws) {
    if (auto t = ws.tables.require(alias); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    Window w(ws, zadnji.get(), parent);
    w.exec();
  };
}

}  // namespace

void declare_windows(app::window_registry& windows) {
  // The last search terms open every register's next search, also after
  // the window was closed and opened again, for as long as the program runs.
  auto zadnji = std::make_shared<pojmovi>();
  windows.declare({.name = "kpl",
                   .caption = "računski plan",
                   .log_name = "RAČUNSKI PLAN",
                   .prepare = &pripremi_kpl,
                   .open = opener<kpl>(zadnji, "kpl")});
  windows.declare({.name = "kom",
                   .caption = "komitenti",
                   .log_name = "KOMITENTI",
                   .prepare = &pripremi_kom,
                   .open = opener<kom>(zadnji, "kom")});
  windows.declare({.name = "oje",
                   .caption = "jedinice",
                   .log_name = "JEDINICE",
                   .prepare = &pripremi_kom,
                   .open = opener<oje>(zadnji, "oje")});
  windows.declare({.name = "poz",
                   .caption = "pozicije",
                   .log_name = "POZICIJE",
                   .prepare = &pripremi_poz,
                   .open = opener<poz>(zadnji, "poz")});
  // The universal picker, for the windows of other domains that open it by
  // name (the posting grid's F8, the settings' counter-posting pages).
  windows.declare(app::ui::picker_window_name, &otvori_trazi2uni);

  // The new-record dialogs the picker's "novi" and the windows of other
  // domains open for a code the register lacks.
  windows.declare(app::ui::new_record_window("novikpl"),
                  [](QWidget* parent, app::workspace& ws, const app::ui::new_record_request& r) {
                    app::ui::message_ui boxes(parent);
                    novikpl dialog(ws, {r.code, "", false, false}, boxes, parent);
                    dialog.exec();
                    return app::ui::new_record{dialog.dodan() != 0, dialog.upisano().racun};
                  });
  windows.declare(app::ui::new_record_window("novioje"), &novioje);
  windows.declare(app::ui::new_record_window("novikom"), &novikom);
  windows.declare(app::ui::new_record_window("novipoz"), &novipoz);

  // The card posting grids: of an account from the chart, of a partner
  // from the partners window and the settings tools' reviews, of a unit.
  windows.declare(promet1_name, [](QWidget* parent, app::workspace& ws, const prikaz_prometa& p) {
    ledger::ui::otvori_karticu(
        parent, ws, {ledger::kartica::vrsta::racun, p.imedok, p.racun, p.stavke, p.samo_na_racunu});
  });
  windows.declare(promet_prozor_name("promet11"),
                  [](QWidget* parent, app::workspace& ws, const prikaz_stavki& p) {
                    ledger::ui::otvori_karticu(
                        parent, ws, {ledger::kartica::vrsta::komitent, p.imedok, "", p.stavke});
                  });
  windows.declare(promet_prozor_name("prometoj"),
                  [](QWidget* parent, app::workspace& ws, const prikaz_stavki& p) {
                    ledger::ui::otvori_karticu(
                        parent, ws, {ledger::kartica::vrsta::jedinica, p.imedok, "", p.stavke});
                  });
  // A position's postings in the plain posting grid, under its heading.
  windows.declare(promet_prozor_name("promet2"), [](QWidget* parent, app::workspace& ws,
                                                    const prikaz_stavki& p) {
    ledger::ui::otvori_promet2(parent, ws, ledger::promet2_pozicije(p.sifra, p.imedok));
  });
}

}  // namespace registers::ui
