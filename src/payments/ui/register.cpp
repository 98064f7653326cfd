#include "payments/ui/register.h"

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "invoices/books/ui/virmani.h"
#include "payments/ui/trazihub.h"
#include "payments/ui/vrk.h"

namespace payments::ui {

void declare_windows(app::window_registry& windows) {
  windows.declare({.name = "vrk",
                   .caption = "obrasci HUB",
                   .log_name = "OBRASCI HUB",
                   .open = [](QWidget* parent, app::workspace& ws) {
                     for (const char* alias : {"vrk", "virman"})
                       if (auto t = ws.tables.require(alias); !t) {
                         app::ui::message_ui(parent).error(ws.report(t.error()));
                         return;
                       }
                     vrk list(ws, parent);
                     list.exec();
                   }});
  windows.declare(invoices::ui::virmani_iz_ulaznih_name,
                  [](QWidget* parent, app::workspace& ws, const std::string& codekur,
                     app::startup_ui* messages) {
                    virmani_iz_ulaznih(parent, ws, codekur, {.messages = messages});
                  });
  windows.declare(invoices::ui::otvori_seriju_name,
                  [](QWidget* parent, app::workspace& ws, const std::string& tip,
                     app::startup_ui* messages) {
                    auto recno = zapis_serije(ws, tip);
                    if (!recno) {
                      app::ui::message_ui own(parent);
                      app::startup_ui& m = messages ? *messages : own;
                      return app::ui::show_failure(ws, m, recno.error());
                    }
                    if (*recno != 0) otvori_seriju(parent, ws, *recno, {.messages = messages});
                  });
  windows.declare(invoices::ui::virmani_iz_izlaznih_name,
                  [](QWidget* parent, app::workspace& ws, app::startup_ui* messages) {
                    virmani_iz_izlaznih(parent, ws, {.messages = messages});
                  });
  // The posting grid's hidden "HUB": a batch's payments into the voucher.
  windows.declare(ledger::ui::prozor_nad_prometom_name("trazihub"), &trazihub);
}

}  // namespace payments::ui
