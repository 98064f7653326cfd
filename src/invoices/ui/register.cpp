#include "invoices/ui/register.h"

#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "invoices/preracun.h"
#include "invoices/ui/kir.h"
#include "invoices/ui/ktraziufa1.h"
#include "invoices/ui/kur.h"
#include "invoices/ui/novitembl.h"
#include "invoices/ui/novitemkur.h"
#include "ledger/ui/izrada_temeljnice.h"
#include "ledger/ui/register.h"
#include "ledger/ui/register3.h"
#include "registers/detail.h"

namespace invoices::ui {

void register_windows() {
  register_preparations();
  ledger::ui::register_izrada(ledger::predaja::noviizkur, izradi_iz_ulaznih);
  ledger::ui::register_izrada(ledger::predaja::noviizkir, izradi_iz_izlaznih);
  ledger::ui::register_izrada(ledger::predaja::noviizbl, izradi_iz_blagajne1);
  ledger::ui::register_izrada(ledger::predaja::noviizbl1, izradi_iz_blagajne2);
  app::ui::register_window("kur", [](QWidget* parent, app::workspace& ws) {
    if (auto t = ws.tables.require("kur"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    kur book(ws, ledger::ui::zadnja_pretraga(), parent);
    book.exec();
  });
  app::ui::register_window("kir", [](QWidget* parent, app::workspace& ws) {
    if (auto t = ws.tables.require("kir"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    kir book(ws, ledger::ui::zadnja_pretraga(), parent);
    book.exec();
  });
  // The posting window's "URA".
  app::ui::register_window("ktraziufa1", [](QWidget* parent, app::workspace& ws) {
    ledger::ui::nad_prometom(
        parent, ws,
        [&](const ledger::ui::kontekst_prometa& k, app::startup_ui& m, app::opener& v) {
          traziufa1(parent, ws, k, m, v);
        });
  });
  // The posting window's "IRA".
  app::ui::register_window("ktraziifa1", [](QWidget* parent, app::workspace& ws) {
    ledger::ui::nad_prometom(
        parent, ws,
        [&](const ledger::ui::kontekst_prometa& k, app::startup_ui& m, app::opener& v) {
          traziifa1(parent, ws, k, m, v);
        });
  });
}

}  // namespace invoices::ui
