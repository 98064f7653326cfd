#include "invoices/ui/register.h"

#include <memory>

#include "app/pick_lists.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "invoices/books/preracun.h"
#include "invoices/ui/kir.h"
#include "invoices/offers/ui/kpo.h"
#include "invoices/paying/ui/ktraziufa1.h"
#include "invoices/paying/ui/trazi2ufa.h"
#include "invoices/ui/kur.h"
#include "invoices/contracts/ui/nar.h"
#include "invoices/offers/ui/noviizponuda.h"
#include "invoices/journal/ui/novitembl.h"
#include "invoices/journal/ui/novitemkur.h"
#include "invoices/contracts/ui/ugo.h"
#include "ledger/ui/izrada_temeljnice.h"
#include "ledger/ui/register.h"
#include "ledger/ui/register3.h"

namespace invoices::ui {

void declare_windows(app::window_registry& windows) {
  // The vouchers the voucher list's "dalje" hands over to the books.
  using ledger::predaja;
  using ledger::ui::izrada_name;
  windows.declare(izrada_name(predaja::noviizkur), &izradi_iz_ulaznih);
  windows.declare(izrada_name(predaja::noviizkir), &izradi_iz_izlaznih);
  windows.declare(izrada_name(predaja::noviizbl), &izradi_iz_blagajne1);
  windows.declare(izrada_name(predaja::noviizbl1), &izradi_iz_blagajne2);
  // The date of the statements of open items both books print (`datumios`),
  // kept until the program ends: the day of the first book opened, until
  // the user types another.
  auto datum_ios = std::make_shared<platform::date>();
  auto datum_ios_za = [datum_ios](app::workspace& ws) {
    if (datum_ios->empty()) *datum_ios = ws.env().now().day;
    return datum_ios.get();
  };
  // The partner picker's option "naziv+oib" / "naziv+iban" the entry
  // windows of both books share, kept until the program ends.
  auto komizboroibiban = std::make_shared<int>(1);
  // The unpaid invoices of both books, as opening a book lists them for the
  // posting window's payments, kept until the program ends.
  auto neplaceni = std::make_shared<neplaceni_racuni>();
  windows.declare({.name = "kur",
                   .caption = "ulazni računi",
                   .log_name = "ULAZNI RAČUNI",
                   .prepare = [neplaceni](app::workspace& ws,
                                          app::preparing& p) { pripremi_kur(ws, p, *neplaceni); },
                   .open =
                       [datum_ios_za, komizboroibiban](QWidget* parent, app::workspace& ws) {
                         if (auto t = ws.tables.require("kur"); !t) {
                           app::ui::message_ui(parent).error(ws.report(t.error()));
                           return;
                         }
                         kur book(ws, ledger::ui::zadnja_pretraga(), parent);
                         book.set_datum_ios(datum_ios_za(ws));
                         book.set_komizboroibiban(komizboroibiban.get());
                         book.exec();
                       }});
  // What the book keeps from one opening to the next, for as long as the
  // program runs.
  auto stanje = std::make_shared<stanje_kir>();
  windows.declare(
      {.name = "kir",
       .caption = "izlazni računi",
       .log_name = "IZLAZNI RAČUNI",
       .prepare = [neplaceni](app::workspace& ws,
                              app::preparing& p) { pripremi_kir(ws, p, *neplaceni); },
       .open =
           [stanje, datum_ios_za, komizboroibiban](QWidget* parent, app::workspace& ws) {
             if (auto t = ws.tables.require("kir"); !t) {
               app::ui::message_ui(parent).error(ws.report(t.error()));
               return;
             }
             kir book(ws, ledger::ui::zadnja_pretraga(), *stanje, parent);
             book.set_datum_ios(datum_ios_za(ws));
             book.set_komizboroibiban(komizboroibiban.get());
             book.exec();
           }});
  windows.declare({.name = "kpo",
                   .caption = "ponude",
                   .log_name = "PONUDE",
                   .open = [](QWidget* parent, app::workspace& ws) {
                     for (const char* alias : {"kpo", "ponude"})
                       if (auto t = ws.tables.require(alias); !t) {
                         app::ui::message_ui(parent).error(ws.report(t.error()));
                         return;
                       }
                     kpo list(ws, parent);
                     list.exec();
                   }});
  // The contracts and orders, each window its kind of the register; the
  // partner pickers of their dialogs list the partners by name.
  windows.declare(
      {.name = "ugo",
       .caption = "ugovori",
       .log_name = "UGOVORI",
       .prepare = [](app::workspace& ws, app::preparing& p) { p.fail(app::build_ardob(ws, true)); },
       .open =
           [](QWidget* parent, app::workspace& ws) {
             if (auto t = ws.tables.require("ugo"); !t) {
               app::ui::message_ui(parent).error(ws.report(t.error()));
               return;
             }
             ugo w(ws, parent);
             w.exec();
           }});
  windows.declare(
      {.name = "nar",
       .caption = "narudžbenice",
       .log_name = "NARUDŽBENICE",
       .prepare = [](app::workspace& ws, app::preparing& p) { p.fail(app::build_ardob(ws, true)); },
       .open =
           [](QWidget* parent, app::workspace& ws) {
             for (const char* alias : {"ugo", "prometm"})
               if (auto t = ws.tables.require(alias); !t) {
                 app::ui::message_ui(parent).error(ws.report(t.error()));
                 return;
               }
             nar w(ws, parent);
             w.exec();
           }});
  // The bulk invoicing's "novi iz ponuda".
  windows.declare({.name = "noviizponuda", .open = [](QWidget* parent, app::workspace& ws) {
                     (void)novi_iz_ponuda(parent, ws);
                   }});
  // The posting window's "URA" and "IRA".
  windows.declare(ledger::ui::prozor_nad_prometom_name("ktraziufa1"),
                  [](QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k) {
                    ledger::ui::nad_prometom(parent, k, [&](app::startup_ui& m, app::opener& v) {
                      traziufa1(parent, ws, k, m, v);
                    });
                  });
  windows.declare(ledger::ui::prozor_nad_prometom_name("ktraziifa1"),
                  [](QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k) {
                    ledger::ui::nad_prometom(parent, k, [&](app::startup_ui& m, app::opener& v) {
                      traziifa1(parent, ws, k, m, v);
                    });
                  });
  // The voucher's one payment posting recorded as paid on an invoice of
  // either book, without a posting; no control of the posting window opens
  // them.
  windows.declare(
      ledger::ui::prozor_nad_prometom_name("trazi2ufa"),
      [neplaceni](QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k) {
        ledger::ui::nad_prometom(parent, k, [&](app::startup_ui& m, app::opener&) {
          traziufa(parent, ws, k, m, neplaceni->ulazni);
        });
      });
  windows.declare(
      ledger::ui::prozor_nad_prometom_name("trazi2ifa"),
      [neplaceni](QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k) {
        ledger::ui::nad_prometom(parent, k, [&](app::startup_ui& m, app::opener&) {
          traziifa(parent, ws, k, m, neplaceni->izlazni);
        });
      });
}

}  // namespace invoices::ui
