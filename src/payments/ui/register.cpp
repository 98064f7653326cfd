/*
 * Registers the windows of the payment orders by name, so that the main menu, the books and the
 * posting grid can open them through the registry. The handlers that lead to orders capture the
 * shared print position by value, so the integer lives as long as any handler does, while the
 * windows themselves get only a bare pointer to it.
 */
#include "payments/ui/register.h"

#include <memory>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "invoices/books/ui/virmani.h"
#include "payments/ui/trazihub.h"
#include "payments/ui/vrk.h"

namespace payments::ui {

void declare_windows(app::window_registry& windows) {
  // The position on the sheet of the first form of a single print
  // (`virpoz`), which every orders window of the run shares: 1 at start,
  // then the last one chosen.
  auto virpoz = std::make_shared<int>(1);
  windows.declare({.name = "vrk",
                   .caption = "obrasci HUB",
                   .log_name = "OBRASCI HUB",
                   .open = [virpoz](QWidget* parent, app::workspace& ws) {
                     // Both tables must open before the list is built; the first that fails is
                     // reported and no window appears.
                     for (const char* alias : {"vrk", "virman"})
                       if (auto t = ws.tables.require(alias); !t) {
                         app::ui::message_ui(parent).error(ws.report(t.error()));
                         return;
                       }
                     vrk list(ws, parent);
                     // The bare pointer stays valid because the handler holds its shared pointer
                     // until exec returns.
                     list.set_virpoz(virpoz.get());
                     list.exec();
                   }});
  windows.declare(invoices::ui::virmani_iz_ulaznih_name,
                  [virpoz](QWidget* parent, app::workspace& ws, const std::string& codekur,
                           app::startup_ui* messages) {
                    virmani_iz_ulaznih(parent, ws, codekur,
                                       {.messages = messages, .virpoz = virpoz.get()});
                  });
  windows.declare(invoices::ui::otvori_seriju_name, [virpoz](QWidget* parent, app::workspace& ws,
                                                             const std::string& tip,
                                                             app::startup_ui* messages) {
    // There are three outcomes: an error is shown, record number 0 opens nothing and says nothing,
    // and any other number opens that batch.
    auto recno = zapis_serije(ws, tip);
    if (!recno) {
      // The caller may pass no messages; this local box then stands in for them.
      app::ui::message_ui own(parent);
      app::startup_ui& m = messages ? *messages : own;
      return app::ui::show_failure(ws, m, recno.error());
    }
    if (*recno != 0)
      otvori_seriju(parent, ws, *recno, {.messages = messages, .virpoz = virpoz.get()});
  });
  windows.declare(invoices::ui::virmani_iz_izlaznih_name,
                  [virpoz](QWidget* parent, app::workspace& ws, app::startup_ui* messages) {
                    virmani_iz_izlaznih(parent, ws, {.messages = messages, .virpoz = virpoz.get()});
                  });
  // The posting grid's hidden "HUB": a batch's payments into the voucher.
  windows.declare(ledger::ui::prozor_nad_prometom_name("trazihub"), &trazihub);
}

}  // namespace payments::ui
