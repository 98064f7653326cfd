#include "registers/ui/register.h"

#include <memory>

#include "app/ui/messages.h"
#include "ledger/promet2.h"
#include "ledger/ui/promet1.h"
#include "ledger/ui/register3.h"
#include "registers/detail.h"
#include "registers/kom_unos.h"
#include "registers/oje.h"
#include "registers/poz.h"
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
#include "registers/ui/register_kom.h"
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

// The picker's "novi": the register's next code is proposed, and the code
// typed, added or not, is what the picker searches for.
template <class Next>
novi_zapis new_record(bool (*dialog)(QWidget*, app::workspace&, std::string, std::string*),
                      Next next) {
  return [dialog, next](QWidget* parent, app::workspace& ws) {
    auto code = next(ws);
    std::string typed;
    dialog(parent, ws, code ? *code : std::string(), &typed);
    return typed;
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
  windows.declare({.name = "trazi2uni", .open = [](QWidget* parent, app::workspace& ws) {
                     otvori_trazi2uni(parent, ws);
                   }});

  // The picker's "novi" for accounts: the dialog starts empty, and the
  // number typed, added or not, is what the picker searches for.
  register_novi_zapis(izbor_popis::racuni, [](QWidget* parent, app::workspace& ws) {
    if (auto t = ws.tables.require("kpl"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return std::string();
    }
    app::ui::message_ui boxes(parent);
    novikpl dialog(ws, {}, boxes, parent);
    dialog.exec();
    return dialog.upisano().racun;
  });
  register_novi_zapis(izbor_popis::komitenti, new_record(&novikom, [](const app::workspace& ws) {
                        return registers::kom::sljedeca_sifra(ws);
                      }));
  register_novi_zapis(izbor_popis::jedinice, new_record(&novioje, [](const app::workspace& ws) {
                        return registers::oje::sljedeca_sifra(ws);
                      }));
  register_novi_zapis(izbor_popis::pozicije, new_record(&novipoz, [](const app::workspace& ws) {
                        return registers::poz::sljedeca_sifra(ws);
                      }));

  ledger::ui::okolina_promet2 o;
  o.izbornik = [](app::workspace& ws) { otvori_trazi2uni(nullptr, ws); };
  o.novi_racun = [](QWidget* parent, app::workspace& ws, const std::string& racun) {
    app::ui::message_ui boxes(parent);
    novikpl dialog(ws, {racun, "", false, false}, boxes, parent);
    dialog.exec();
  };
  o.nova_jedinica = [](QWidget* parent, app::workspace& ws, const std::string& soje) {
    (void)novioje(parent, ws, soje);
  };
  ledger::ui::set_okolina_promet2(o);
  // The card posting grids: of an account from the chart, of a partner
  // from the partners window and the settings tools' reviews, of a unit.
  ledger::ui::okolina_kartice k;
  k.izbornik = o.izbornik;
  k.novi_racun = o.novi_racun;
  k.nova_jedinica = o.nova_jedinica;
  k.novi_komitent = [](QWidget* parent, app::workspace& ws, const std::string& skom) {
    (void)novikom(parent, ws, skom);
  };
  register_promet1([k](QWidget* parent, app::workspace& ws, const prikaz_prometa& p) {
    ledger::ui::otvori_karticu(parent, ws,
                               {ledger::kartica::vrsta::racun, p.imedok, p.racun, p.stavke}, k);
  });
  register_promet_prozor(
      "promet11", [k](QWidget* parent, app::workspace& ws, const prikaz_stavki& p) {
        ledger::ui::otvori_karticu(parent, ws,
                                   {ledger::kartica::vrsta::komitent, p.imedok, "", p.stavke}, k);
      });
  register_promet_prozor(
      "prometoj", [k](QWidget* parent, app::workspace& ws, const prikaz_stavki& p) {
        ledger::ui::otvori_karticu(parent, ws,
                                   {ledger::kartica::vrsta::jedinica, p.imedok, "", p.stavke}, k);
      });
}

}  // namespace registers::ui
