#include "registers/ui/register.h"

#include <memory>

#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "ledger/promet2.h"
#include "ledger/ui/promet1.h"
#include "ledger/ui/register3.h"
#include "registers/detail.h"
#include "registers/ui/kpl.h"
#include "registers/ui/novikom.h"
#include "registers/ui/novikpl.h"
#include "registers/ui/novioje.h"
#include "registers/ui/prozori.h"
#include "registers/ui/register_kom.h"
#include "registers/ui/trazi2uni.h"

namespace registers::ui {

void register_registers_windows() { register_registers_windows(std::make_shared<pojmovi>()); }

void register_registers_windows(std::shared_ptr<pojmovi> zadnji) {
  // The last search terms open every register's next search, also after
  // the window was closed and opened again, for as long as the program runs.
  if (!zadnji) zadnji = std::make_shared<pojmovi>();
  app::ui::register_window("kpl", [zadnji](QWidget* parent, app::workspace& ws) {
    if (auto t = detail::open_table(ws, "kpl"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    kpl chart(ws, zadnji.get(), parent);
    chart.exec();
  });
  // The picker's "novi" for accounts: the dialog starts empty, and the
  // number typed, added or not, is what the picker searches for.
  register_novi_zapis(izbor_popis::racuni, [](QWidget* parent, app::workspace& ws) {
    if (auto t = detail::open_table(ws, "kpl"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return std::string();
    }
    app::ui::message_ui boxes(parent);
    novikpl dialog(ws, {}, boxes, parent);
    dialog.exec();
    return dialog.upisano().racun;
  });
  // The partners, units and positions share the last search terms.
  register_partner_windows(zadnji);
  // The universal picker, for the windows of other domains that open it by
  // name (the posting grid's F8, the settings' counter-posting pages).
  app::ui::register_window(
      "trazi2uni", [](QWidget* parent, app::workspace& ws) { otvori_trazi2uni(parent, ws); });
}

void register_windows() {
  register_registers_windows();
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
  ledger::ui::set_okolina_promet2(std::move(o));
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
